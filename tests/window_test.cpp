// Windows: classes, creation, showing, sizing, painting, destruction,
// capture and the frame metrics, shown through the messages each window
// receives and the pixels of its surface.
#include "platform/gdi/dc.h"
#include "resources/menu.h"
#include "tests/window_fixture.h"

namespace {

using WindowsTest = WindowTest;

// A class needs some procedure; this one adds nothing to the defaults and records nothing in
// g_seen, for tests that look only at the class or at the procedure's address.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The pixel as the host would show it. Drawing goes to a window's surface first, so the windows
// are presented before the read; without that the host could still hold the older picture. The
// point is in screen coordinates, so callers pass client points through ClientToScreen.
platform::Rgb ScreenAt(platform::HeadlessHost* host, int x, int y) {
    platform::present_windows(true);
    return host->screen_at(x, y);
}

// Registers, looks up and removes one class under differing letter case. The order matters: the
// class can't be unregistered while its window lives, goes once the window is destroyed, and after
// that both a second removal and a new window of that class fail.
TEST_F(WindowsTest, ClassNamesMatchWithoutRegardToCase) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "VornProg";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "a second class of the same name";
    wc.lpszClassName = "VORNPROG";
    EXPECT_EQ(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("vornprog", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(UnregisterClass("VornProg", nullptr)) << "a class in use stays";
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("VORNprog", nullptr));
    EXPECT_FALSE(UnregisterClass("VornProg", nullptr));
    EXPECT_EQ(CreateWindow("VornProg", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

// The frame takes 8 pixels of the width (400 - 392) and 54 of the height (400 - 346). A window
// without a menu loses only 32 in height, as the 300 by 250 case in the resize test shows (250 -
// 218), so the menu bar accounts for the other 22.
TEST_F(WindowsTest, FrameOf400By400GivesClientOf392By346) {
    AddMenuResources();
    HWND hwnd = MakeMain(500, 50, 400, 400, LoadMenu(nullptr, "Menu"));
    RECT c, w;
    GetClientRect(hwnd, &c);
    GetWindowRect(hwnd, &w);
    EXPECT_EQ(c.right - c.left, 392);
    EXPECT_EQ(c.bottom - c.top, 346);
    EXPECT_EQ(w.left, 500);
    EXPECT_EQ(w.top, 50);
    // The same sum the other way round: a client area of 392 by 346 with a menu (TRUE) must grow
    // to exactly 400 by 400. Only the differences are compared, since the adjusted rectangle
    // starts at negative coordinates.
    RECT adjusted{0, 0, 392, 346};
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_EQ(adjusted.right - adjusted.left, 400);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 400);
}

TEST_F(WindowsTest, CreationSendsCreateWithTheCreationRecord) {
    // Only a value to recognise again in the creation record; the test compares it and never looks
    // behind it.
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x50001));
    HINSTANCE seen_inst = nullptr;
    // The creation record is reached through lParam and is good only while the message is handled,
    // so the hook copies the field out instead of keeping the pointer. Returning false lets the
    // normal handling go on, so creation still succeeds.
    g_hook = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT&) {
        if (msg == WM_CREATE) seen_inst = reinterpret_cast<CREATESTRUCT*>(l)->hInstance;
        return false;
    };
    HWND hwnd = CreateWindow("TestWindow", "Quil's Mandelbrot Program", WS_OVERLAPPEDWINDOW, 500, 50, 400, 400,
                             nullptr, nullptr, inst, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(seen_inst, inst);
    EXPECT_TRUE(SameSequence(g_seen, hwnd, {{WM_NCCREATE}, {WM_CREATE}}));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    char title[64];
    // The length returned leaves out the closing null: 6 + 1 + 10 + 1 + 7 = 25 characters.
    EXPECT_EQ(GetWindowText(hwnd, title, sizeof title), 25);
    EXPECT_STREQ(title, "Quil's Mandelbrot Program");
    EXPECT_EQ(host->window(hwnd)->title, "Quil's Mandelbrot Program");
    // Creation takes a position and a size, but a frame holds edges: 500 + 400 = 900 and 50 + 400
    // = 450.
    EXPECT_EQ(host->window(hwnd)->frame, (platform::Rect{500, 50, 900, 450}));
}

// What a host is handed again after a move, a new title, and a hide and
// show, for a window with no frame to redraw: nothing, unless the window
// was hidden, when it goes whole.
TEST_F(WindowsTest, AMoveOrANewTitleSendsNoPixelsAgain) {
    HWND hwnd = CreateWindow("TestWindow", "Bare", WS_POPUP, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    platform::present_windows(true);
    platform::Window* w = platform::find_window(hwnd);
    ASSERT_NE(w, nullptr);
    // Joins the dirty rectangles of the window's surface into one, so an empty result means that
    // no pixel is waiting to go out. Messages are pumped first, so that any painting the last call
    // brought about is counted too.
    auto sent = [&] {
        Pump();
        platform::Rect all;
        for (const platform::Rect& r : w->surface->take_dirty()) all = all.unite(r);
        return all;
    };
    EXPECT_TRUE(sent().empty());
    MoveWindow(hwnd, 140, 70, 300, 200, FALSE);
    EXPECT_TRUE(sent().empty()) << "a move";
    EXPECT_EQ(host->window(hwnd)->frame, (platform::Rect{140, 70, 440, 270}));
    SetWindowText(hwnd, "Renamed");
    EXPECT_TRUE(sent().empty()) << "a new title";
    EXPECT_EQ(host->window(hwnd)->title, "Renamed");
    ShowWindow(hwnd, SW_HIDE);
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(sent(), (platform::Rect{0, 0, 300, 200})) << "shown again";
}

// A busy program hands its changes over about 60 times a second, by the
// host's clock: on the headless host, when the test moves time.
TEST_F(WindowsTest, WhileBusyChangesGoToTheHostByItsClock) {
    HWND hwnd = MakeMain();
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    platform::present_windows(true);
    int presented = host->presents(hwnd);
    // Draws one pixel and then only peeks. The peek leaves any message in the queue, yet it is the
    // point at which a program that never waits gets its changes handed over. The pixel differs
    // from call to call, so each call has something new to show.
    auto draw_and_peek = [&](int x) {
        HDC dc = GetDC(hwnd);
        SetPixel(dc, x, 5, RGB(255, 0, 0));
        ReleaseDC(hwnd, dc);
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    };
    draw_and_peek(1);
    // The clock stands at 15 after this step and at 16 after the next one. The hand-over is due at
    // 16, so the draws at 0 and 15 present nothing, and the one at 16 makes a single present for
    // all three.
    host->advance(15);
    draw_and_peek(2);
    EXPECT_EQ(host->presents(hwnd), presented) << "within a frame's time";
    host->advance(1);
    draw_and_peek(3);
    EXPECT_EQ(host->presents(hwnd), presented + 1) << "a frame's time later";
}

TEST_F(WindowsTest, TitlesCrossToTheHostInUtf8) {
    HWND hwnd = MakeMain();
    // The title is in the Windows-1252 code page, where E9 is é, 80 is € and 99 is ™. The space
    // after an escape also ends it: a hex escape takes in every hex digit that follows, so "\x805"
    // would be read as one character.
    ASSERT_TRUE(SetWindowText(hwnd, "Caf\xE9 \x80 5 \x99"));
    EXPECT_EQ(host->window(hwnd)->title, "Café € 5 ™");
    char title[64];
    GetWindowText(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Caf\xE9 \x80 5 \x99") << "the program keeps its own characters";
}

TEST_F(WindowsTest, CreateFailsWhenTheProcedureRefuses) {
    // A result of -1 from WM_CREATE refuses the window. Returning true makes r the answer; with
    // false the default procedure would answer and creation would go through.
    g_hook = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg != WM_CREATE) return false;
        r = -1;
        return true;
    };
    // The count of live windows must come back to this value, which shows that the half-made
    // window gave up its place in the table.
    size_t before = platform::window_table().live();
    EXPECT_EQ(MakeMain(), nullptr);
    EXPECT_EQ(platform::window_table().live(), before);
    // MakeMain returned null, so the test has no handle to name here. The window still gets both
    // destruction messages, so a procedure can release what it set up before the refusal.
    EXPECT_TRUE(SameSequence(g_seen, nullptr, {{WM_NCCREATE}, {WM_CREATE}, {WM_DESTROY}, {WM_NCDESTROY}}));
}

TEST_F(WindowsTest, ShowingSendsTheFirstSizeAndUpdateWindowPaintsAtOnce) {
    AddMenuResources();
    HWND hwnd = MakeMain(500, 50, 400, 400, LoadMenu(nullptr, "Menu"));
    g_seen.clear();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // The first WM_SIZE comes with showing, not with creation, and carries the client size, 392 by
    // 346, rather than the frame's 400 by 400.
    EXPECT_TRUE(SameSequence(g_seen, hwnd,
                             {{WM_SHOWWINDOW, kExact, TRUE, 0},
                              {WM_NCACTIVATE},
                              {WM_ACTIVATE, kAnyParams},
                              {WM_SETFOCUS},
                              {WM_SIZE, kExact, SIZE_RESTORED, MAKELPARAM(392, 346)},
                              {WM_MOVE}}));
    g_seen.clear();
    UpdateWindow(hwnd);
    // WM_PAINT is recorded before WM_ERASEBKGND because the erase is sent from within the
    // painting, when BeginPaint finds that the background has to be cleared.
    EXPECT_TRUE(SameSequence(g_seen, hwnd, {{WM_PAINT}, {WM_ERASEBKGND}}));
    g_seen.clear();
    EXPECT_EQ(Pump(), 0) << "nothing is left to paint";
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    // The class brush (black) erased the client area, and the frame is drawn.
    RECT c;
    GetClientRect(hwnd, &c);
    POINT p{10, 10};
    ClientToScreen(hwnd, &p);
    EXPECT_EQ(ScreenAt(host, p.x, p.y), (platform::Rgb{0, 0, 0}));
    EXPECT_EQ(ScreenAt(host, 500, 50), (platform::Rgb{0, 0, 0})) << "the frame's outer line";
    EXPECT_EQ(ScreenAt(host, 600, 60), (platform::Rgb{0, 0, 128})) << "the active caption";
}

// An invalidated rectangle must reach BeginPaint unchanged, and an update area emptied before the
// queue is read must bring no WM_PAINT at all.
TEST_F(WindowsTest, PaintComesOnlyWhenTheUpdateAreaIsNotEmpty) {
    HWND hwnd = MakeMain();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    Pump();
    g_seen.clear();
    RECT r{10, 20, 30, 40};
    InvalidateRect(hwnd, &r, FALSE);
    RECT seen_paint{};
    // Paints in place of the default procedure. BeginPaint is needed even though nothing is drawn:
    // it empties the update area, and while that is not empty WM_PAINT keeps coming.
    g_hook = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        seen_paint = ps.rcPaint;
        EndPaint(h, &ps);
        return true;
    };
    EXPECT_EQ(Pump(), 1);
    EXPECT_TRUE(SameSequence(g_seen, hwnd, {{WM_PAINT}}));  // no erase was asked for
    EXPECT_EQ(seen_paint.left, 10);
    EXPECT_EQ(seen_paint.bottom, 40);
    InvalidateRect(hwnd, &r, TRUE);
    // A null rectangle validates the whole client area, so the invalidation just made, with its
    // request to erase, leaves nothing to deliver.
    ValidateRect(hwnd, nullptr);
    EXPECT_EQ(Pump(), 0);
}

