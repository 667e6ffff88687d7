// The whole program on the headless host: start-up, rendering, the zoom
// box, the colour schemes, colour cycling and exit, driven by keys and the
// mouse.
#include "tests/program_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/display/png.h"

#include "colour/schemes.h"

namespace {

// The view before any zoom. Comparisons against it hold only while no drag has changed the view
// that a Start renders.
const MANDELVIEW kDefaultView = {DEFAULT_LEFT, DEFAULT_TOP, DEFAULT_RIGHT, DEFAULT_BOTTOM};


// Compares the three colours by name, since the two types need not order their bytes alike. The
// reserved byte is left out, so tests that care about it check it themselves.
bool SameRgb(platform::Rgb a, RGBQUAD q) { return a.r == q.rgbRed && a.g == q.rgbGreen && a.b == q.rgbBlue; }

// Helpers that read the picture and the screen directly. They need the main window, and the pixel
// helpers a picture as well, so they are called from steps and not before Run.
class Program : public ProgramTest {
public:
    // How many rows, from the bottom, equal the escape-time function.
    int MatchingRows(const MANDELVIEW& view, uint16_t limit) const {
        // Narrowed once to 16 bits, the type the fixture's other tests also hand to MandelPixel,
        // so both sides compute from the same size.
        int16_t w = xWinSize, h = yWinSize;
        int rows = 0;
        for (int16_t y = 0; y < h; ++y) {
            // The first wrong pixel ends the count, so the result is an unbroken run of complete
            // rows from row 0. A good row above a bad one is not counted.
            for (int16_t x = 0; x < w; ++x)
                if (PixelAt(x, y) != MandelPixel(x, y, &view, w, h, limit)) return rows;
            ++rows;
        }
        return rows;
    }
    bool RowIsZero(int y) const {
        // Stops at the window's width, so padding bytes at the end of a row are not looked at.
        for (int x = 0; x < xWinSize; ++x)
            if (PixelAt(x, y)) return false;
        return true;
    }
    // Drags with the left button between two client points.
    void Drag(int x1, int y1, int x2, int y2) {
        // The mouse works in screen coordinates. Everything below is only queued, so a drag's
        // effect has to be checked in a later step.
        POINT o = ClientOrigin();
        host_->mouse_move(o.x + x1, o.y + y1);
        host_->mouse_down(o.x + x1, o.y + y1);
        // Passes through the midpoint, so the box changes size while the button is down: a drag
        // from 100, 50 to 200, 150 stops at 150, 100 on the way.
        host_->mouse_move(o.x + (x1 + x2) / 2, o.y + (y1 + y2) / 2);
        host_->mouse_move(o.x + x2, o.y + y2);
        host_->mouse_up(o.x + x2, o.y + y2);
    }
    // A snapshot of the picture area from the top client row down. Two snapshots are comparable
    // only if the window kept its size in between.
    std::vector<platform::Rgb> Screen() const {
        std::vector<platform::Rgb> s;
        for (int y = 0; y < yWinSize; ++y)
            for (int x = 0; x < xWinSize; ++x) s.push_back(ScreenAt(x, y));
        return s;
    }
};

// The pictures of the README: the main window before the first Start and
// with a finished picture, written to VORN_SCREENSHOT_DIR (or a scratch
// folder) by ./scripts/screenshots.
bool ShootMainWindow(const platform::HeadlessHost& host, HWND hwnd, const char* file) {
    const char* dir = std::getenv("VORN_SCREENSHOT_DIR");
    RECT r;
    GetWindowRect(hwnd, &r);
    std::vector<uint8_t> rgb;
    // Right and bottom lie just outside the window, which is why the plain differences below give
    // the width and height of the packed rows.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            platform::Rgb c = host.screen_at(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    // The temporary string from TempDir lasts until the end of this whole expression, so its
    // characters are copied before it goes.
    std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + file;
    return platform::write_png_rgb(path, r.right - r.left, r.bottom - r.top, rgb.data());
}

TEST_F(Program, Screenshots) {
    Then([&] { EXPECT_TRUE(ShootMainWindow(*host_, Main(), "title.png")); });
    // Start needs a step of its own: the next step runs only when the program waits again, which
    // is after the render.
    Then([&] { Start(); });
    Then([&] { EXPECT_TRUE(ShootMainWindow(*host_, Main(), "picture.png")); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, TitleScreenBeforeTheFirstStart) {
    Then([&] {
        EXPECT_EQ(hMandelbrotDIB, nullptr);
        // Later tests build on this size: 316 rows, and client row 315 - y for picture row y.
        EXPECT_EQ(xWinSize, 392);
        EXPECT_EQ(yWinSize, 316);
        // Each comparison adds 0 or 1, so these are pixel counts. The limits are loose: the sun's
        // area has 163 by 150, or 24450, pixels, and over 10000 must be lit.
        int green = 0, sun = 0;
        for (int y = 5; y < 80; ++y)
            for (int x = 10; x < 200; ++x) green += ScreenAt(x, y) == platform::Rgb{0, 128, 0};
        for (int y = 20; y < 170; ++y)
            for (int x = 200; x < 363 && x < xWinSize; ++x) sun += !(ScreenAt(x, y) == platform::Rgb{0, 0, 0});
        EXPECT_GT(green, 300) << "\"Quil's\" in dark green";
        EXPECT_GT(sun, 10000) << "the Black Sun bitmap";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, DefaultStartRendersTheEscapeTimePicture) {
    Start();
    Then([&] {
        ASSERT_NE(hMandelbrotDIB, nullptr);
        EXPECT_EQ(Do, 0);
        EXPECT_EQ(MatchingRows(kDefaultView, 256), 316);
        // Row y of the picture is client row 315 - y, in the table's colours.
        for (int y : {0, 100, 315})
            for (int x = 0; x < 392; x += 13)
                ASSERT_TRUE(SameRgb(ScreenAt(x, 315 - y), TableEntry(PixelAt(x, y)))) << x << "," << y;
        // The old view, which zoom boxes are measured against, must be the one just rendered.
        EXPECT_EQ(oldleftVorn, DEFAULT_LEFT);
        EXPECT_EQ(oldtopVorn, DEFAULT_TOP);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, StopInTheMiddleOfARenderKeepsTheRowsAbove) {
    Start();
    Stop();  // taken from the queue while the first rows are made
    Then([&] {
        EXPECT_EQ(Do, 0);
        int done = MatchingRows(kDefaultView, 256);
        EXPECT_GT(done, 0);
        EXPECT_LT(done, 316);
        // Begins at the first row that did not match, so a row left half drawn would fail here:
        // the stop must fall between rows, and a new picture must start out as zeros.
        for (int y = done; y < 316; ++y) ASSERT_TRUE(RowIsZero(y)) << "row " << y << " is untouched";
        Start();  // renders the whole view again, from the first row
    });
    Then([&] { EXPECT_EQ(MatchingRows(kDefaultView, 256), 316); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, SchemesRecolourWithoutRenderingAndStartKeepsThem) {
    Start();
    Then([&] { Menu('P', 'Z'); });
    Then([&] {
        EXPECT_EQ(MatchingRows(kDefaultView, 256), 316) << "the pixels stay";
        // Zebra makes odd entries white and even ones black.
        for (int i = 0; i < 256; ++i) {
            RGBQUAD q = TableEntry(i);
            ASSERT_EQ(q.rgbRed, i % 2 ? 255 : 0);
            ASSERT_EQ(q.rgbReserved, 1);
        }
        for (int x = 0; x < 392; x += 7) {
            BYTE idx = PixelAt(x, 150);
            ASSERT_EQ(ScreenAt(x, 315 - 150), (idx % 2 ? platform::Rgb{255, 255, 255} : platform::Rgb{0, 0, 0}));
        }
        Start();
    });
    Then([&] {
        EXPECT_EQ(TableEntry(3).rgbGreen, 255) << "a second Start keeps the scheme";
        // The new width makes the old picture unfit, so the next Start has to make another, with a
        // fresh colour table.
        host_->resize(Main(), 500, 400);
    });
    Then([&] { Start(); });
    Then([&] {
        // 492 is a multiple of 4, so the rows of the bitmap need no padding and both numbers
        // agree.
        EXPECT_EQ(xWinSize, 492);
        EXPECT_EQ(BytesPerLine, 492);
        // These two entries tell the schemes apart: in Zebra, entry 32 would be black and entry 3
        // white.
        EXPECT_EQ(TableEntry(32).rgbRed, 255) << "a new picture starts in the default scheme";
        EXPECT_EQ(TableEntry(3).rgbGreen, 0);
        EXPECT_EQ(MatchingRows(kDefaultView, 256), yWinSize);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, ZoomBoxMeasuresAgainstTheOldView) {
    // The size of one pixel in the old view. The results are compared exactly as doubles, so
    // rearranging these sums could change a last bit and fail the test.
    const double xs = (DEFAULT_RIGHT - DEFAULT_LEFT) / 392, ys = (DEFAULT_TOP - DEFAULT_BOTTOM) / 316;
    Start();
    Then([&] { Drag(100, 50, 200, 150); });
    Then([&] {
        EXPECT_EQ(leftVorn, 100 * xs + DEFAULT_LEFT);
        EXPECT_EQ(rightVorn, 200 * xs + DEFAULT_LEFT);
        EXPECT_EQ(topVorn, DEFAULT_TOP - 50 * ys);
        EXPECT_EQ(botVorn, DEFAULT_TOP - 150 * ys);
        EXPECT_EQ(BoxDrawn, 1);
        // No Start came between the drags, so the old view still stands. Measured against the
        // first box instead, this one would come out smaller.
        Drag(200, 150, 100, 50);  // the other way round: the same box
    });
    Then([&] {
        EXPECT_EQ(leftVorn, 100 * xs + DEFAULT_LEFT);
        EXPECT_EQ(botVorn, DEFAULT_TOP - 150 * ys);
        POINT o = ClientOrigin();
        // Released far beyond the right and bottom edges: the old edges.
        host_->mouse_down(o.x + 300, o.y + 200);
        host_->mouse_move(o.x + 900, o.y + 900);
        host_->mouse_up(o.x + 900, o.y + 900);
    });
    Then([&] {
        // The release at 900, 900 counts as 392, 316. The expected edge is written as a sum and
        // not as DEFAULT_RIGHT, because rounding may make the two differ.
        EXPECT_EQ(rightVorn, 392 * xs + DEFAULT_LEFT);
        EXPECT_EQ(botVorn, DEFAULT_TOP - 316 * ys);
        EXPECT_EQ(leftVorn, 300 * xs + DEFAULT_LEFT);
        POINT o = ClientOrigin();
        // Above and left of the client area: exactly the old top and left.
        host_->mouse_down(o.x + 50, o.y + 60);
        host_->mouse_up(o.x - 80, o.y - 90);
    });
    Then([&] {
        EXPECT_EQ(leftVorn, DEFAULT_LEFT);
        EXPECT_EQ(topVorn, DEFAULT_TOP);
        // The inner step runs after this one has returned, so it must hold these values as copies.
        double l = leftVorn, t = topVorn, r = rightVorn, b = botVorn;
        Drag(120, 120, 120, 120);  // a click without a move
        Then([=] {
            EXPECT_EQ(leftVorn, l);
            EXPECT_EQ(topVorn, t);
            EXPECT_EQ(rightVorn, r);
            EXPECT_EQ(botVorn, b);
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, ZoomOutlineIsErasedByTheNextPress) {
    std::vector<platform::Rgb> before;
    Start();
    Then([&] {
        before = Screen();
        Drag(40, 40, 140, 100);
    });
    Then([&] {
        EXPECT_NE(Screen(), before) << "the outline stands on the picture";
        POINT o = ClientOrigin();
        // The button stays down until the next step, which can then see the screen with the old
        // outline gone and no new one begun.
        host_->mouse_down(o.x + 10, o.y + 10);  // erases it; draws nothing yet
    });
    Then([&] {
        EXPECT_EQ(Screen(), before);
        POINT o = ClientOrigin();
        host_->mouse_up(o.x + 10, o.y + 10);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, PressBeforeTheFirstPictureOrDuringARenderDoesNothing) {
    Then([&] {
        POINT o = ClientOrigin();
        host_->mouse_down(o.x + 10, o.y + 10);
    });
    Then([&] {
        EXPECT_EQ(MouseDown, 0);
        EXPECT_EQ(GetCapture(), nullptr);
        POINT o = ClientOrigin();
        // Releases the first press before the render starts, so that the next press is a new one.
        host_->mouse_up(o.x + 10, o.y + 10);
        Start();
        host_->mouse_down(o.x + 10, o.y + 10);  // handed on during the render
        host_->mouse_move(o.x + 50, o.y + 50);
        host_->mouse_up(o.x + 50, o.y + 50);
    });
    Then([&] {
        EXPECT_EQ(MouseDown, 0);
        EXPECT_EQ(leftVorn, DEFAULT_LEFT);
        EXPECT_EQ(BoxDrawn, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, ColourCyclingStepsExactlyWithTheClock) {
    std::vector<RGBQUAD> start(256);
    Start();
    Then([&] {
        for (int i = 0; i < 256; ++i) start[i] = TableEntry(i);
        Menu('P', 'A');
    });
    Then([&] {
        EXPECT_EQ(TimerOn, 1);
        // Seven periods pass at once but yield a single timer message, hence one step.
        host_->advance(100 * 7);  // one step per timer message, never piled up
    });
    // Each advance has its own step, so the program takes one timer message before the next falls
    // due; together they would merge.
    for (int n = 1; n <= 6; ++n) Then([&] { host_->advance(100); });
    Then([&] {
        // Seven steps in all (the first advance gave one message).
        // Entry i now shows entry 1 + ((i - 1 + n) mod 255) of the start.
        int n = 7;
        // Entry 0 stands still and the other 255 rotate. After 7 steps entry 250 shows 1 + (249 +
        // 7) % 255, which is entry 2 of the start.
        for (int x = 0; x < 392; x += 3) {
            int i = PixelAt(x, 200);
            RGBQUAD want = i == 0 ? start[0] : start[1 + (i - 1 + n) % 255];
            ASSERT_TRUE(SameRgb(ScreenAt(x, 315 - 200), want)) << "index " << i;
        }
        EXPECT_TRUE(SameRgb(platform::Rgb{TableEntry(5).rgbRed, TableEntry(5).rgbGreen, TableEntry(5).rgbBlue},
                            start[5]))
            << "the table keeps its colours while cycling runs";
        Menu('P', 'A');
    });
    Then([&] {
        EXPECT_EQ(TimerOn, 0);
        // Stopping writes the rotated colours into the table, so the picture keeps the look it had
        // on the screen.
        for (int i = 1; i < 256; ++i) {
            RGBQUAD q = TableEntry(i);
            ASSERT_TRUE(SameRgb(platform::Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}, start[1 + (i - 1 + 7) % 255])) << i;
            ASSERT_EQ(q.rgbReserved, 1);
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, ExitByClosingTheWindowDuringARender) {
    Start();
    // A new size, so the render that is interrupted is one into a newly made picture.
    Then([&] { host_->resize(Main(), 600, 500); });
    Then([&] {
        Start();
        host_->close(Main());  // handed on by the render after its first row
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Do, 0);
}

// Alt goes down in the program, the keyboard goes to another program, and
// Alt comes up there. Neither the loss nor what follows it is taken for
// Alt: F alone opens no menu, and an Alt tap afterwards enters the bar.
TEST_F(Program, AKeyboardThatLeftWithAltDownOpensNoMenu) {
    Then([&] {
        host_->key_down(VK_MENU);
        host_->take_focus_away();
    });
    Then([&] {
        EXPECT_FALSE(platform::menu_tracking()) << "the focus loss selects no menu bar";
        EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0) << "Alt is up";
        EXPECT_EQ(GetAsyncKeyState(VK_MENU) & 0x8000, 0) << "Alt is up as the events arrived too";
        host_->press('F');
    });
    Then([&] {
        EXPECT_FALSE(platform::menu_tracking()) << "F alone opens no menu";
        EXPECT_EQ(platform::find_window(Main())->open_bar_item, -1);
        host_->press(VK_MENU);
        host_->press('M');
        host_->press('S');
    });
    Then([&] { EXPECT_EQ(MatchingRows(kDefaultView, 256), 316) << "Alt, M, S is Start"; });
    EXPECT_EQ(Run(), 0);
}

// A click on the minimise box minimises the window before its release
// comes, which then reaches no window; the button is up all the same, so
// that the restored window does not take the next move for a drag.
TEST_F(Program, AReleaseThatReachesNoWindowLetsTheButtonGo) {
    Then([&] {
        platform::Window* w = platform::find_window(Main());
        platform::Rect box = platform::nonclient_layout(*w).min_box.offset(w->rect.left, w->rect.top);
        host_->click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    });
    Then([&] {
        EXPECT_TRUE(IsIconic(Main()));
        EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0) << "the left button is up";
        host_->restore(Main());
    });
    Then([&] {
        EXPECT_FALSE(IsIconic(Main()));
        EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0) << "and stays up once the window is back";
    });
    EXPECT_EQ(Run(), 0);
}

// In a window 150 pixels wide the menu bar wraps onto three lines, and
// Mandelbrot > Start, chosen by mouse on the third, renders a picture the
// size of the smaller client area.
TEST_F(Program, ANarrowWindowStartsByMouseFromAWrappedMenuBar) {
    Then([&] { host_->resize(Main(), 150, 400); });
    Then([&] {
        EXPECT_EQ(xWinSize, 142);
        EXPECT_EQ(yWinSize, 400 - 8 - platform::chrome::kCaption - (3 * (platform::chrome::kMenuBar - 1) + 1) - 30);
        ClickMenu(3, 0);
    });
    Then([&] {
        ASSERT_NE(hMandelbrotDIB, nullptr);
        EXPECT_EQ(MatchingRows(kDefaultView, 256), yWinSize);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Program, BothPictureAttemptsFailingRendersNothing) {
    Then([&] {
        // Lets no allocation through first and fails the next two, one for each attempt at the
        // picture.
        platform::InjectFault(platform::Fault::GlobalAlloc, 0, 2);
        Start();
    });
    // Each failed attempt says so in a modal box; Enter closes it.
    Then([&] {
        EXPECT_EQ(platform::shown_messages().size(), 1u);
        host_->press(VK_RETURN);
    });
    // Closes the second attempt's box, which comes up only after the first has been answered.
    Then([&] { host_->press(VK_RETURN); });
    Then([&] {
        EXPECT_EQ(hMandelbrotDIB, nullptr);
        ASSERT_EQ(platform::shown_messages().size(), 2u);
        for (const auto& m : platform::shown_messages()) {
            EXPECT_EQ(m.text, "GlobalAlloc Failed.");
            EXPECT_EQ(m.caption, "DEBUG");
        }
        // Both faults are used up by now, so this allocation succeeds.
        Start();
    });
    Then([&] { EXPECT_EQ(MatchingRows(kDefaultView, 256), 316) << "a later Start renders"; });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
