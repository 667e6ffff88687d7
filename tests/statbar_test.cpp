// The status bar drawn into a DC on a bare surface: its two lines of text
// for views that print in short, long and exponent form and for window
// sizes down to none, where its band lies in short windows, and what it
// leaves selected in the DC, on which the title screen draws next.
#include <cstring>

#include "platform/gdi/fonts.h"
#include "tests/gdi_fixture.h"
#include "window/vorn.h"

namespace {

using gdi_test::SurfaceDc;

struct FontsAtExit : ::testing::Environment {
    void TearDown() override { platform::shutdown_fonts(); }
};
[[maybe_unused]] const auto* const kFontsAtExit = ::testing::AddGlobalTestEnvironment(new FontsAtExit);

constexpr int kWidth = 420, kHeight = 360;
constexpr platform::Pixel kUntouched = platform::slot_pixel(77);

// What a band of width x at row y looks like with these two lines: the
// box in the menu colour outlined by the DC's pen, and the lines in bold
// Times New Roman 10 pixels high, with the tab stops and the tab origin.
void DrawExpectedBand(HDC hdc, int x, int y, const char* line1, const char* line2) {
    const int stops[] = {100, 150, 200, 250, 300};
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    Rectangle(hdc, 0, y, x, y + 30);
    SelectObject(hdc, old_brush);
    HFONT font = CreateFont(10, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ old_font = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    TabbedTextOut(hdc, 10, y + 5, line1, int(std::strlen(line1)), 5, stops, 10);
    TabbedTextOut(hdc, 10, y + 15, line2, int(std::strlen(line2)), 5, stops, 10);
    SelectObject(hdc, old_font);
    DeleteObject(font);
    DeleteObject(brush);
}

// The object of a kind now selected in a DC.
HGDIOBJ Selected(HDC hdc, HGDIOBJ probe) {
    HGDIOBJ current = SelectObject(hdc, probe);
    SelectObject(hdc, current);
    return current;
}

class StatusBar : public gdi_test::GdiTest {};

TEST_F(StatusBar, ShowsTheSizeAndTheViewInTwoLines) {
    struct Case {
        const char* what;
        int16_t x, y;
        float left, top, right, bot;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"the default view", 392, 316, -2.0f, 1.3f, 0.8f, -1.3f,  //
         "Window: 392,316\tView Vertical:\t1.3,-1.3", "\tView Horizontal:\t-2,0.8"},
        {"six significant digits", 400, 200, -0.74364388f, 0.13182590f, -0.74364381f, 0.13182584f,
         "Window: 400,200\tView Vertical:\t0.131826,0.131826", "\tView Horizontal:\t-0.743644,-0.743644"},
        {"exponent form", 300, 100, -1e-10f, 1.5e-7f, 1.23456789e8f, -2.5e-5f,
         "Window: 300,100\tView Vertical:\t1.5e-07,-2.5e-05", "\tView Horizontal:\t-1e-10,1.23457e+08"},
        {"a window all status bar", 392, 0, -2.0f, 1.3f, 0.8f, -1.3f,
         "Window: 392,0\tView Vertical:\t1.3,-1.3", "\tView Horizontal:\t-2,0.8"},
        {"a window lower than the band", 392, -12, -2.0f, 1.3f, 0.8f, -1.3f,
         "Window: 392,-12\tView Vertical:\t1.3,-1.3", "\tView Horizontal:\t-2,0.8"},
        {"a minimised window", 0, -30, -2.0f, 1.3f, 0.8f, -1.3f,
         "Window: 0,-30\tView Vertical:\t1.3,-1.3", "\tView Horizontal:\t-2,0.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfaceDc drawn(kWidth, kHeight, kUntouched), expected(kWidth, kHeight, kUntouched);
        DrawStatusBar(drawn.hdc, c.x, c.y, c.left, c.top, c.right, c.bot);
        DrawExpectedBand(expected.hdc, c.x, c.y, c.line1, c.line2);
        EXPECT_EQ(drawn.pixels(), expected.pixels());
    }
}

// The band fills the rows from y to y + 29 across the width, and nothing
// is drawn above or below them (the text may run on past a narrow band,
// where the window's edge cuts it); in a window lower than the band it
// starts above the client area.
TEST_F(StatusBar, TheBandLiesInThe30RowsFromY) {
    struct Case {
        int16_t x, y;
    };
    const Case cases[] = {{392, 316}, {200, 5}, {392, 0}, {392, -12}, {392, -29}, {392, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        SurfaceDc dc(kWidth, kHeight, kUntouched);
        DrawStatusBar(dc.hdc, c.x, c.y, -2.0f, 1.3f, 0.8f, -1.3f);
        for (int row = 0; row < kHeight; ++row) {
            bool in_band = row >= c.y && row < c.y + 30;
            for (int col = 0; col < kWidth; ++col)
                if (!in_band || col < c.x) {
                    ASSERT_EQ(dc.at(col, row) != kUntouched, in_band) << "at " << col << "," << row;
                }
        }
    }
}

// The title screen draws on the same DC right after the band: it finds the
// brush and font it had, and the background mode TRANSPARENT.
TEST_F(StatusBar, LeavesTheBrushAndFontAsTheyWereAndTheModeTransparent) {
    SurfaceDc dc(kWidth, kHeight, kUntouched);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    HFONT font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old_brush = SelectObject(dc.hdc, brush);
    HGDIOBJ old_font = SelectObject(dc.hdc, font);
    SetBkMode(dc.hdc, OPAQUE);
    platform::LiveObjects before = platform::live_objects();

    DrawStatusBar(dc.hdc, 392, 316, -2.0f, 1.3f, 0.8f, -1.3f);

    EXPECT_EQ(Selected(dc.hdc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(Selected(dc.hdc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_EQ(GetBkMode(dc.hdc), TRANSPARENT);
    EXPECT_EQ(platform::live_objects(), before) << "the band's own brush and font are deleted";
    SelectObject(dc.hdc, old_brush);
    SelectObject(dc.hdc, old_font);
    DeleteObject(brush);
    DeleteObject(font);
}

}  // namespace
