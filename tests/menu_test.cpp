// The menu: the "MENU" resource, its look on the menu bar, and modal
// tracking by keyboard and by mouse, with a render-style loop that goes on
// after the menu closes.
#include "platform/windows/chrome.h"
#include "platform/windows/nonclient.h"
#include "resources/menu.h"
#include "resources/resource.h"
#include "tests/window_fixture.h"

namespace {

// Opens a real pop-up menu on a window at a known place, feeds it keys and mouse input, and checks
// the commands, rectangles, pixels and messages that result. Menu tracking is modal, so a test
// cannot act between opening and closing by itself. It queues the opening input and hands Script
// the steps to take while the menu waits, in either order, and then lets Pump or its own message
// loop run both. What reached the window is read from g_seen, which collects across a whole test,
// so a test that checks a second round clears it first.
class MenuTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The resources must be registered before LoadMenu looks one up by name, or the window
        // would be made without a menu.
        AddMenuResources();
        main = MakeMain(500, 50, 400, 400, LoadMenu(nullptr, "Menu"));
        ShowWindow(main, SW_SHOWNORMAL);
        UpdateWindow(main);
        Pump();
        // Showing and painting the window has already filled the log. It is emptied here so that a
        // test sees just what its own input causes.
        g_seen.clear();
    }

    // The commands the window received, in order.
    std::vector<WPARAM> Commands() const {
        std::vector<WPARAM> out;
        // Messages to other windows, such as the pop-up's own, are left out. The result covers the
        // time since g_seen was last cleared.
        for (const SeenMsg& m : g_seen)
            if (m.hwnd == main && m.message == WM_COMMAND) out.push_back(m.wParam);
        return out;
    }

    // Where a menu-bar item lies on the screen.
    platform::Rect BarItem(int index) const {
        // Both lookups are dereferenced unchecked, so main must still exist and have a menu. The
        // rectangle holds for the window's present place and width; ask again after a move or
        // resize.
        return platform::menu_bar_item_on_screen(*platform::find_window(main), *platform::find_menu(GetMenu(main)),
                                                 index);
    }

    // The open pop-up menu window, if any.
    HWND Popup() const {
        // A pop-up is recognised by its window class, not by its owner, and the first one in
        // stacking order is returned. A handle that no longer resolves to a window is passed over.
        for (HWND h : platform::stacking_order())
            if (platform::Window* w = platform::find_window(h); w && w->cls->name == platform::kMenuClass) return h;
        return nullptr;
    }

    // Runs the idle script's steps one wait at a time while a menu is open.
    void Script(std::vector<std::function<void()>> steps) {
        // The steps and the position live in shared pointers because std::function may be copied.
        // Every copy then advances the same position, and the steps outlive this call. Steps that
        // capture a test's locals by reference still need those locals alive until the pump
        // returns.
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        auto at = std::make_shared<size_t>(0);
        host->on_idle = [shared, at] {
            // False says that there is nothing left to do. The position moves on before the step
            // is called, so a step that itself leads to another wait gets the next step and does
            // not repeat.
            if (*at >= shared->size()) return false;
            (*shared)[(*at)++]();
            return true;
        };
    }

    HWND main = nullptr;
};

