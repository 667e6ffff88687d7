// DIB transfer, bitmaps made from DIBs, memory DCs and BitBlt.
#include <cstring>

#include "gdi_fixture.h"
#include "platform/gdi/bitmaps.h"

using namespace gdi_test;
using platform::direct_pixel;
using platform::slot_pixel;

namespace {

// A DIB in memory: header, colour table, rows bottom first.
struct Dib {
    // A negative height marks a top-down picture, as a DIB header does: it goes into biHeight with
    // its sign, while the row buffer is sized from its absolute value. Pixels and colour table
    // start out zeroed, so whatever a test leaves unset is index 0 or black.
    Dib(int w, int h, int bits, int colors) : width(w), height(h) {
        // Rows are padded to a multiple of four bytes, as DIB rows must be. A 21-pixel 8-bit row
        // takes (168 + 31) / 32 * 4 = 24 bytes, a 5-pixel 4-bit row 4, a 2-pixel 24-bit row 8.
        stride = size_t((bits * w + 31) / 32 * 4);
        head.resize(40 + 4 * size_t(colors));
        BITMAPINFOHEADER bi{};
        bi.biSize = 40;
        bi.biWidth = w;
        bi.biHeight = h;
        bi.biPlanes = 1;
        bi.biBitCount = WORD(bits);
        bi.biClrUsed = DWORD(colors);
        std::memcpy(head.data(), &bi, 40);
        rows.assign(stride * size_t(h < 0 ? -h : h), 0);
    }
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(head.data()); }
    // The table begins right after the 40-byte header. There is no bounds check, so i must stay
    // below the colour count given to the constructor.
    RGBQUAD& color(int i) { return reinterpret_cast<RGBQUAD*>(head.data() + 40)[i]; }
    // Counts rows in stored order: row 0 is the bottom of the picture when the height is positive
    // and the top when it is negative.
    BYTE* row(int stored) { return rows.data() + size_t(stored) * stride; }
    int width, height;
    size_t stride;
    std::vector<BYTE> head, rows;
};

// An 8-bit picture whose table holds `colours` and whose pixel (x, row)
// is (x + 3 * row) % 256, rows counted from the bottom.
Dib Picture(int w, int h, const std::vector<Rgb>& colours) {
    // The table has 256 entries whatever the picture's size, so `colours` must hold at least 256.
    Dib d(w, h, 8, 256);
    // RGBQUAD stores blue, green, red, the reverse of Rgb, hence the swapped order.
    for (int i = 0; i < 256; ++i) d.color(i) = RGBQUAD{colours[size_t(i)].b, colours[size_t(i)].g, colours[size_t(i)].r, 1};
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) d.row(r)[x] = BYTE((x + 3 * r) % 256);
    return d;
}

// Red equals the index, so no two entries are the same. Green and blue wrap at 256: entry 5 is (5,
// 25, 195) and entry 50 is (50, 250, 150).
std::vector<Rgb> Distinct() {
    std::vector<Rgb> c(256);
    for (int i = 0; i < 256; ++i) c[size_t(i)] = Rgb{uint8_t(i), uint8_t(i * 5), uint8_t(200 - i)};
    return c;
}

// The entries carry PC_RESERVED because AnimatePalette changes entries with that flag. The caller
// owns the palette and has to select it out of each DC before deleting it.
HPALETTE PaletteOf(const std::vector<Rgb>& colours) {
    std::vector<PALETTEENTRY> e(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) e[i] = {colours[i].r, colours[i].g, colours[i].b, PC_RESERVED};
    return MakePalette(e);
}

class BitmapTest : public GdiTest {};

