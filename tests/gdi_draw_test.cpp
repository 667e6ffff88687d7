// Drawing: mix modes, styled lines, the zoom box's XOR outline, rectangles,
// fills, pixels, clipping and the origin of a DC.
#include <algorithm>

#include "gdi_fixture.h"

using namespace gdi_test;
using platform::direct_pixel;
using platform::slot_pixel;

namespace {

using DrawTest = GdiTest;

// The pixels a closed box outline visits, in drawing order, as
// Polyline(pntBox, 5) draws it.
std::vector<POINT> OutlinePath(int x1, int y1, int x2, int y2) {
    const POINT corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    std::vector<POINT> path;
    // Each side includes its start and leaves out its end, so a corner is listed once, by the side
    // that begins there. The steps reach q only when a side is horizontal or vertical, as box
    // sides are. A box of no size gives an empty path.
    for (int i = 0; i < 4; ++i) {
        POINT p = corners[i], q = corners[i + 1];
        int dx = (q.x > p.x) - (q.x < p.x), dy = (q.y > p.y) - (q.y < p.y);
        for (; p.x != q.x || p.y != q.y; p.x += dx, p.y += dy) path.push_back(p);
    }
    return path;
}

// A picture on the palette display: slot pixels of a realized palette
// whose every entry differs from its neighbours.
struct Picture {
    explicit Picture(int w, int h) : dc(w, h) {
        std::vector<PALETTEENTRY> entries(256);
        // Red is the index itself, so a slot can be told from the colour it shows. Green is i * 7
        // wrapped at 256 and blue is 255 - i.
        for (int i = 0; i < 256; ++i) entries[size_t(i)] = {BYTE(i), BYTE(i * 7), BYTE(255 - i), PC_RESERVED};
        pal = MakePalette(entries);
        // The palette is realized before the pixels are set, so that the slots written below show
        // its colours.
        SelectPalette(dc.hdc, pal, FALSE);
        RealizePalette(dc.hdc);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) dc.surface->set(x, y, slot_pixel(uint8_t(x * 13 + y * 7)));
        // The zoom box's DC holds the default palette, as a fresh window DC does.
        SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    }
    // The constructor has already put the default palette back into the DC, so no DC of this
    // struct holds the palette when it is deleted.
    ~Picture() { DeleteObject(pal); }
    SurfaceDc dc;
    HPALETTE pal;
};

// Gives what XOR with white should leave: a slot pixel has its index complemented, 0x5A becoming
// 0xA5, while a direct pixel has each channel complemented.
Pixel Inverted(Pixel p) {
    if (!platform::is_direct(p)) return slot_pixel(uint8_t(255 - platform::pixel_slot(p)));
    Rgb c = platform::pixel_rgb(p);
    return direct_pixel(Rgb{uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b)});
}