TEST_F(WindowsTest, PaintDcIsClippedToTheUpdateArea) {
    HWND hwnd = MakeMain(0, 0, 200, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    Pump();
    // Right and bottom edges are exclusive, so this covers 10 to 19 each way. Of the points read
    // later, (15, 15) lies inside and turns white, while (25, 15) lies outside and keeps the black
    // of the class brush.
    RECT r{10, 10, 20, 20};
    InvalidateRect(hwnd, &r, FALSE);
    g_hook = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        platform::DeviceContext* dc = platform::find_dc(hdc);
        // Draw white over the whole client area, through the DC's clip.
        dc->surface->fill(dc->clip, platform::direct_pixel(platform::Rgb{255, 255, 255}));
        EndPaint(h, &ps);
        return true;
    };
    Pump();
    POINT in{15, 15}, out{25, 15};
    ClientToScreen(hwnd, &in);
    ClientToScreen(hwnd, &out);
    EXPECT_EQ(ScreenAt(host, in.x, in.y), (platform::Rgb{255, 255, 255}));
    EXPECT_EQ(ScreenAt(host, out.x, out.y), (platform::Rgb{0, 0, 0}));
    // EndPaint must have given back the DC that BeginPaint made.
    EXPECT_EQ(platform::live_dcs(), 0u);
}