// Draws one picture in three ways, as a whole, row by row from the full buffer, and row by row
// from one-row buffers, and expects identical surfaces.
TEST_F(BitmapTest, WholePictureAndOneRowBandsLandAlike) {
    const int w = 21, h = 9;
    Dib d = Picture(w, h, Distinct());
    HPALETTE pal = PaletteOf(Distinct());
    SurfaceDc whole(w, h), rows(w, h), bands(w, h);
    for (SurfaceDc* dc : {&whole, &rows, &bands}) {
        SelectPalette(dc->hdc, pal, FALSE);
        RealizePalette(dc->hdc);
    }
    EXPECT_EQ(SetDIBitsToDevice(whole.hdc, 0, 0, w, h, 0, 0, 0, h, d.rows.data(), d.info(), DIB_RGB_COLORS), h);
    for (int line = 0; line < h; ++line) {
        // The row form: all rows handed over, one drawn.
        EXPECT_EQ(SetDIBitsToDevice(rows.hdc, 0, h - line - 1, w, 1, 0, line, 0, h, d.rows.data(), d.info(),
                                    DIB_RGB_COLORS),
                  1);
        // The band form: only that row handed over.
        SetDIBitsToDevice(bands.hdc, 0, h - line - 1, w, 1, 0, line, UINT(line), 1, d.row(line), d.info(),
                          DIB_RGB_COLORS);
    }
    // The whole picture is checked against the formula first, so that the two comparisons after it
    // measure against a known result. At y = 0 the source row is 8 and pixel x holds index x + 24.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(whole.at(x, y), slot_pixel(uint8_t((x + 3 * (h - 1 - y)) % 256))) << x << "," << y;
    EXPECT_EQ(rows.pixels(), whole.pixels());
    EXPECT_EQ(bands.pixels(), whole.pixels());
    // The stock palette goes back into all three DCs before the delete, since a palette must not
    // be deleted while a DC still holds it.
    for (SurfaceDc* dc : {&whole, &rows, &bands})
        SelectPalette(dc->hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

// Pixel x of this one-row picture has index x, so the slot found at x tells directly which palette
// entry the table's colour x was matched to.
TEST_F(BitmapTest, ColoursMatchThePaletteAsMadeNotAsAnimated) {
    std::vector<Rgb> pal_colours = Distinct();
    // Entries 30 and 40 now share a colour. The table copies this, so indices 30 and 40 both have
    // two exact matches to choose from.
    pal_colours[40] = pal_colours[30];
    std::vector<Rgb> table = pal_colours;
    table[50] = Rgb{50, 251, 150};  // one off entry 50 (50, 250, 150)
    Dib d = Picture(256, 1, table);
    HPALETTE pal = PaletteOf(pal_colours);
    SurfaceDc dc(256, 1);
    SelectPalette(dc.hdc, pal, FALSE);
    RealizePalette(dc.hdc);
    SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
    EXPECT_EQ(dc.at(40, 0), slot_pixel(30)) << "a repeated colour lands on its first entry";
    EXPECT_EQ(dc.at(50, 0), slot_pixel(50)) << "a colour not in the palette takes the nearest entry";
    const std::vector<Pixel> first = dc.pixels();

    // Mid-cycle: every entry shows another colour, yet the picture drawn
    // again lands on the very same entries and so cycles in step.
    std::vector<PALETTEENTRY> rotated(256);
    // Entry i takes the colour that entry i + 17 was made with, wrapping at 256. Entry 3 therefore
    // shows colour 20, which is what the check on shown(3, 0) below expects.
    for (int i = 0; i < 256; ++i) {
        Rgb c = pal_colours[size_t((i + 17) % 256)];
        rotated[size_t(i)] = {c.r, c.g, c.b, PC_RESERVED};
    }
    AnimatePalette(pal, 0, 256, rotated.data());
    SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
    EXPECT_EQ(dc.pixels(), first);
    EXPECT_EQ(dc.shown(3, 0), pal_colours[20]);

    // A table that changes between two transfers through the same palette
    // (a new colour scheme) is matched afresh.
    d.color(7) = RGBQUAD{pal_colours[9].b, pal_colours[9].g, pal_colours[9].r, 1};
    SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
    // Colour 9 is now shown by entry 248, as (248 + 17) % 256 = 9. Landing on entry 9 proves that
    // the match uses the colours the palette was made with, even after the animation.
    EXPECT_EQ(dc.at(7, 0), slot_pixel(9));
    // The neighbouring index keeps its entry, so changing one table colour does not disturb the
    // others.
    EXPECT_EQ(dc.at(8, 0), slot_pixel(8));
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(BitmapTest, EachNewPaletteDrawsTheTableThroughItsOwnEntries) {
    // As a render does, a new palette for every picture, made from the
    // picture's table: the same colours again, then the same colours in
    // another order, then other colours. Each transfer lands on the entries
    // of the palette it goes through.
    Dib d = Picture(256, 1, Distinct());
    const std::vector<Rgb> distinct = Distinct();
    // In the reversed palette entry i holds colour 255 - i, so colour 5 sits at entry 250.
    std::vector<Rgb> reversed(distinct.rbegin(), distinct.rend());
    std::vector<Rgb> shifted = Distinct();
    // Green moves up by one and wraps at 256. Colour 5, (5, 25, 195), has no exact match any more;
    // its nearest entry is (5, 26, 195), still at index 5.
    for (Rgb& c : shifted) c.g = uint8_t(c.g + 1);
    struct Case {
        const char* what;
        std::vector<Rgb> colours;
        int slot_of_5;  // the entry the table's colour 5 lands on
    };
    const Case cases[] = {
        {"the table's own colours", Distinct(), 5},
        {"the same colours in a new palette", Distinct(), 5},
        {"the same colours in reverse order", reversed, 250},
        {"the table's own colours once more", Distinct(), 5},
    };
    SurfaceDc dc(256, 1);
    for (const Case& c : cases) {
        HPALETTE pal = PaletteOf(c.colours);
        SelectPalette(dc.hdc, pal, FALSE);
        RealizePalette(dc.hdc);
        SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
        // The slot check tells the palettes apart, and the shown colour must be the same in each
        // case. A mapping kept from the palette before would give slot 5 in the reversed case,
        // where 250 is expected.
        EXPECT_EQ(dc.at(5, 0), slot_pixel(uint8_t(c.slot_of_5))) << c.what;
        EXPECT_EQ(dc.shown(5, 0), Distinct()[5]) << c.what;
        SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(pal);
    }
    // Colours not in the palette take their nearest entries.
    HPALETTE pal = PaletteOf(shifted);
    SelectPalette(dc.hdc, pal, FALSE);
    RealizePalette(dc.hdc);
    SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
    EXPECT_EQ(dc.shown(5, 0), shifted[5]);
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(BitmapTest, ARowDrawnAfterThePaletteIsRealizedAgainFollowsItsNewMapping) {
    Dib d = Picture(256, 1, Distinct());
    HPALETTE pal = PaletteOf(Distinct());
    std::vector<Rgb> others(256, Rgb{0, 0, 0});
    // Colour 5 is the one colour the two palettes share, and it sits at entry 200 here. The rest
    // of this palette is black, so slot 200 is the exact match for entry 5 of the first palette.
    others[200] = Distinct()[5];
    HPALETTE thief = PaletteOf(others);
    // The second DC exists just to realize the other palette; nothing is drawn on it.
    SurfaceDc dc(256, 1), other(1, 1);
    SelectPalette(dc.hdc, pal, FALSE);
    RealizePalette(dc.hdc);
    SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
    EXPECT_EQ(dc.at(5, 0), slot_pixel(5));

    // Another palette takes the slots; realized again in the background,
    // the first one maps its entry 5 to the slot that now holds its colour,
    // and the same table drawn again through it lands there.
    SelectPalette(other.hdc, thief, FALSE);
    RealizePalette(other.hdc);
    // TRUE asks for a background realization: the palette maps its entries to colours already in
    // the slots and does not take the slots back. With FALSE it could claim slot 5 again and the
    // changed mapping would not be tested.
    SelectPalette(dc.hdc, pal, TRUE);
    RealizePalette(dc.hdc);
    SetDIBitsToDevice(dc.hdc, 0, 0, 256, 1, 0, 0, 0, 1, d.rows.data(), d.info(), DIB_RGB_COLORS);
    EXPECT_EQ(dc.at(5, 0), slot_pixel(200));
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectPalette(other.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
    DeleteObject(thief);
}

TEST_F(BitmapTest, WithTheDefaultPaletteOrInTrueColourTheTableColoursAreDrawnAsTheyAre) {
    Dib d = Picture(16, 2, Distinct());
    // The 8-bit pass leaves the DC on its default palette, and the 24-bit pass selects an
    // all-black one. Both must give direct pixels in the table's own colours; if the black palette
    // were used, the picture would come out black.
    for (int bits : {8, 24}) {
        platform::display().configure({640, 480, bits});
        HPALETTE pal = PaletteOf(std::vector<Rgb>(256, Rgb{0, 0, 0}));
        SurfaceDc dc(16, 2);
        if (bits == 24) {
            SelectPalette(dc.hdc, pal, FALSE);  // a palette of other colours changes nothing here
            RealizePalette(dc.hdc);
        }
        SetDIBitsToDevice(dc.hdc, 0, 0, 16, 2, 0, 0, 0, 2, d.rows.data(), d.info(), DIB_RGB_COLORS);
        // Stored row 0 is the bottom one, so surface row 1 shows indices x and surface row 0 shows
        // indices x + 3.
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(dc.at(x, 1), direct_pixel(Distinct()[size_t(x)])) << bits << " bits, x " << x;
            EXPECT_EQ(dc.at(x, 0), direct_pixel(Distinct()[size_t(x + 3)]));
        }
        SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(pal);
    }
}

TEST_F(BitmapTest, TransferIsClippedAndOffset) {
    Dib d = Picture(10, 6, Distinct());
    // Device (0, 0) at surface (2, 1), clip to surface columns 3-8 and rows 0-4.
    SurfaceDc dc(12, 8, kWhite, platform::Rect{3, 0, 9, 5}, 2, 1);
    // Empties the record of changed areas, so that the rectangles taken at the end come from the
    // transfer alone.
    dc.surface->take_dirty();
    // Source columns 4-8 and rows 1-3 (from the bottom), to device (-1, 0).
    EXPECT_EQ(SetDIBitsToDevice(dc.hdc, -1, 0, 5, 3, 4, 1, 0, 6, d.rows.data(), d.info(), DIB_RGB_COLORS), 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // Device (-1, 0) is surface (1, 1), so the source rectangle would cover columns 1-5
            // and rows 1-3. The clip leaves columns 3-5.
            int dx = x - 2 + 1, dy = y - 1;  // the offset into the source rectangle
            bool inside = x >= 3 && x < 9 && y < 5 && dx >= 0 && dx < 5 && dy >= 0 && dy < 3;
            // The top row drawn is source row 3, as rows count from the bottom. Surface (3, 1) has
            // dx = 2 and dy = 0, which gives index 4 + 2 + 3 * 3 = 15.
            Pixel want = inside ? direct_pixel(Distinct()[size_t((4 + dx + 3 * (3 - dy)) % 256)]) : kWhite;
            ASSERT_EQ(dc.at(x, y), want) << x << "," << y;
        }
    platform::Rect dirty;
    for (const platform::Rect& r : dc.surface->take_dirty()) dirty = dirty.unite(r);
    // The changed area is the clipped one, with exclusive right and bottom edges: columns 3-5 and
    // rows 1-3.
    EXPECT_EQ(dirty, (platform::Rect{3, 1, 6, 4}));
}

TEST_F(BitmapTest, BadTransfersDrawNothing) {
    SurfaceDc dc(4, 4);
    Dib d = Picture(4, 4, Distinct());
    // Holds the geometry fixed at a valid 4 x 4 transfer, so each call through it fails because of
    // the bits, header or colour use passed in.
    auto call = [&](const void* bits, const BITMAPINFO* info, UINT use) {
        return SetDIBitsToDevice(dc.hdc, 0, 0, 4, 4, 0, 0, 0, 4, bits, info, use);
    };
    EXPECT_EQ(call(nullptr, d.info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(call(d.rows.data(), nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(call(d.rows.data(), d.info(), 7), 0);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 4, 4, 0, 0, 0, 4, d.rows.data(), d.info(), DIB_RGB_COLORS), 0);
    Dib odd = Picture(4, 4, Distinct());
    odd.info()->bmiHeader.biBitCount = 16;
    EXPECT_EQ(call(odd.rows.data(), odd.info(), DIB_RGB_COLORS), 0);
    Dib packed = Picture(4, 4, Distinct());
    packed.info()->bmiHeader.biCompression = 1;
    EXPECT_EQ(call(packed.rows.data(), packed.info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(dc.hdc, 0, 0, 4, 1, 0, 5, 0, 4, d.rows.data(), d.info(), DIB_RGB_COLORS), 0)
        << "a source row beyond the picture";
    // Checked once after all the refusals: a zero result must also mean that no pixel was touched.
    EXPECT_EQ(dc.pixels(), std::vector<Pixel>(16, kWhite));
}

TEST_F(BitmapTest, BitmapsFromDibsKeepTheirOwnColoursAndNeverAnimate) {
    // A 4-bit DIB, 5 x 2, stored bottom-up.
    Dib d(5, 2, 4, 16);
    // The three channels grow at different rates, so swapped red and blue would show. Index 1 is
    // red 4, green 8, blue 16.
    for (int i = 0; i < 16; ++i) d.color(i) = RGBQUAD{BYTE(i * 16), BYTE(i * 8), BYTE(i * 4), 0};
    // Two pixels share a byte, the left one in the high half: 0x01 0x23 0x40 reads 0, 1, 2, 3, 4,
    // and the last half byte is padding. The bottom row reads 15 down to 11.
    const BYTE top[] = {0x01, 0x23, 0x40}, bottom[] = {0xFE, 0xDC, 0xB0};
    std::memcpy(d.row(1), top, 3);
    std::memcpy(d.row(0), bottom, 3);
    HBITMAP bmp = platform::create_bitmap_from_dib(d.info(), d.rows.data());
    ASSERT_NE(bmp, nullptr);
    BITMAP bm{};
    GetObject(bmp, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 4);

    // Drawn into a window whose palette is realized and then animated.
    HPALETTE pal = PaletteOf(Distinct());
    SurfaceDc window(8, 4, slot_pixel(9));
    SelectPalette(window.hdc, pal, FALSE);
    RealizePalette(window.hdc);
    HDC mem = CreateCompatibleDC(window.hdc);
    HGDIOBJ old = SelectObject(mem, bmp);
    EXPECT_TRUE(BitBlt(window.hdc, 2, 1, 5, 2, mem, 0, 0, SRCCOPY));
    auto colour = [](int i) { return Rgb{uint8_t(i * 4), uint8_t(i * 8), uint8_t(i * 16)}; };
    const int want[2][5] = {{0, 1, 2, 3, 4}, {15, 14, 13, 12, 11}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(window.at(2 + x, 1 + y), direct_pixel(colour(want[y][x])));
    // The pixel just left of the target keeps its palette slot, so the copy stays within its
    // rectangle.
    EXPECT_EQ(window.at(1, 1), slot_pixel(9));
    // Turns the whole palette black. A copied pixel stored as a slot would now show black, while a
    // direct pixel keeps index 1's colour, (4, 8, 16).
    std::vector<PALETTEENTRY> black(256, PALETTEENTRY{0, 0, 0, 0});
    AnimatePalette(pal, 0, 256, black.data());
    EXPECT_EQ(window.shown(3, 1), colour(1)) << "animation never touches a bitmap's colours";

    // The bitmap is selected out and its DC deleted before the bitmap itself goes, as GDI does not
    // delete a bitmap that a DC still holds.
    SelectObject(mem, old);
    DeleteDC(mem);
    SelectPalette(window.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
    DeleteObject(bmp);
}

TEST_F(BitmapTest, BitmapsFromDibsOfEveryDepth) {
    Dib mono(10, 1, 1, 2);
    mono.color(1) = RGBQUAD{255, 255, 255, 0};
    // The highest bit is the leftmost pixel: 0xA0 sets pixels 0 and 2, and 0x40 in the second byte
    // sets pixel 8 + 1 = 9.
    mono.row(0)[0] = 0xA0;
    mono.row(0)[1] = 0x40;  // pixel 9
    Dib rgb(2, -2, 24, 0);  // top-down
    // Each row has six bytes of pixels and two of padding, filling the stride of 8. Bytes run
    // blue, green, red, so 1, 2, 3 becomes the colour {3, 2, 1}.
    const BYTE rows[2][8] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    std::memcpy(rgb.row(0), rows[0], 8);
    std::memcpy(rgb.row(1), rows[1], 8);
    HBITMAP a = platform::create_bitmap_from_dib(mono.info(), mono.rows.data());
    HBITMAP b = platform::create_bitmap_from_dib(rgb.info(), rgb.rows.data());
    // The surfaces are read directly, without a DC. They belong to the bitmap objects, so both
    // bitmaps stay alive until the checks are done.
    const platform::Surface& sa = *platform::find_gdi<platform::BitmapObject>(a)->surface;
    const platform::Surface& sb = *platform::find_gdi<platform::BitmapObject>(b)->surface;
    for (int x = 0; x < 10; ++x) EXPECT_EQ(sa.at(x, 0), x == 0 || x == 2 || x == 9 ? kWhite : kBlack) << x;
    EXPECT_EQ(sb.at(0, 0), direct_pixel({3, 2, 1}));
    EXPECT_EQ(sb.at(1, 1), direct_pixel({12, 11, 10}));
    DeleteObject(a);
    DeleteObject(b);

    Dib bad(2, 2, 8, 256);
    // A header claiming 12 bytes instead of the 40 of a BITMAPINFOHEADER must be refused, even
    // though the rest of the picture is well formed.
    bad.info()->bmiHeader.biSize = 12;
    EXPECT_EQ(platform::create_bitmap_from_dib(bad.info(), bad.rows.data()), nullptr);
    EXPECT_EQ(platform::create_bitmap_from_dib(nullptr, bad.rows.data()), nullptr);
    EXPECT_EQ(platform::create_bitmap_from_dib(mono.info(), nullptr), nullptr);
}

TEST_F(BitmapTest, BitBltOperations) {
    SurfaceDc dc(6, 6, slot_pixel(0x0F));
    for (int x = 0; x < 6; ++x) dc.surface->set(x, 0, slot_pixel(uint8_t(x)));
    // Overlapping copy on one surface: row 0 shifted right by 2.
    EXPECT_TRUE(BitBlt(dc.hdc, 2, 0, 6, 1, dc.hdc, 0, 0, SRCCOPY));
    // The copy must act as if the source were read before anything is written. Copying in place
    // from left to right would give 0, 1, 0, 1, 0, 1. Two of the six columns fall off the right
    // edge.
    const Pixel shifted[6] = {slot_pixel(0), slot_pixel(1), slot_pixel(0), slot_pixel(1), slot_pixel(2), slot_pixel(3)};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dc.at(x, 0), shifted[x]) << x;

    SurfaceDc src(2, 2, slot_pixel(0xF0));
    // XOR on slots works on their indices: 0x0F ^ 0xF0 = 0xFF. The second call below applies the
    // same source again and brings 0x0F back.
    EXPECT_TRUE(BitBlt(dc.hdc, 1, 1, 2, 2, src.hdc, 0, 0, SRCINVERT));
    EXPECT_EQ(dc.at(1, 1), slot_pixel(0xFF));
    EXPECT_TRUE(BitBlt(dc.hdc, 1, 1, 4, 4, src.hdc, 0, 0, SRCINVERT)) << "only the source's own pixels";
    EXPECT_EQ(dc.at(1, 1), slot_pixel(0x0F));
    // The source is 2 x 2, so a 4 x 4 request reaches (1, 1) to (2, 2) and leaves (4, 4) alone.
    EXPECT_EQ(dc.at(4, 4), slot_pixel(0x0F));

    EXPECT_TRUE(BitBlt(dc.hdc, 0, 5, 6, 1, nullptr, 0, 0, WHITENESS)) << "needs no source";
    EXPECT_EQ(dc.at(3, 5), kWhite);
    // Two refusals: a raster operation the call does not know, and a copy that needs a source but
    // gets none.
    EXPECT_FALSE(BitBlt(dc.hdc, 0, 0, 1, 1, src.hdc, 0, 0, 0x00123456));
    EXPECT_FALSE(BitBlt(dc.hdc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST_F(BitmapTest, CompatibleBitmapsAreBlackAndSized) {
    SurfaceDc dc(1, 1);
    EXPECT_EQ(CreateCompatibleBitmap(dc.hdc, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc.hdc, 5, -1), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
    HBITMAP b = CreateCompatibleBitmap(dc.hdc, 3, 2);
    const platform::Surface& s = *platform::find_gdi<platform::BitmapObject>(b)->surface;
    EXPECT_EQ(s.width(), 3);
    // The far corner of the 3 x 2 bitmap is read, which checks the size and the black fill
    // together.
    EXPECT_EQ(s.at(2, 1), kBlack);
    DeleteObject(b);
}

}  // namespace