// The first corner is repeated because Polyline does not close a figure. The corners run in the
// same order as in OutlinePath, so the path's index gives the place in the dot pattern.
void DrawZoomOutline(HDC hdc, int x1, int y1, int x2, int y2) {
    const POINT box[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    Polyline(hdc, box, 5);
}

TEST_F(DrawTest, ZoomBoxOutlineInvertsTheGapsAndASecondDrawRestores) {
    Picture picture(40, 30);
    SurfaceDc chrome(40, 30, direct_pixel({192, 192, 192}));
    // Row 7 is one side of the box drawn below. Giving each of its pixels its own red value shows
    // up a pixel restored from the wrong place.
    for (int x = 0; x < 40; ++x) chrome.surface->set(x, 7, direct_pixel({uint8_t(x * 6), 20, 200}));
    for (SurfaceDc* dc : {&picture.dc, &chrome}) {
        const std::vector<Pixel> before = dc->pixels();
        // Index 0 of the default palette is black, and XOR with black changes nothing, so the dots
        // leave no mark. The gaps are drawn in the DC's default white background, which inverts.
        HPEN pen = CreatePen(PS_DOT, 1, PALETTEINDEX(0));
        HGDIOBJ old = SelectObject(dc->hdc, pen);
        SetROP2(dc->hdc, R2_XORPEN);
        // Drawn from the lower right to the upper left, as a drag may go.
        DrawZoomOutline(dc->hdc, 31, 22, 3, 7);

        std::vector<Pixel> want = before;
        const std::vector<POINT> path = OutlinePath(31, 22, 3, 7);
        for (size_t i = 0; i < path.size(); ++i) {
            Pixel& p = want[size_t(path[i].y) * 40 + size_t(path[i].x)];
            // The count runs on around the corners without starting afresh. From (31, 22)
            // leftwards, x = 31 to 29 are dots and x = 28 is the first inverted pixel.
            if (i % 6 >= 3) p = Inverted(p);  // three dots, then three gaps
        }
        EXPECT_EQ(dc->pixels(), want) << "dots leave their pixels, gaps invert theirs, nothing else changes";

        DrawZoomOutline(dc->hdc, 31, 22, 3, 7);
        EXPECT_EQ(dc->pixels(), before) << "the second drawing restores every pixel";

        // A box of no size, as a click leaves, changes nothing.
        DrawZoomOutline(dc->hdc, 12, 12, 12, 12);
        EXPECT_EQ(dc->pixels(), before);

        // The mix mode and the old pen are put back before the delete; a pen still selected into a
        // DC could not be deleted, and the result is checked.
        SetROP2(dc->hdc, R2_COPYPEN);
        SelectObject(dc->hdc, old);
        EXPECT_TRUE(DeleteObject(pen));
    }
}

TEST_F(DrawTest, ZoomBoxOutlineShowsThePaletteColoursOfInvertedSlots) {
    Picture picture(20, 20);
    HPEN pen = CreatePen(PS_DOT, 1, PALETTEINDEX(0));
    HGDIOBJ old = SelectObject(picture.dc.hdc, pen);
    SetROP2(picture.dc.hdc, R2_XORPEN);
    // Read before drawing. The slot at (5, 2) is 5 * 13 + 2 * 7 = 79, so after the inversion it is
    // 176, whose palette entry is (176, 208, 79); 176 * 7 wraps to 208.
    uint8_t s = platform::pixel_slot(picture.dc.at(5, 2));
    DrawZoomOutline(picture.dc.hdc, 2, 2, 15, 15);  // (5, 2) is the first gap
    EXPECT_EQ(picture.dc.shown(5, 2), (Rgb{uint8_t(255 - s), uint8_t((255 - s) * 7), uint8_t(s)}));
    DrawZoomOutline(picture.dc.hdc, 2, 2, 15, 15);
    SelectObject(picture.dc.hdc, old);
    DeleteObject(pen);
}

TEST_F(DrawTest, DotPatternRunsOnAlongAPolylineAndGapsFollowTheBackgroundMode) {
    const Pixel red = direct_pixel({255, 0, 0}), blue = direct_pixel({0, 0, 255}), grey = direct_pixel({9, 9, 9});
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SurfaceDc dc(20, 3, grey);
        HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc.hdc, pen);
        SetBkColor(dc.hdc, RGB(0, 0, 255));
        SetBkMode(dc.hdc, mode);
        const POINT line[3] = {{0, 1}, {4, 1}, {13, 1}};  // two segments, the pattern carries on at x = 4
        Polyline(dc.hdc, line, 3);
        for (int x = 0; x < 20; ++x) {
            // Pixels 0-12 are drawn and the end point 13 is not. At x = 4 the pattern is in a gap;
            // if it began again with the second segment, that pixel would be red.
            Pixel want = x >= 13 ? grey : x % 6 < 3 ? red : mode == OPAQUE ? blue : grey;
            EXPECT_EQ(dc.at(x, 1), want) << (mode == OPAQUE ? "opaque" : "transparent") << " x " << x;
        }
        SelectObject(dc.hdc, old);
        DeleteObject(pen);
    }
}