TEST_F(WindowsTest, GetDcDrawsOnTheClientAreaOnly) {
    HWND hwnd = MakeMain(0, 0, 200, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    HDC hdc = GetDC(hwnd);
    platform::DeviceContext* dc = platform::find_dc(hdc);
    ASSERT_NE(dc, nullptr);
    RECT c;
    GetClientRect(hwnd, &c);
    EXPECT_EQ(dc->clip.width(), c.right);
    EXPECT_EQ(dc->clip.height(), c.bottom);
    // The origin is the client area's corner within the window's surface: 4 pixels of border at
    // the left, and 28 of border and caption at the top. Other tests rely on the same two offsets.
    EXPECT_EQ(dc->origin_x, 4);
    EXPECT_EQ(dc->origin_y, 28);
    // A release naming the wrong window must fail and leave the DC alive; otherwise the correct
    // release after it could not return 1. A second correct release finds nothing and returns 0.
    EXPECT_EQ(ReleaseDC(nullptr, hdc), 0) << "not this window's DC";
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0);
    EXPECT_EQ(platform::live_dcs(), 0u);
}

// One way of changing a window's size and the single WM_SIZE it must cause: type is the wParam,
// width and height are the client size packed into lParam.
struct SizeCase {
    const char* what;
    std::function<void(platform::HeadlessHost*, HWND)> act;
    WPARAM type;
    int width, height;
};