TEST_F(MenuTest, TheMenuResourceHoldsFourPopupsWithTheirCommands) {
    // The odd capitals are deliberate: resource names are matched without regard to case.
    HMENU menu = LoadMenu(nullptr, "mEnU");
    ASSERT_NE(menu, nullptr);
    struct Row {
        int popup;
        int pos;
        UINT id;
        const char* text;
    };
    // An id of 0 with an empty text stands for a separator. Separators take up a position too, so
    // Exit is at 2 in its pop-up, not at 1.
    const Row rows[] = {
        {0, 0, IDM_ABOUT, "&About"},         {0, 1, 0, ""},
        {0, 2, IDM_EXIT, "E&xit"},           {1, 0, IDM_COPY, "&Copy"},
        {1, 1, 0, ""},                       {1, 2, IDM_OPTIONS, "&Options"},
        {2, 0, IDM_DEFAULT, "&Default"},     {2, 1, IDM_PURPLEGREEN, "&PurpleGreen"},
        {2, 2, IDM_RAINBOW, "&Rainbow"},     {2, 3, IDM_GREY, "&Grey"},
        {2, 4, IDM_ZEBRA, "&Zebra"},         {2, 5, IDM_RANDOM, "Rando&m"},
        {2, 6, IDM_ANIMATE, "&Animate Colors"}, {3, 0, IDM_START, "&Start"},
        {3, 1, IDM_STOP, "Sto&p"},           {3, 2, IDM_RESET, "&Reset"},
    };
    const char* titles[] = {"&File", "&Edit", "&Palette", "&Mandelbrot"};
    // Fatal on a mismatch, since the loops below index the titles and pop-ups by position.
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    for (int i = 0; i < 4; ++i) {
        char text[32];
        GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
    }
    for (const Row& r : rows) {
        HMENU popup = GetSubMenu(menu, r.popup);
        EXPECT_EQ(GetMenuItemID(popup, r.pos), r.id) << r.text;
        char text[32] = "";
        GetMenuString(popup, r.pos, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, r.text);
        UINT state = GetMenuState(popup, r.pos, MF_BYPOSITION);
        EXPECT_EQ(state & (MF_GRAYED | MF_CHECKED), 0u);
        // Ties the separator flag to the id in both directions: a row with id 0 must be a
        // separator, and a row with a command must not be one.
        EXPECT_EQ((state & MF_SEPARATOR) != 0, r.id == 0);
    }
    EXPECT_EQ(GetMenuState(menu, 109, MF_BYCOMMAND), static_cast<UINT>(-1)) << "109 belongs to no item";
    EXPECT_TRUE(DestroyMenu(menu));
    // The first call has already freed the handle, so destroying it again must report failure.
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(LoadMenu(nullptr, "NoSuchMenu"), nullptr);
}

TEST_F(MenuTest, AltMThenSGivesStart) {
    host->press_with_alt('M');
    Script({[&] {
        EXPECT_NE(Popup(), nullptr) << "the Mandelbrot pop-up is open";
        host->press('S');
    }});
    Pump();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDM_START});
    EXPECT_EQ(Popup(), nullptr);
    // Tracking takes the mouse capture; if it were kept after closing, later mouse input would go
    // to the wrong window.
    EXPECT_EQ(GetCapture(), nullptr);
}

struct KeyCase {
    const char* what;
    std::vector<UINT> keys;  // after the menu is open; 0 is Alt pressed alone
    std::vector<WPARAM> commands;
};

