// DCs and objects: defaults, selection, deletion, GetObject, memory DCs,
// device capabilities and system colours.
#include <cstring>

#include "gdi_fixture.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/text.h"

using namespace gdi_test;

namespace {

using ObjectsTest = GdiTest;

// The pen, brush, palette and text colour are read from the record find_dc returns. The palette
// handle is cast because GetStockObject hands back a plain HGDIOBJ.
TEST_F(ObjectsTest, NewDcDefaults) {
    SurfaceDc dc(4, 4);
    EXPECT_EQ(GetBkColor(dc.hdc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc.hdc), OPAQUE);
    EXPECT_EQ(GetROP2(dc.hdc), R2_COPYPEN);
    const platform::DeviceContext* d = platform::find_dc(dc.hdc);
    EXPECT_EQ(d->text_color, RGB(0, 0, 0));
    EXPECT_EQ(HGDIOBJ(d->palette), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(d->pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(d->brush, GetStockObject(WHITE_BRUSH));
}

// An object counts one selection for each DC that holds it, and DeleteObject refuses while the
// count is above zero. The pen goes to 2 with both DCs, to 1 when a takes the stock pen back, and
// to 0 when b does.
TEST_F(ObjectsTest, SelectObjectReturnsWhatItReplacedAndCountsSelections) {
    SurfaceDc a(4, 4), b(4, 4);
    HPEN pen = CreatePen(PS_DOT, 1, PALETTEINDEX(0));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(brush, nullptr);
    // Looks the object up afresh on each call and dereferences the result unchecked, so use it
    // only while the handle is live.
    auto selections = [](HGDIOBJ h) { return platform::find_gdi_object(h)->selections; };

    EXPECT_EQ(SelectObject(a.hdc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(b.hdc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(selections(pen), 2);
    // Selecting the pen over itself must balance out: the count stays at 2. A count that only went
    // up here would keep the pen undeletable for good.
    EXPECT_EQ(SelectObject(a.hdc, pen), pen) << "selecting it again replaces itself";
    EXPECT_EQ(selections(pen), 2);
    EXPECT_EQ(SelectObject(a.hdc, brush), GetStockObject(WHITE_BRUSH)) << "brushes have their own slot";

    // A refused delete must leave the pen whole, as the next line expects to get the same handle
    // back from the DC.
    EXPECT_FALSE(DeleteObject(pen)) << "still selected";
    EXPECT_EQ(SelectObject(a.hdc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_FALSE(DeleteObject(pen)) << "still selected in the other DC";
    EXPECT_EQ(SelectObject(b.hdc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(selections(pen), 0);
    EXPECT_TRUE(DeleteObject(pen));

    EXPECT_EQ(SelectObject(a.hdc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_TRUE(DeleteObject(brush));
}

// Each row spoils one half of the pair, either the object or the DC. The refusal must show in the
// return value, in the DC's pen slot and in the pen's selection count.
TEST_F(ObjectsTest, BadSelectionsChangeNothing) {
    SurfaceDc dc(4, 4);
    HPALETTE pal = MakePalette({{1, 2, 3, 0}});
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBITMAP bmp = CreateCompatibleBitmap(dc.hdc, 2, 2);
    const struct {
        HDC hdc;
        HGDIOBJ object;
    } bad[] = {
        {dc.hdc, nullptr},
        {dc.hdc, HGDIOBJ(uintptr_t(0x12345))},
        {dc.hdc, pal},                        // palettes go through SelectPalette
        {dc.hdc, bmp},                        // bitmaps only into memory DCs
        {nullptr, pen},
        {HDC(uintptr_t(0xDEAD)), pen},
    };
    // Null can only mean failure here, since a successful selection returns the stock object it
    // replaced.
    for (const auto& b : bad) EXPECT_EQ(SelectObject(b.hdc, b.object), nullptr);
    EXPECT_EQ(platform::find_dc(dc.hdc)->pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(platform::find_gdi_object(pen)->selections, 0);
    // These deletes also show that no refused selection was counted, because a selected object
    // could not be deleted.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_TRUE(DeleteObject(bmp));
}

// Covers the handles DeleteObject must turn down: deleted, stale, null, made up, stock and still
// selected. Each refusal returns FALSE and leaves live objects alone.
TEST_F(ObjectsTest, DeleteObjectFailsCleanly) {
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "already deleted";
    HBRUSH reused = CreateSolidBrush(RGB(9, 9, 9));  // may take the same slot
    EXPECT_FALSE(DeleteObject(brush)) << "a stale handle never reaches the new object";
    // TRUE here proves that the stale handle did not delete the new brush, even if both were given
    // the same slot.
    EXPECT_TRUE(DeleteObject(reused));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(HGDIOBJ(uintptr_t(0xFFFFFFFF))));
    for (int stock : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, SYSTEM_FONT, DEFAULT_PALETTE})
        EXPECT_FALSE(DeleteObject(GetStockObject(stock))) << stock;
    // New DCs start out with this pen, so the refused delete must leave it findable.
    EXPECT_NE(platform::find_gdi_object(GetStockObject(BLACK_PEN)), nullptr);

    // A palette still selected into a DC stays, and so does the DC's use of it.
    SurfaceDc dc(4, 4);
    HPALETTE pal = MakePalette({{1, 2, 3, 0}});
    SelectPalette(dc.hdc, pal, FALSE);
    EXPECT_FALSE(DeleteObject(pal));
    // Getting pal back shows that the DC went on holding it after the refused delete. Only now
    // that it is out of the DC can it be deleted.
    EXPECT_EQ(SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE), pal);
    EXPECT_TRUE(DeleteObject(pal));
}

// GetObject picks the record by the kind of handle and returns the number of bytes it wrote, or 0
// when the handle names nothing.
TEST_F(ObjectsTest, GetObjectRecords) {
    HPEN pen = CreatePen(PS_DOT, 1, PALETTEINDEX(0));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), int(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(lp.lopnWidth.x, 1);
    EXPECT_EQ(lp.lopnColor, PALETTEINDEX(0));

    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(brush, sizeof(lb), &lb), int(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));

    HPALETTE pal = MakePalette(std::vector<PALETTEENTRY>(17));
    WORD n = 0;
    // A palette gives no full record, only its entry count in one WORD, hence 2 bytes.
    EXPECT_EQ(GetObject(pal, sizeof(n), &n), 2);
    EXPECT_EQ(n, 17);

    HDC mem = CreateCompatibleDC(nullptr);
    // The bitmap takes its depth from the display, which the fixture sets to 8 bits before each
    // test.
    HBITMAP bmp = CreateCompatibleBitmap(mem, 37, 5);
    BITMAP bm{};
    EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 37);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    // At 8 bits a row of 37 pixels needs 37 bytes, and rounding up to a two-byte word makes it 38.
    // Code that steps through rows must use this figure and not the width.
    EXPECT_EQ(bm.bmWidthBytes, 38) << "rows of whole words";
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(GetObject(bmp, 0, nullptr), int(sizeof(BITMAP))) << "no buffer: the size it needs";
    BYTE two[2] = {0xEE, 0xEE};
    EXPECT_EQ(GetObject(bmp, 2, two), 2) << "a short buffer takes what fits";

    HFONT font = CreateFont(10, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    LOGFONT lf{};
    EXPECT_EQ(GetObject(font, sizeof(lf), &lf), int(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, 10);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    DeleteObject(font);

    EXPECT_EQ(GetObject(nullptr, sizeof(bm), &bm), 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), 0) << "deleted";
    DeleteObject(brush);
    DeleteObject(pal);
    DeleteDC(mem);
    DeleteObject(bmp);
}

// A bitmap is the memory DC's drawing surface, so pixels set through the DC must turn up in the
// bitmap object itself.
TEST_F(ObjectsTest, MemoryDcDrawsIntoTheSelectedBitmap) {
    HDC mem = CreateCompatibleDC(nullptr);
    ASSERT_NE(mem, nullptr);
    // Keep this handle: selecting it back is how the test gets bmp out of the DC so that it can be
    // deleted.
    HBITMAP stock = HBITMAP(platform::find_dc(mem)->bitmap);
    BITMAP bm{};
    GetObject(stock, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);

    HBITMAP bmp = CreateCompatibleBitmap(mem, 8, 8);
    EXPECT_EQ(SelectObject(mem, bmp), stock);
    EXPECT_EQ(SetPixel(mem, 3, 4, RGB(200, 100, 50)), RGB(200, 100, 50));
    // Columns run from 0 to 7, so x = 8 is the first one outside.
    EXPECT_EQ(SetPixel(mem, 8, 0, RGB(1, 1, 1)), CLR_INVALID) << "outside the bitmap";
    // A colour given as RGB is stored as a direct pixel even on the 8-bit display, while
    // PALETTEINDEX colours can be stored as slot numbers.
    EXPECT_EQ(platform::find_gdi<platform::BitmapObject>(bmp)->surface->at(3, 4),
              platform::direct_pixel({200, 100, 50}));

    HDC other = CreateCompatibleDC(mem);
    EXPECT_EQ(SelectObject(other, bmp), nullptr) << "a bitmap lives in one DC at a time";
    EXPECT_FALSE(DeleteObject(bmp)) << "still selected";
    // The return value also shows that the failed selection into the other DC did not take the
    // bitmap away from this one.
    EXPECT_EQ(SelectObject(mem, stock), bmp);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_FALSE(DeleteDC(mem)) << "already deleted";
    EXPECT_TRUE(DeleteObject(bmp));

    SurfaceDc window(2, 2);
    EXPECT_FALSE(DeleteDC(window.hdc)) << "window DCs are released, not deleted";
    EXPECT_EQ(CreateCompatibleDC(HDC(uintptr_t(0xBAD))), nullptr);
}

// The same DC is asked under both depths, so the answers must follow the display's present setting
// and not the one in force when the DC was made.
TEST_F(ObjectsTest, DeviceCapsOfBothDisplays) {
    SurfaceDc dc(2, 2);
    struct Case {
        int bits, index, want;
    };
    const Case cases[] = {
        {8, BITSPIXEL, 8},   {8, SIZEPALETTE, 256}, {8, NUMRESERVED, 20}, {8, HORZRES, 640},
        {8, VERTRES, 480},   {8, LOGPIXELSX, 96},   {8, LOGPIXELSY, 96},  {8, PLANES, 1},
        {24, BITSPIXEL, 24}, {24, SIZEPALETTE, 0},  {24, NUMRESERVED, 0}, {24, HORZRES, 640},
    };
    for (const Case& c : cases) {
        // Reconfiguring for each row makes the rows independent of their order.
        platform::display().configure({640, 480, c.bits});
        EXPECT_EQ(GetDeviceCaps(dc.hdc, c.index), c.want) << c.bits << " bits, index " << c.index;
    }
    platform::display().configure({640, 480, 8});
    EXPECT_TRUE(GetDeviceCaps(dc.hdc, RASTERCAPS) & RC_PALETTE);
    platform::display().configure({640, 480, 24});
    EXPECT_FALSE(GetDeviceCaps(dc.hdc, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

// An index just outside either end gives 0, which is also the value of RGB(0, 0, 0), so a caller
// cannot tell a bad index from black.
TEST_F(ObjectsTest, SystemColours) {
    EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_MENUTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT + 1), 0u);
}

TEST_F(ObjectsTest, PenAndBrushMaking) {
    EXPECT_EQ(CreatePen(99, 1, 0), nullptr);
    EXPECT_EQ(CreatePen(-1, 1, 0), nullptr);
    HPEN pens[] = {CreatePen(PS_SOLID, 1, 0), CreatePen(PS_DOT, 0, 0), CreatePen(PS_NULL, 1, 0)};
    for (HPEN p : pens) EXPECT_NE(p, nullptr);
    // Exactly three more than at SetUp: the two refused styles must not leave a pen behind.
    EXPECT_EQ(platform::live_objects().pens, before_.pens + 3);
    for (HPEN p : pens) EXPECT_TRUE(DeleteObject(p));
}

}  // namespace