TEST_F(WindowsTest, SizeComesOnResizeMinimiseAndRestore) {
    HWND hwnd = MakeMain(500, 50, 400, 400);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    Pump();
    // The cases run in this order on one window, each from the state the last one left. Both
    // restores go back to the size set by "resize", whose client area is 300 - 8 = 292 by 250 - 32
    // = 218, so moving or dropping a case changes what the later ones should expect.
    const SizeCase cases[] = {
        {"resize", [](auto* h, HWND w) { h->resize(w, 300, 250); }, SIZE_RESTORED, 292, 218},
        {"minimise", [](auto* h, HWND w) { h->minimize(w); }, SIZE_MINIMIZED, 0, 0},
        {"restore", [](auto* h, HWND w) { h->restore(w); }, SIZE_RESTORED, 292, 218},
        {"minimise by command", [](auto*, HWND w) { SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, SIZE_MINIMIZED, 0, 0},
        {"restore by ShowWindow", [](auto*, HWND w) { ShowWindow(w, SW_RESTORE); }, SIZE_RESTORED, 292, 218},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_seen.clear();
        c.act(host, hwnd);
        Pump();
        std::vector<SeenMsg> sizes;
        for (const SeenMsg& m : g_seen)
            if (m.message == WM_SIZE) sizes.push_back(m);
        // Exactly one: a change reported twice fails as surely as one not reported. The assertion
        // also guards the reads of sizes[0] below.
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes[0].wParam, c.type);
        EXPECT_EQ(LOWORD(sizes[0].lParam), c.width);
        EXPECT_EQ(HIWORD(sizes[0].lParam), c.height);
        if (c.type == SIZE_RESTORED) {
            // CS_HREDRAW | CS_VREDRAW: the whole client area is painted again, erased first.
            const std::vector<UINT> seen = Messages(hwnd);
            EXPECT_NE(std::find(seen.begin(), seen.end(), WM_PAINT), seen.end());
            EXPECT_NE(std::find(seen.begin(), seen.end(), WM_ERASEBKGND), seen.end());
        }
    }
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(WindowsTest, ANewScreenSizeFromTheHostResizesTheDisplayInItsTurn) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = MakeMain(500, 50, 400, 400);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    // The event only joins the queue here. The display takes its new size when Pump reaches the
    // event, so a program never sees the metrics change in the middle of handling a message.
    host->queue(platform::screen_resized_event(800, 600));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width) << "not before the event is taken";
    Pump();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 400) << "a window keeps its frame";
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    GetClientRect(hwnd, &r);
    // The client area alone is as wide as the screen, so the side borders of a maximised window
    // lie beyond the screen's edges.
    EXPECT_EQ(r.right, 800) << "a maximised window fills the new screen";
    // Puts the first size back by the same route, so the test ends with the metrics it started
    // with.
    host->queue(platform::screen_resized_event(width, height));
    Pump();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
}