TEST_F(MenuTest, KeyboardDrivesTheMenu) {
    // Opening a pop-up by key already highlights its first item. In the first case three Rights go
    // from File to Mandelbrot, the first Down opens it on Start, the second moves to Stop, and
    // Enter picks that. In the second, Left goes from File to the system menu and then to
    // Mandelbrot, Enter opens it on Start, and Up wraps to Reset.
    const KeyCase cases[] = {
        {"F10, right to Mandelbrot, down twice, Enter", {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         {IDM_STOP}},
        {"F10, left wraps to Mandelbrot (past the system menu)", {VK_LEFT, VK_LEFT, VK_RETURN, VK_UP, VK_RETURN}, {IDM_RESET}},
        {"F10, open File, mnemonic x", {VK_RETURN, 'X'}, {IDM_EXIT}},
        {"F10, Esc closes the pop-up, Esc leaves", {VK_DOWN, VK_ESCAPE, VK_ESCAPE}, {}},
        {"F10, open Palette, arrows skip nothing, Enter", {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         {IDM_RAINBOW}},
        {"F10 then a bar mnemonic then an item mnemonic", {'E', 'O'}, {2}},
        {"F10, right from an open pop-up opens the next", {VK_DOWN, VK_RIGHT, VK_RETURN}, {IDM_COPY}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_seen.clear();
        host->press(VK_F10);
        std::vector<std::function<void()>> steps;
        // k is captured by value because the loop variable is gone by the time the step runs. Each
        // key is its own step, so the menu handles one before the next arrives.
        for (UINT k : c.keys) steps.push_back([this, k] { host->press(k); });
        Script(steps);
        Pump();
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_EQ(Popup(), nullptr);
        // -1 means that no bar title is highlighted or open; 0 would be the first title.
        EXPECT_EQ(platform::find_window(main)->open_bar_item, -1);
        host->on_idle = nullptr;
    }
}

TEST_F(MenuTest, AltAloneEntersTheBarAndHighlightsTheFirstTitle) {
    host->press(VK_MENU);
    bool checked = false;
    Script({[&] {
                // A highlighted title and an open pop-up are separate states: the bar is active on
                // File here, yet no pop-up window exists.
                EXPECT_EQ(platform::find_window(main)->open_bar_item, 0);
                EXPECT_EQ(Popup(), nullptr);
                checked = true;
                host->press(VK_RIGHT);
                host->press(VK_DOWN);
            },
            [&] { host->press(VK_RETURN); }});
    Pump();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDM_COPY});
}

TEST_F(MenuTest, MouseOpensSwitchesAndPicks) {
    platform::Rect mandel = BarItem(3), file = BarItem(0);
    host->click(mandel.left + 5, mandel.top + 5);
    Script({[&] {
                HWND popup = Popup();
                ASSERT_NE(popup, nullptr);
                RECT r;
                GetWindowRect(popup, &r);
                EXPECT_EQ(r.left, mandel.left);
                EXPECT_GE(r.top, mandel.bottom);
                // Moving across the bar switches pop-ups.
                host->mouse_move(file.left + 5, file.top + 5);
            },
            [&] {
                HWND popup = Popup();
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(platform::find_window(main)->open_bar_item, 0);
                RECT r;
                GetWindowRect(popup, &r);
                EXPECT_EQ(r.left, file.left);
                // "E&xit" is the third row: below "&About" and the separator.
                int y = r.top + 1 + platform::chrome::kMenuItemHeight + platform::chrome::kMenuSeparatorHeight + 5;
                host->click(r.left + 20, y);
            }});
    Pump();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDM_EXIT});
}

TEST_F(MenuTest, PressDragReleasePicksAndAClickElsewhereCloses) {
    platform::Rect mandel = BarItem(3);
    // Only the press is sent, with no release. The menu has to open on the press, and the later
    // release over an item has to pick it.
    host->mouse_down(mandel.left + 5, mandel.top + 5);
    Script({[&] {
        RECT r;
        GetWindowRect(Popup(), &r);
        // Mandelbrot has no separators, so Reset, at position 2, lies one frame pixel and two item
        // heights below the top. The 5 moves the point inside the row.
        int reset_y = r.top + 1 + 2 * platform::chrome::kMenuItemHeight + 5;
        host->mouse_move(r.left + 20, reset_y);
        host->mouse_up(r.left + 20, reset_y);
    }});
    Pump();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDM_RESET});

    // Without this the IDM_RESET from the first half would still be in the log, and the check for
    // no commands would fail.
    g_seen.clear();
    host->click(mandel.left + 5, mandel.top + 5);
    Script({[&] { host->click(520, 300); }});  // on the client area
    Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Popup(), nullptr);
    for (const SeenMsg& m : g_seen) EXPECT_NE(m.message, static_cast<UINT>(WM_LBUTTONDOWN)) << "the closing click is eaten";
}

TEST_F(MenuTest, PopupsAreWindowsOfTheirOwnAndNeverClipped) {
    MoveWindow(main, 500, 50, 120, 120, TRUE);
    Pump();
    // A pop-up wider than so narrow a window: "&File" opens.
    host->press_with_alt('F');
    Script({[&] {
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr);
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_TRUE(platform::find_window(popup)->visible);
        EXPECT_GT(r.bottom - r.top, 30);
        // Window contents reach the simulated screen when they are presented, so this has to come
        // before any pixel is read.
        platform::present_windows(true);
        // The pop-up shows on the screen as menu colour with a black frame.
        EXPECT_EQ(host->screen_at(r.left, r.top), (platform::Rgb{0, 0, 0}));
        EXPECT_EQ(host->window_at(r.left + 3, r.bottom - 3), popup);
        EXPECT_TRUE(host->screenshot(::testing::TempDir() + "menu_open.png"));
        // Leaving takes two Escs: the first closes the pop-up, the second leaves the menu bar.
        host->press(VK_ESCAPE);
        host->press(VK_ESCAPE);
    }});
    Pump();
    EXPECT_TRUE(Commands().empty());
}

