// Activities that overlap in the whole program: colour cycling with a
// render, a scheme or a zoom drag; and the edge cases of a window too small
// for a picture.
#include "tests/program_fixture.h"

#include <cmath>
#include <vector>

namespace {

const MANDELVIEW kDefaultView = {DEFAULT_LEFT, DEFAULT_TOP, DEFAULT_RIGHT, DEFAULT_BOTTOM};

class Overlap : public ProgramTest {
public:
    std::vector<RGBQUAD> Table() const {
        std::vector<RGBQUAD> t(256);
        for (int i = 0; i < 256; ++i) t[i] = TableEntry(i);
        return t;
    }
    // A render, then a new size and a Start whose new picture cannot be
    // made: the next step finds the failure's message up.
    void StartWithANewPictureFailing() {
        Start();
        Then([&] { host_->resize(Main(), 420, 400); });
        Then([&] {
            platform::InjectFault(platform::Fault::GlobalAlloc);
            Start();
        });
    }
    bool Rendered(const MANDELVIEW& view) const {
        for (int16_t y = 0; y < yWinSize; ++y)
            for (int16_t x = 0; x < xWinSize; ++x)
                if (PixelAt(x, y) != MandelPixel(x, y, &view, xWinSize, yWinSize, iMaxDel)) return false;
        return true;
    }
    // Does the screen show the picture with entry i in colour c(i)?
    template <class Colour>
    bool ShowsPicture(Colour c) const {
        for (int y = 0; y < yWinSize; y += 7)
            for (int x = 0; x < xWinSize; x += 5) {
                RGBQUAD q = c(PixelAt(x, y));
                if (!(ScreenAt(x, yWinSize - 1 - y) == platform::Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue})) return false;
            }
        return true;
    }
    void Tick(int n) {
        for (int i = 0; i < n; ++i) Then([&] { host_->advance(CYCLE_PERIOD); });
    }
};