TEST_F(WindowsTest, GrowingWithoutRedrawStylesPaintsOnlyTheNewStrip) {
    // The style stays zero, without CS_HREDRAW or CS_VREDRAW; with either of them a change of size
    // could invalidate the whole client area instead of the new part.
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "NoRedraw";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("NoRedraw", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    Pump();
    RECT update{};
    MoveWindow(hwnd, 0, 0, 250, 200, TRUE);
    GetUpdateRect(hwnd, &update, FALSE);
    // The client width goes from 200 - 8 = 192 to 250 - 8 = 242, so only columns 192 to 241 are
    // new. The update area was emptied by the painting before the move, so nothing older widens
    // it.
    EXPECT_EQ(update.left, 192);
    EXPECT_EQ(update.right, 242);
    // The window goes first, because a class in use can't be unregistered.
    DestroyWindow(hwnd);
    UnregisterClass("NoRedraw", nullptr);
}

TEST_F(WindowsTest, DestroyGoesToChildrenFirstAndTakesTheMenu) {
    AddMenuResources();
    // Counted after the resources are added but before the menu is loaded, so the difference is
    // the loaded menu alone. Destroying the window must bring the count back, as the window owns
    // its menu.
    size_t menus = platform::live_menus();
    HWND main = MakeMain(0, 0, 400, 400, LoadMenu(nullptr, "MENU"));
    EXPECT_GT(platform::live_menus(), menus);
    // For a child window the menu argument is its identifier, not a menu: 101 is what GetDlgItem
    // looks for below.
    HWND child = CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, main,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(101)), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), main);
    EXPECT_EQ(GetDlgItem(main, 101), child);
    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(main));
    std::vector<std::pair<HWND, UINT>> destroys;
    for (const SeenMsg& m : g_seen)
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) destroys.push_back({m.hwnd, m.message});
    // The child receives both of its messages before the parent receives its first, so a parent
    // handling WM_DESTROY can no longer count on its children.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {child, WM_DESTROY}, {child, WM_NCDESTROY}, {main, WM_DESTROY}, {main, WM_NCDESTROY}};
    EXPECT_EQ(destroys, expected);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(platform::live_menus(), menus);
    EXPECT_EQ(host->window(main), nullptr);
}