struct WrapCase {
    int width;  // of the frame
    int lines;  // that the menu bar takes
};

// A window too narrow for the titles wraps its menu bar onto further lines,
// as many as the titles need, and the client area gives up their rows.
// Every title is drawn where it lies, and a click there opens its pop-up
// below it; in a window 150 pixels wide, Mandelbrot > Start is still a
// click away.
TEST_F(MenuTest, ANarrowWindowWrapsItsMenuBarAndEveryTitleIsAClickAway) {
    const WrapCase cases[] = {{400, 1}, {250, 2}, {150, 3}, {60, 4}};
    // Lines share their border row, so a bar of n lines is n * kLine + 1 high. One line gives
    // exactly kMenuBar, and three give 3 * kMenuBar - 2.
    const int kLine = platform::chrome::kMenuBar - 1;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.width);
        host->resize(main, c.width, 400);
        Pump();
        platform::present_windows(true);
        int bar = c.lines * kLine + 1;
        RECT client;
        GetClientRect(main, &client);
        // The 8 is a frame of 4 pixels on each side; the same 4 appears in the origin and clipping
        // sums below.
        EXPECT_EQ(client.right, c.width - 8);
        EXPECT_EQ(client.bottom, 400 - 8 - platform::chrome::kCaption - bar);
        POINT origin{0, 0};
        ClientToScreen(main, &origin);
        EXPECT_EQ(origin.y, 50 + 4 + platform::chrome::kCaption + bar) << "the client area starts below the bar";
        if (c.width == 150) {
            EXPECT_TRUE(host->screenshot(::testing::TempDir() + "menu_wrapped.png"));
        }
        int bottom = 0;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // In a very narrow window a title can be wider than its line, so it is cut to the
            // inside of the frame. At width 150 that is x from 504 up to 646. Clicks and pixel
            // reads then stay within the window.
            platform::Rect title = BarItem(i).intersect(platform::Rect{504, 0, 500 + c.width - 4, origin.y});
            ASSERT_FALSE(title.empty());
            EXPECT_LT(title.bottom, origin.y);
            bottom = std::max(bottom, title.bottom);
            int ink = 0;
            for (int y = title.top; y < title.bottom; ++y)
                for (int x = title.left; x < title.right; ++x) ink += host->screen_at(x, y) == platform::Rgb{0, 0, 0};
            EXPECT_GT(ink, 20) << "the title is drawn where it lies";
            g_seen.clear();
            host->click(title.left + 5, title.top + 5);
            Script({[&, i] {
                HWND popup = Popup();
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(platform::find_window(main)->open_bar_item, i);
                RECT r;
                GetWindowRect(popup, &r);
                EXPECT_GE(r.top, title.bottom) << "the pop-up opens below its title";
                // Only Mandelbrot's pop-up is used to pick something; the other titles are opened
                // and left by Esc, so they must yield no command.
                if (i == 3) {
                    host->click(r.left + 20, r.top + 1 + 5);  // Start
                } else {
                    host->press(VK_ESCAPE);
                    host->press(VK_ESCAPE);
                }
            }});
            Pump();
            EXPECT_EQ(Commands(), i == 3 ? std::vector<WPARAM>{IDM_START} : std::vector<WPARAM>{});
            EXPECT_EQ(Popup(), nullptr);
        }
        // This is one row above the client area's top, because the bar's last row belongs to its
        // border and not to a title.
        EXPECT_EQ(bottom, 50 + 4 + platform::chrome::kCaption + c.lines * kLine) << "the titles fill the lines";
        // By keyboard too: Alt+M opens Mandelbrot under its title.
        host->press_with_alt('M');
        Script({[&] {
            RECT r;
            GetWindowRect(Popup(), &r);
            EXPECT_GE(r.top, BarItem(3).bottom);
            EXPECT_LE(r.top, BarItem(3).bottom + 1);
            host->press(VK_ESCAPE);
            host->press(VK_ESCAPE);
        }});
        Pump();
    }
}