// One pixel drawn in a mix mode, over a slot and over a direct colour.
TEST_F(DrawTest, MixModes) {
    platform::display().set_slot(0x3C, Rgb{0x10, 0x20, 0x30});
    // `dest` is the pixel before drawing and `want` the one after it.
    struct Case {
        int rop2;
        COLORREF pen;
        Pixel dest, want;
    };
    // Over a slot the mix combines indices: white is index 255, so 0x5A ^ 0xFF = 0xA5. Over a
    // direct colour it combines channels: pen (0xFF, 0x00, 0x0F) turns (0x12, 0x34, 0x56) into
    // (0xED, 0x34, 0x59). Modes that ignore the destination, such as R2_COPYPEN, leave a direct
    // pixel even where a slot was.
    const Pixel slot = slot_pixel(0x5A), colour = direct_pixel({0x12, 0x34, 0x56});
    const Case cases[] = {
        {R2_COPYPEN, RGB(1, 2, 3), slot, direct_pixel({1, 2, 3})},
        {R2_XORPEN, RGB(0, 0, 0), slot, slot},
        {R2_XORPEN, RGB(255, 255, 255), slot, slot_pixel(0xA5)},
        {R2_XORPEN, RGB(128, 0, 0), slot, slot_pixel(0x5A ^ 1)},  // dark red is system colour 1
        {R2_XORPEN, RGB(255, 0, 0), slot, slot_pixel(0x5A ^ 249)},  // red is system colour 249
        {R2_XORPEN, RGB(255, 255, 255), colour, direct_pixel({0xED, 0xCB, 0xA9})},
        {R2_XORPEN, RGB(0, 0, 0), colour, colour},
        {R2_XORPEN, RGB(0xFF, 0x00, 0x0F), colour, direct_pixel({0xED, 0x34, 0x59})},
        {R2_NOT, RGB(1, 2, 3), slot, slot_pixel(0xA5)},
        {R2_NOT, RGB(1, 2, 3), colour, direct_pixel({0xED, 0xCB, 0xA9})},
        {R2_NOP, RGB(1, 2, 3), slot, slot},
        {R2_BLACK, RGB(1, 2, 3), slot, direct_pixel({0, 0, 0})},
        {R2_WHITE, RGB(1, 2, 3), colour, direct_pixel({255, 255, 255})},
        {R2_NOTCOPYPEN, RGB(0, 0, 0), slot, direct_pixel({255, 255, 255})},
        {R2_MERGEPEN, RGB(255, 255, 255), slot, slot_pixel(0xFF)},
        {R2_MASKPEN, RGB(0, 0, 0), colour, direct_pixel({0, 0, 0})},
    };
    for (const Case& c : cases) {
        SurfaceDc dc(1, 1, c.dest);
        HPEN pen = CreatePen(PS_SOLID, 1, c.pen);
        HGDIOBJ old = SelectObject(dc.hdc, pen);
        SetROP2(dc.hdc, c.rop2);
        // A line leaves out its end point, so going from (0, 0) to (1, 0) draws exactly the one
        // pixel of the surface.
        MoveTo(dc.hdc, 0, 0);
        LineTo(dc.hdc, 1, 0);
        EXPECT_EQ(dc.at(0, 0), c.want) << "mode " << c.rop2 << " pen " << std::hex << c.pen << " over " << c.dest;
        SelectObject(dc.hdc, old);
        DeleteObject(pen);
    }
}

TEST_F(DrawTest, XorOverADirectColourWithASlotPenUsesTheSlotsColour) {
    platform::display().set_slot(0x3C, Rgb{0x10, 0x20, 0x30});
    // Every entry has the same colour, so the pen's slot shows that colour whichever slot its
    // index is mapped to.
    HPALETTE pal = MakePalette(std::vector<PALETTEENTRY>(256, PALETTEENTRY{0x10, 0x20, 0x30, 0}));
    SurfaceDc dc(1, 1, direct_pixel({0x12, 0x34, 0x56}));
    SelectPalette(dc.hdc, pal, FALSE);
    RealizePalette(dc.hdc);
    HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(0x3C));
    HGDIOBJ old = SelectObject(dc.hdc, pen);
    SetROP2(dc.hdc, R2_XORPEN);
    MoveTo(dc.hdc, 0, 0);
    LineTo(dc.hdc, 1, 0);
    // The channels are combined with the slot's colour and not with its index: 0x12 ^ 0x10 = 0x02,
    // 0x34 ^ 0x20 = 0x14, 0x56 ^ 0x30 = 0x66. Drawing the same pixel again restores it.
    EXPECT_EQ(dc.at(0, 0), direct_pixel({0x02, 0x14, 0x66}));
    MoveTo(dc.hdc, 0, 0);
    LineTo(dc.hdc, 1, 0);
    EXPECT_EQ(dc.at(0, 0), direct_pixel({0x12, 0x34, 0x56}));
    SelectObject(dc.hdc, old);
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pen);
    DeleteObject(pal);
}