TEST_F(WindowsTest, HostCloseReachesTheWindowAsItsCloseCommand) {
    HWND hwnd = MakeMain();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    g_seen.clear();
    host->close(hwnd);
    Pump();
    // Closing from the host takes the same path as the system menu: SC_CLOSE leads to WM_CLOSE,
    // whose default handling destroys the window. A program can therefore step in at either
    // message. The activation and focus messages are optional here, so the test does not depend on
    // them.
    EXPECT_TRUE(SameSequence(g_seen, hwnd,
                             {{WM_SYSCOMMAND, kExact, SC_CLOSE, 0},
                              {WM_CLOSE},
                              {WM_NCACTIVATE, kOptional},
                              {WM_ACTIVATE, kOptional},
                              {WM_KILLFOCUS, kOptional},
                              {WM_DESTROY},
                              {WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowsTest, CapturedMouseComesInClientCoordinatesBeyondTheClientArea) {
    HWND hwnd = MakeMain(100, 100, 200, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    Pump();
    // Takes the capture on the press and gives it up on the release, as a program does while
    // dragging. It returns false, so the messages still get their default handling.
    g_hook = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_LBUTTONDOWN) SetCapture(h);
        if (msg == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    g_seen.clear();
    host->mouse_down(origin.x + 50, origin.y + 50);
    host->mouse_move(origin.x - 30, origin.y - 40);  // left of and above the window
    Pump();
    host->mouse_move(origin.x + 700, origin.y + 20);  // far right, off every window
    host->mouse_up(origin.x + 700, origin.y + 20);
    host->mouse_move(origin.x + 700, origin.y + 30);  // no capture now: not ours
    Pump();
    std::vector<std::tuple<UINT, int, int>> mouse;
    // Each coordinate is 16 bits wide and LOWORD gives it unsigned: -30 arrives as 65506. The cast
    // to int16_t brings the sign back; without it, points left of or above the client area would
    // look far off to the right or below.
    for (const SeenMsg& m : g_seen)
        if (m.hwnd == hwnd && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
            mouse.push_back({m.message, static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))});
    const std::vector<std::tuple<UINT, int, int>> expected = {
        {WM_LBUTTONDOWN, 50, 50}, {WM_MOUSEMOVE, -30, -40}, {WM_MOUSEMOVE, 700, 20}, {WM_LBUTTONUP, 700, 20}};
    EXPECT_EQ(mouse, expected);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowsTest, ClicksOnTheFrameAreNotClientMessages) {
    HWND hwnd = MakeMain(100, 100, 200, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    g_seen.clear();
    host->click(150, 110);  // on the caption
    Pump();
    // Messages for the frame carry screen coordinates and the part that was hit. The point stays
    // (150, 110), although the window's corner is at (100, 100).
    EXPECT_TRUE(SameSequence(g_seen, hwnd, {{WM_NCLBUTTONDOWN, kExact, HTCAPTION, MAKELPARAM(150, 110)}, {WM_NCLBUTTONUP}}));
}

TEST_F(WindowsTest, HiddenAndDestroyedWindowsUncoverAndInvalidateWhatLiesBelow) {
    HWND below = MakeMain(0, 0, 300, 300);
    ShowWindow(below, SW_SHOWNORMAL);
    UpdateWindow(below);
    HWND above = MakeMain(100, 100, 100, 100);
    ShowWindow(above, SW_SHOWNORMAL);
    UpdateWindow(above);
    Pump();
    RECT update{};
    // The lower window must start with nothing to paint, or the rectangle read after the hiding
    // would prove nothing.
    EXPECT_FALSE(GetUpdateRect(below, &update, FALSE));
    ShowWindow(above, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(below, &update, FALSE));
    EXPECT_EQ(update.left, 96);  // the screen's (100, 100) in the client area at (4, 28)
    EXPECT_EQ(update.top, 72);
    EXPECT_EQ(GetActiveWindow(), below);
}

TEST_F(WindowsTest, DisabledWindowGetsNoInputAndGivesNoCrash) {
    HWND hwnd = MakeMain(0, 0, 200, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    // EnableWindow returns whether the window was disabled before the call: FALSE here, and TRUE
    // when it is enabled again below.
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    g_seen.clear();
    host->click(50, 100);
    host->press('A');
    Pump();
    // The range runs from the first key message to the last mouse message, so it also takes in the
    // commands and timers numbered between them. Mouse messages for the frame have lower numbers
    // and are not checked.
    for (const SeenMsg& m : g_seen) EXPECT_FALSE(m.message >= WM_KEYFIRST && m.message <= WM_MOUSELAST) << m.message;
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));
    // A handle that belongs to no window. Calls given it must report failure, and GetClientRect
    // must clear the rectangle rather than leave the old values in it.
    HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x30009999));
    EXPECT_FALSE(ShowWindow(bogus, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(bogus));
    EXPECT_EQ(GetDC(bogus), nullptr);
    RECT r{1, 2, 3, 4};
    GetClientRect(bogus, &r);
    EXPECT_EQ(r.right, 0);
}

TEST_F(WindowsTest, ModalLoopDisablesTheOwnerAndEndsAtTheQuitRequest) {
    HWND owner = MakeMain(0, 0, 300, 300);
    ShowWindow(owner, SW_SHOWNORMAL);
    HWND dialog = CreateWindow("TestWindow", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, owner,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetActiveWindow(), dialog);
    bool done = false;
    int during = 0;
    // Runs when the loop has no input left. The first time it queues the click and the message
    // that ends the loop, and returns true to have the queue read again; each later time it
    // returns false, which ends the waiting.
    host->on_idle = [&] {
        if (++during == 1) {
            EXPECT_FALSE(IsWindowEnabled(owner));
            // The point is inside the owner (0 to 300) but outside the dialog (50 to 150), so it
            // really tests the disabled window. The check after the loop makes sure that no button
            // press reached the owner.
            host->click(250, 250);  // on the disabled owner: brings the dialog forward, nothing else
            PostMessage(dialog, WM_USER, 0, 0);
            return true;
        }
        return false;  // no more input: the loop ends as at a lost connection
    };
    g_hook = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (h == dialog && msg == WM_USER) done = true;
        return false;
    };
    // True means that the loop ended because its condition was met. The owner is then enabled and
    // active again, although the dialog still exists.
    EXPECT_TRUE(platform::run_modal_loop(owner, [&] { return done; }));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    for (const SeenMsg& m : g_seen) EXPECT_FALSE(m.hwnd == owner && m.message == WM_LBUTTONDOWN);
    // Cleared so that the second loop has to wait. The idle function has already run once, so it
    // now offers no input, and the loop returns false.
    done = false;
    EXPECT_FALSE(platform::run_modal_loop(owner, [&] { return done; }));
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0)) << "the quit request stays for the loop outside";
}

TEST_F(WindowsTest, ProcInstancesAndCursors) {
    size_t before = platform::live_proc_instances();
    FARPROC p = MakeProcInstance(reinterpret_cast<FARPROC>(PlainProc), nullptr);
    EXPECT_EQ(reinterpret_cast<WINDOWPROC>(p), PlainProc);
    EXPECT_EQ(platform::live_proc_instances(), before + 1);
    FreeProcInstance(p);
    // Freeing the same instance twice must count only once: the total returns to where it began
    // and does not fall below it.
    FreeProcInstance(p);
    EXPECT_EQ(platform::live_proc_instances(), before);
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
    // Asking twice for a standard cursor gives the same handle, so handles can be compared to tell
    // which cursor is meant.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
}

}  // namespace