TEST_F(MenuTest, BarIsDrawnInTheMenuColourWithTheOpenTitleInverted) {
    platform::Rect edit = BarItem(1);
    platform::present_windows(true);
    EXPECT_EQ(host->screen_at(edit.left + 1, edit.top + 1), (platform::Rgb{255, 255, 255}));
    EXPECT_EQ(platform::chrome::sys_color(COLOR_MENU), platform::direct_pixel(platform::Rgb{255, 255, 255}));
    // The mnemonic's underline: the lowest inked row of "&Edit", under its first letter only.
    const platform::Rgb black{0, 0, 0};
    // Each inked row overwrites the last one found, so the scan ends on the lowest. The title's
    // bottom row is left out so that a line there is not mistaken for the underline.
    int underline = -1;
    for (int y = edit.top; y < edit.bottom - 1; ++y)
        for (int x = edit.left; x < edit.right; ++x)
            if (host->screen_at(x, y) == black) underline = y;
    ASSERT_GE(underline, edit.top);
    int first = -1, last = -1;
    for (int x = edit.left; x < edit.right; ++x)
        if (host->screen_at(x, underline) == black) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_NEAR(first, edit.left + 8, 1);
    EXPECT_GT(last - first + 1, 3);
    // An underline beneath the whole word would be about as wide as the text; less than half of it
    // shows that one letter is marked.
    EXPECT_LT(last - first + 1, platform::chrome::text_width("Edit") / 2);
    host->press_with_alt('E');
    Script({[&] {
        platform::present_windows(true);
        EXPECT_EQ(host->screen_at(edit.left + 1, edit.top + 1), (platform::Rgb{0, 0, 0}));
        host->press(VK_ESCAPE);
        host->press(VK_ESCAPE);
    }});
    Pump();
    platform::present_windows(true);
    EXPECT_EQ(host->screen_at(edit.left + 1, edit.top + 1), (platform::Rgb{255, 255, 255}));
}

TEST_F(MenuTest, RowLoopStandsStillWhileTheMenuIsOpenAndGoesOnAfter) {
    // As the renderer does: take at most one message per row, do the row,
    // then hand the message on.
    int row = 0, rows_at_open = -1, rows_at_close = -1, stop_row = -1;
    bool rendering = true;
    // Returning false leaves the message to its usual handling; the hook just notes the row at
    // which Stop arrived.
    g_hook = [&](HWND, UINT msg, WPARAM w, LPARAM, LRESULT&) {
        if (msg == WM_COMMAND && w == IDM_STOP) {
            rendering = false;
            stop_row = row;
        }
        return false;
    };
    Script({[&] {
                rows_at_open = row;
                host->press('P');  // Sto&p
            }});
    host->press_with_alt('M');
    // The row limit ends the loop even if Stop never arrives, so a failure shows up in the checks
    // and not as a hang.
    while (rendering && row < 1000) {
        MSG m;
        BOOL got = PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
        // The row is counted before the message is dispatched. Tracking runs inside
        // DispatchMessage, so if the menu opens in row 5, rows_at_open is 5, and it must still be
        // 5 when that call returns.
        ++row;
        if (got) {
            TranslateMessage(&m);
            DispatchMessage(&m);
            // Records just the first dispatch to return after the menu was open, which is the one
            // that held the tracking loop.
            if (rows_at_open >= 0 && rows_at_close < 0) rows_at_close = row;
        }
    }
    EXPECT_GE(rows_at_open, 1);
    EXPECT_EQ(rows_at_close, rows_at_open) << "no row ran while the menu was open";
    // Strictly greater, because the command is queued when the menu closes and a later pass of the
    // loop has to fetch it.
    EXPECT_GT(stop_row, rows_at_close) << "the loop went on and then took the command";
    EXPECT_FALSE(rendering);
}

TEST_F(MenuTest, SystemMenuClosesTheWindow) {
    // Alt is held down around the Space, since Space by itself would not open the system menu.
    host->key_down(VK_MENU);
    host->press(VK_SPACE);
    host->key_up(VK_MENU);
    Script({[&] {
        EXPECT_TRUE(platform::find_window(main)->sys_box_open);
        host->press('C');
    }});
    Pump();
    EXPECT_FALSE(IsWindow(main));
}

}  // namespace