TEST_F(DrawTest, LinesStopShortOfTheirEndAndStayInTheClip) {
    // Device (0, 0) lies at surface (5, 3); the clip covers surface columns 6-11, rows 0-9.
    SurfaceDc dc(20, 10, kWhite, platform::Rect{6, 0, 12, 10}, 5, 3);
    // Starts and ends outside the clip. The line would cover surface columns 2-14 on row 4, of
    // which 6-11 remain.
    MoveTo(dc.hdc, -3, 1);
    EXPECT_TRUE(LineTo(dc.hdc, 10, 1));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(dc.at(x, 4), x >= 6 && x < 12 ? kBlack : kWhite) << "surface x " << x;
    MoveTo(dc.hdc, 2, 0);
    LineTo(dc.hdc, 2, 3);
    EXPECT_EQ(dc.at(7, 5), kBlack);
    EXPECT_EQ(dc.at(7, 6), kWhite) << "the last point is not drawn";
    // MoveTo returns the position it replaces, x in the low word and y in the high one. LineTo
    // moves the position to its end point although it does not draw it.
    EXPECT_EQ(MoveTo(dc.hdc, 0, 0), DWORD(MAKELONG(2, 3))) << "the position LineTo left";
    // Drawn leftward and upward, lines cover their start and not their end.
    MoveTo(dc.hdc, 5, 6);
    LineTo(dc.hdc, 2, 6);
    // Device x = 5, 4, 3 are drawn, which are surface columns 10, 9, 8. The end at device x = 2,
    // column 7, stays white.
    for (int x = 6; x < 12; ++x) EXPECT_EQ(dc.at(x, 9), x >= 8 && x <= 10 ? kBlack : kWhite) << "surface x " << x;
    MoveTo(dc.hdc, 6, 6);
    LineTo(dc.hdc, 6, 4);
    for (int y = 6; y < 10; ++y) EXPECT_EQ(dc.at(11, y), y >= 8 ? kBlack : kWhite) << "surface y " << y;
    // A polyline needs at least two points, so one point is refused with a valid DC as well as
    // with none.
    const POINT one[1] = {{0, 0}};
    EXPECT_FALSE(Polyline(dc.hdc, one, 1));
    EXPECT_FALSE(Polyline(nullptr, one, 1));
}