TEST_F(Overlap, ARenderWhileColoursCycleDrawsThroughTheCyclingPalette) {
    std::vector<RGBQUAD> start;
    Start();
    Then([&] {
        start = Table();
        Menu('P', 'A');
    });
    Tick(3);
    Then([&] {
        HPALETTE cycling = hPalCycle;
        Start();  // allowed while cycling runs
        Then([&, cycling] {
            EXPECT_EQ(hPalCycle, cycling) << "the render neither replaced nor deleted the cycling palette";
            EXPECT_TRUE(Rendered(kDefaultView));
            // Every row, old or new, shows the colours three steps on.
            EXPECT_TRUE(ShowsPicture([&](int i) { return i ? start[1 + (i - 1 + 3) % 255] : start[0]; }));
            host_->advance(CYCLE_PERIOD);
        });
        Then([&] {
            EXPECT_TRUE(ShowsPicture([&](int i) { return i ? start[1 + (i - 1 + 4) % 255] : start[0]; }))
                << "the new rows go on cycling in step";
            Menu('P', 'A');
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Overlap, ASchemeChosenWhileCyclingIsReplacedByTheCycledColoursAtTheStop) {
    std::vector<RGBQUAD> start;
    Start();
    Then([&] {
        start = Table();
        Menu('P', 'A');
    });
    Tick(2);
    Then([&] { Menu('P', 'Z'); });
    Then([&] {
        EXPECT_EQ(TimerOn, 1);
        EXPECT_EQ(TableEntry(2).rgbRed, 0) << "Zebra is in the table meanwhile";
        Menu('P', 'A');
    });
    Then([&] {
        for (int i = 1; i < 256; ++i) {
            RGBQUAD q = TableEntry(i), want = start[1 + (i - 1 + 2) % 255];
            ASSERT_EQ(q.rgbRed, want.rgbRed) << i;
            ASSERT_EQ(q.rgbGreen, want.rgbGreen) << i;
            ASSERT_EQ(q.rgbBlue, want.rgbBlue) << i;
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Overlap, AZoomDragWhileCyclingKeepsTheCyclingDC) {
    Start();
    Then([&] { Menu('P', 'A'); });
    Then([&] {
        HDC cycling = hdcCycle;
        POINT o = ClientOrigin();
        host_->mouse_down(o.x + 50, o.y + 50);
        host_->mouse_move(o.x + 150, o.y + 120);
        host_->advance(CYCLE_PERIOD);
        Then([&, cycling] {
            EXPECT_EQ(MouseDown, 1);
            EXPECT_NE(hdcDrag, cycling);
            POINT o = ClientOrigin();
            host_->mouse_up(o.x + 150, o.y + 120);
        });
        Then([&, cycling] {
            EXPECT_EQ(hdcCycle, cycling);
            EXPECT_NE(platform::find_dc(cycling), nullptr) << "the drag released only its own DC";
            EXPECT_NE(leftVorn, DEFAULT_LEFT);
            Menu('P', 'A');
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Overlap, StoppingCyclingDuringARenderHandsTheRenderAPaletteOfItsOwn) {
    Start();
    Then([&] { Menu('P', 'A'); });
    Then([&] {
        Start();
        Menu('P', 'A');  // handed on by the render, which draws through the cycling palette
    });
    Then([&] {
        EXPECT_EQ(TimerOn, 0);
        EXPECT_EQ(hPalCycle, nullptr);
        EXPECT_EQ(hPalRender, nullptr) << "the render deleted the palette it was handed";
        EXPECT_TRUE(Rendered(kDefaultView));
        EXPECT_TRUE(ShowsPicture([&](int i) { return TableEntry(i); }));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Overlap, AnimateWithNoPictureDoesNothing) {
    Menu('P', 'A');
    Then([&] {
        EXPECT_EQ(TimerOn, 0);
        EXPECT_EQ(hdcCycle, nullptr);
        EXPECT_TRUE(platform::shown_messages().empty());
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Overlap, AWindowWithNoPictureAreaRendersNothingAndKeepsTheView) {
    Start();
    Then([&] { host_->resize(Main(), 400, 54 + STATUS_HEIGHT); });  // a client area all status bar
    Then([&] {
        ASSERT_EQ(yWinSize, 0);
        HANDLE picture = hMandelbrotDIB;
        Start();
        Then([&, picture] {
            EXPECT_EQ(hMandelbrotDIB, picture) << "no picture of no height is made, and the old one stays";
            POINT o = ClientOrigin();
            host_->mouse_down(o.x + 10, o.y + 5);
            host_->mouse_move(o.x + 100, o.y + 20);
            host_->mouse_up(o.x + 100, o.y + 20);
        });
        Then([&] {
            EXPECT_EQ(leftVorn, DEFAULT_LEFT);
            EXPECT_EQ(rightVorn, DEFAULT_RIGHT);
            EXPECT_EQ(topVorn, DEFAULT_TOP);
            EXPECT_EQ(botVorn, DEFAULT_BOTTOM);
            EXPECT_TRUE(std::isfinite(leftVorn) && std::isfinite(botVorn));
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The message boxes of failures have no owner, so the main window goes on
// taking the mouse while one is up; each handler that can put one up must
// bear being entered again meanwhile.

// A new picture that cannot be made: while its message is up no picture
// exists, a paint shows the title screen, and a second Start is refused.
TEST_F(Overlap, WhileANewPictureFailsNoPictureExistsAndStartIsRefused) {
    StartWithANewPictureFailing();
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, "GlobalAlloc Failed.");
        EXPECT_EQ(hMandelbrotDIB, nullptr) << "the old picture is freed and named no more";
        host_->resize(Main(), 400, 400);  // a paint behind the message
        ClickMenu(3, 0);                  // Mandelbrot > Start
    });
    Then([&] {
        EXPECT_EQ(platform::shown_messages().size(), 1u) << "the paint locked no freed picture";
        EXPECT_EQ(Do, 0) << "the second Start rendered nothing";
        EXPECT_EQ(hMandelbrotDIB, nullptr);
        ClickButton(platform::shown_messages()[0].box, IDOK);  // the click made the main window active
    });
    Then([&] {
        EXPECT_EQ(platform::shown_messages().size(), 1u);
        ASSERT_NE(GlobalSize(hMandelbrotDIB), 0u) << "the first Start's second attempt made the picture";
        EXPECT_TRUE(Rendered(kDefaultView));
    });
    EXPECT_EQ(Run(), 0);
}

// The window closed while that message is up: the Start renders nothing,
// frees what it made, and the program ends.
TEST_F(Overlap, TheWindowClosedWhileANewPictureFailsEndsTheProgram) {
    StartWithANewPictureFailing();
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        host_->close(Main());
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Do, 0);
}

// A paint whose picture cannot be locked, painted over while its message
// is up: each paint deletes the palette it made, and only that.
TEST_F(Overlap, APaintDuringAPaintsLockFailureKeepsItsOwnPalette) {
    platform::LiveObjects idle{};
    Start();
    Then([&] {
        idle = platform::live_objects();
        platform::InjectFault(platform::Fault::GlobalLock, 2);  // the scheme's lock and the palette's succeed
        Menu('P', 'G');
    });
    Then([&] {
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, "Can't Lock DIB memory. (ShowDIB)");
        host_->resize(Main(), 400, 401);  // a second paint behind the message
    });
    Then([&] { host_->press(VK_RETURN); });
    Then([&] {
        EXPECT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::live_objects().palettes, idle.palettes) << "both paints deleted their palettes";
        EXPECT_EQ(platform::live_objects().dcs, idle.dcs);
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace

// The last row's message is handed on after the render has set Do to 0, and
// the render still holds its DC and palette until it returns. A dialog
// opened by that message runs a loop of its own, which hands a waiting Start
// to the main window: that Start must not render on top of the first.
TEST_F(Overlap, AStartHandedOnByTheLastRowsDialogIsRefused) {
    int starts = 0;
    HDC outer = nullptr;
    platform::message_observer() = [&](HWND, UINT msg, WPARAM wParam, LPARAM, bool after) {
        if (msg != WM_COMMAND || wParam != IDM_START || after) return;
        if (++starts == 1) {
            // Taken by the render's only row, and by the dialog's loop.
            PostMessage(Main(), WM_COMMAND, IDM_OPTIONS, 0);
            PostMessage(Main(), WM_COMMAND, IDM_START, 0);
        }
    };
    Then([&] { host_->resize(Main(), 400, 54 + STATUS_HEIGHT + 1); });  // a picture one row high
    Then([&] {
        ASSERT_EQ(yWinSize, 1);
        PostMessage(Main(), WM_COMMAND, IDM_START, 0);
    });
    Then([&] {
        // The Options dialog is up, inside the finished render.
        ASSERT_NE(GetActiveWindow(), Main());
        EXPECT_EQ(starts, 2) << "the dialog's loop handed the second Start on";
        EXPECT_EQ(Do, 0) << "the second Start rendered nothing";
        outer = hdcRender;
        EXPECT_NE(outer, nullptr);
        EXPECT_NE(platform::find_dc(outer), nullptr) << "the first render's DC is still its own";
        host_->press(VK_ESCAPE);
    });
    Then([&] {
        EXPECT_EQ(hdcRender, nullptr);
        EXPECT_EQ(hPalRender, nullptr);
        EXPECT_EQ(platform::find_dc(outer), nullptr) << "the first render released its DC";
        platform::message_observer() = nullptr;
    });
    EXPECT_EQ(Run(), 0);
    platform::message_observer() = nullptr;
}