TEST_F(DrawTest, StatusBarRectangleInTheMenuColour) {
    SurfaceDc dc(50, 60, direct_pixel({1, 2, 3}));
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    HGDIOBJ old = SelectObject(dc.hdc, brush);
    // Forgets the changes recorded so far, so that the area checked below is the rectangle's own.
    dc.surface->take_dirty();
    EXPECT_TRUE(Rectangle(dc.hdc, 0, 30, 50, 60));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 50; ++x) {
            // The right and bottom bounds are exclusive, so the black border lies on column 49 and
            // row 59. The inside is white, the menu colour here.
            Pixel want = y < 30 ? direct_pixel({1, 2, 3})
                         : (y == 30 || y == 59 || x == 0 || x == 49) ? kBlack
                                                                     : kWhite;
            ASSERT_EQ(dc.at(x, y), want) << x << "," << y;
        }
    platform::Rect dirty;
    for (const platform::Rect& r : dc.surface->take_dirty()) dirty = dirty.unite(r);
    EXPECT_EQ(dirty, (platform::Rect{0, 30, 50, 60})) << "what changed is marked for the next present";
    // SelectObject hands back the brush it replaces, which confirms that the rectangle was filled
    // with it and leaves it free to delete.
    EXPECT_EQ(SelectObject(dc.hdc, old), brush);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(DrawTest, RectangleWithTheNullPenFillsOneShort) {
    SurfaceDc dc(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old_brush = SelectObject(dc.hdc, brush);
    HGDIOBJ old_pen = SelectObject(dc.hdc, GetStockObject(NULL_PEN));
    // The corners are first put in order, giving 2 to 6. With a visible pen columns 2-5 would be
    // covered; with the null pen the fill stops one earlier, at 2-4, and rows behave alike.
    Rectangle(dc.hdc, 6, 6, 2, 2);  // corners in either order
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(dc.at(x, y), x >= 2 && x < 5 && y >= 2 && y < 5 ? direct_pixel({0, 0, 255}) : kWhite);
    SelectObject(dc.hdc, old_pen);
    SelectObject(dc.hdc, old_brush);
    DeleteObject(brush);
}

TEST_F(DrawTest, FillsPatternsAndPixels) {
    SurfaceDc dc(8, 8, slot_pixel(0x11));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    // This mode stays set for the rest of the test, so the fills and single pixels below also show
    // that they store their colour without mixing it in.
    SetROP2(dc.hdc, R2_XORPEN);
    RECT r{1, 1, 3, 4};
    EXPECT_TRUE(FillRect(dc.hdc, &r, brush));
    EXPECT_EQ(dc.at(1, 1), direct_pixel({0, 255, 0})) << "FillRect paints whatever the mix mode";
    // The right edge of a RECT is exclusive, so column 3 is untouched.
    EXPECT_EQ(dc.at(3, 1), slot_pixel(0x11));
    RECT sys{4, 4, 5, 5};
    FillRect(dc.hdc, &sys, HBRUSH(uintptr_t(COLOR_BTNFACE + 1)));
    EXPECT_EQ(dc.at(4, 4), direct_pixel({192, 192, 192})) << "a system colour index plus one";
    EXPECT_FALSE(FillRect(dc.hdc, &r, nullptr));

    const std::vector<Pixel> before = dc.pixels();
    EXPECT_TRUE(PatBlt(dc.hdc, 0, 0, 8, 8, DSTINVERT));
    EXPECT_EQ(dc.at(7, 7), slot_pixel(0xEE));
    // Negative extents reach back from (8, 8) over the same 64 pixels, so this second inversion
    // undoes the first.
    EXPECT_TRUE(PatBlt(dc.hdc, 8, 8, -8, -8, DSTINVERT));
    EXPECT_EQ(dc.pixels(), before);
    EXPECT_FALSE(PatBlt(dc.hdc, 0, 0, 8, 8, 0x12345678));

    EXPECT_EQ(SetPixel(dc.hdc, 2, 6, PALETTEINDEX(1)), RGB(128, 0, 0)) << "default palette entry 1 is dark red";
    EXPECT_EQ(dc.at(2, 6), direct_pixel({128, 0, 0}));
    EXPECT_EQ(GetPixel(dc.hdc, 2, 6), RGB(128, 0, 0));
    SetPixel(dc.hdc, 3, 6, PALETTEINDEX(2));
    EXPECT_EQ(dc.at(3, 6), direct_pixel({0, 128, 0}));
    // Column 8 is just past the 8-pixel surface, and reading there gives CLR_INVALID instead of a
    // colour.
    EXPECT_EQ(GetPixel(dc.hdc, 8, 0), COLORREF(CLR_INVALID));
    DeleteObject(brush);
}

TEST_F(DrawTest, AttributesRefuseBadValues) {
    SurfaceDc dc(1, 1);
    EXPECT_EQ(SetROP2(dc.hdc, R2_XORPEN), R2_COPYPEN);
    // Mix modes run from 1 to 16, so 0 and 17 lie just outside. A refused value returns 0 and
    // leaves the earlier mode in force, as GetROP2 then confirms.
    EXPECT_EQ(SetROP2(dc.hdc, 0), 0);
    EXPECT_EQ(SetROP2(dc.hdc, 17), 0);
    EXPECT_EQ(GetROP2(dc.hdc), R2_XORPEN);
    EXPECT_EQ(SetBkMode(dc.hdc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc.hdc, 3), 0);
    EXPECT_EQ(GetBkMode(dc.hdc), TRANSPARENT);
    // The setters return the value they replace, so this call also fixes the default background as
    // white.
    EXPECT_EQ(SetBkColor(dc.hdc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc.hdc), RGB(1, 2, 3));
    EXPECT_EQ(SetROP2(nullptr, R2_COPYPEN), 0);
    EXPECT_EQ(GetBkColor(nullptr), COLORREF(CLR_INVALID));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(LineTo(nullptr, 0, 0));
}

}  // namespace
