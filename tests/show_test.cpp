// The picture on screen: ShowDIB, ShowLine and GetDIBPalette with every
// colour scheme, on both displays, and colour cycling seen on screen.
#include <cstring>

#include "colour/cycle.h"
#include "colour/rand.h"
#include "colour/schemes.h"
#include "gdi_fixture.h"
#include "image/dib.h"
#include "image/show.h"
#include "platform/host/headless/headless_host.h"

using namespace gdi_test;

namespace {

// Each function rewrites the colour table of the DIB it is given, in place; the name only serves
// failure messages.
const struct {
    const char* name;
    void (*apply)(HANDLE);
} kSchemes[] = {
    {"Default", DefaultPalette}, {"PurpleGreen", PurpleGreenPalette}, {"Rainbow", RainbowPalette},
    {"Grey", GreyPalette},       {"Zebra", ZebraPalette},             {"Random", RandomPalette},
};

class ShowTest : public GdiTest {
protected:
    // Failures are told in message boxes, which need a screen; with no
    // input scripted, each ends as soon as it is up.
    void SetUp() override {
        // The host is in place before the base fixture starts and is taken away after it has
        // finished, so the base never runs without a screen. screen_ is a member and outlives both
        // steps.
        platform::set_host(&screen_);
        GdiTest::SetUp();
    }
    void TearDown() override {
        GdiTest::TearDown();
        platform::set_host(nullptr);
    }
    // A picture whose pixel (x, row) holds (x + row) % 256, rows from the bottom.
    HANDLE MakePicture(int16_t w, int16_t h) {
        HANDLE dib = CreateDIB(w, h);
        // The pattern makes neighbouring columns and rows differ, so a shift or a flip shows up.
        // Pixel (255, 2) holds 257 % 256 = 1.
        for (int16_t y = 0; y < h; ++y)
            for (int16_t x = 0; x < w; ++x) SetDIBPixel(dib, x, y, (x + y) % 256);
        return dib;
    }
    static Rgb TableColour(HANDLE dib, int i) {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
        // The table follows the 40-byte header and stores blue first, hence the offsets 2, 1 and 0
        // for red, green and blue.
        Rgb c{p[40 + 4 * i + 2], p[40 + 4 * i + 1], p[40 + 4 * i]};
        // The colour is already copied, so the block can be unlocked before returning. Every lock
        // needs this partner, since a test below expects a lock count of zero.
        GlobalUnlock(dib);
        return c;
    }
    static void Release(SurfaceDc& dc, HPALETTE pal) {
        // A palette must not be deleted while a context still has it selected, so the stock one
        // takes its place first.
        SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(pal);
    }
    platform::HeadlessHost screen_{640, 480};
};

TEST_F(ShowTest, EverySchemeShowsEveryTableEntryExactlyOnBothDisplays) {
    // A fixed seed, so that RandomPalette gives the same colours on each run and a failure can be
    // repeated.
    VornSrand(99);
    for (int bits : {8, 24}) {
        platform::display().configure({640, 480, bits});
        // At 256 pixels wide, every row holds each table index once.
        HANDLE dib = MakePicture(256, 3);
        for (const auto& s : kSchemes) {
            s.apply(dib);
            SurfaceDc dc(256, 3);
            // Taken anew for each scheme, because a palette is a copy of the table and does not
            // follow later changes.
            HPALETTE pal = GetDIBPalette(dib);
            ASSERT_NE(pal, nullptr);
            SelectPalette(dc.hdc, pal, FALSE);
            RealizePalette(dc.hdc);
            ShowDIB(dc.hdc, dib);
            // Device rows count from the top and DIB rows from the bottom, so device row y shows
            // DIB row 2 - y. Device pixel (255, 0) must have the colour of entry (255 + 2) % 256 =
            // 1.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 256; ++x)
                    ASSERT_EQ(dc.shown(x, y), TableColour(dib, (x + 2 - y) % 256))
                        << s.name << " at " << bits << " bits, pixel " << x << "," << y;
            Release(dc, pal);
        }
        GlobalFree(dib);
    }
}

TEST_F(ShowTest, ShowLinePutsEachRowWhereShowDIBPutsIt) {
    // Rows of 37 bytes are stored in 40. Code that stepped by the width alone would slant the
    // picture.
    HANDLE dib = MakePicture(37, 11);  // a width whose rows are padded
    DefaultPalette(dib);
    HPALETTE pal = GetDIBPalette(dib);
    SurfaceDc whole(37, 11), rows(37, 11);
    for (SurfaceDc* dc : {&whole, &rows}) {
        SelectPalette(dc->hdc, pal, FALSE);
        RealizePalette(dc->hdc);
    }
    ShowDIB(whole.hdc, dib);
    ShowLine(rows.hdc, dib, 0);
    for (int x = 0; x < 37; ++x) EXPECT_EQ(rows.at(x, 10), whole.at(x, 10)) << "row 0 lands on device row 10";
    EXPECT_EQ(rows.at(0, 9), kWhite) << "and nothing else";
    for (int16_t line = 1; line < 11; ++line) ShowLine(rows.hdc, dib, line);
    EXPECT_EQ(rows.pixels(), whole.pixels());
    EXPECT_EQ(whole.at(5, 0), platform::slot_pixel(5 + 10)) << "the top row, row 10, on device row 0";
    // The palette is selected into both contexts, so it has to leave this one as well before
    // Release deletes it.
    SelectPalette(whole.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    Release(rows, pal);
    GlobalFree(dib);
    EXPECT_TRUE(platform::shown_messages().empty());
}

TEST_F(ShowTest, GetDIBPaletteCopiesTheTable) {
    HANDLE dib = MakePicture(4, 4);
    HPALETTE fresh = GetDIBPalette(dib);
    WORD count = 0;
    // For a palette, GetObject gives the number of entries as a WORD, not a structure.
    GetObject(fresh, sizeof(count), &count);
    EXPECT_EQ(count, 256);
    PALETTEENTRY e[256];
    GetPaletteEntries(fresh, 0, 256, e);
    for (const PALETTEENTRY& p : e) ASSERT_EQ(std::memcmp(&p, "\0\0\0\0", 4), 0) << "a new picture: black, flags 0";

    RainbowPalette(dib);
    HPALETTE pal = GetDIBPalette(dib);
    GetPaletteEntries(pal, 0, 256, e);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ((Rgb{e[i].peRed, e[i].peGreen, e[i].peBlue}), TableColour(dib, i)) << i;
        // The flags are 0 on a new picture and PC_RESERVED once a scheme was applied.
        // AnimatePalette changes only entries marked this way, so colour cycling depends on it.
        ASSERT_EQ(e[i].peFlags, PC_RESERVED);
    }
    GreyPalette(dib);
    GetPaletteEntries(pal, 0, 256, e);
    EXPECT_EQ(e[64].peRed, 255) << "a snapshot: later changes to the table do not reach it";
    DeleteObject(fresh);
    DeleteObject(pal);
    GlobalFree(dib);
}

TEST_F(ShowTest, FailuresGiveTheirMessagesAndLeaveNothing) {
    HANDLE dib = MakePicture(4, 4);
    const platform::Fault faults[] = {platform::Fault::LocalAlloc, platform::Fault::LocalLock,
                                      platform::Fault::GlobalLock, platform::Fault::CreatePalette};
    for (platform::Fault f : faults) {
        platform::InjectFault(f);
        EXPECT_EQ(GetDIBPalette(dib), nullptr);
        // Whichever step fails, the picture must be left unlocked; a lock still held would show
        // here.
        EXPECT_EQ(platform::find_block(dib)->locks, 0u);
    }
    EXPECT_TRUE(platform::shown_messages().empty()) << "GetDIBPalette fails silently";

    SurfaceDc dc(4, 4);
    // One injection covers both calls below: the lock fails in ShowDIB and again in ShowLine.
    platform::InjectFault(platform::Fault::GlobalLock, 0, 2);
    ShowDIB(dc.hdc, dib);
    ShowLine(dc.hdc, dib, 2);
    EXPECT_EQ(dc.pixels(), std::vector<Pixel>(16, kWhite)) << "nothing drawn";
    ASSERT_EQ(platform::shown_messages().size(), 2u);
    EXPECT_EQ(platform::shown_messages()[0].text, "Can't Lock DIB memory. (ShowDIB)");
    // This text comes from ShowLine, although it names ShowIt; the test holds the wording exactly.
    EXPECT_EQ(platform::shown_messages()[1].text, "Can't Lock DIB memory. (ShowIt)");
    for (const auto& m : platform::shown_messages()) {
        EXPECT_EQ(m.caption, "DEBUG");
        EXPECT_EQ(m.owner, nullptr);
        EXPECT_EQ(m.type, UINT(MB_OK));
    }
    GlobalFree(dib);
}

// A window's surface with the picture above a status-bar band of chrome:
// cycling changes what the picture shows, with no redraw, and nothing else.
TEST_F(ShowTest, CyclingChangesThePictureOnScreenAndNotTheChrome) {
    HANDLE dib = MakePicture(64, 8);
    DefaultPalette(dib);
    // The upper 8 rows are for the picture and the 30 below for the chrome.
    SurfaceDc window(64, 38);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    HGDIOBJ old = SelectObject(window.hdc, brush);
    Rectangle(window.hdc, 0, 8, 64, 38);
    SelectObject(window.hdc, old);
    DeleteObject(brush);

    HPALETTE pal = GetDIBPalette(dib);
    SelectPalette(window.hdc, pal, FALSE);
    RealizePalette(window.hdc);
    ShowDIB(window.hdc, dib);
    // Pixel values as stored. The chrome is recorded through shown instead, as the colours seen,
    // because cycling could change those without touching a pixel.
    const std::vector<Pixel> drawn = window.pixels();
    std::vector<Rgb> chrome;
    for (int y = 8; y < 38; ++y)
        for (int x = 0; x < 64; ++x) chrome.push_back(window.shown(x, y));

    PALETTEENTRY scratch[256];
    // RotateColors works with this array beside the palette, so it starts out holding the
    // palette's present colours.
    for (int i = 0; i < 256; ++i) {
        Rgb c = TableColour(dib, i);
        scratch[i] = {c.r, c.g, c.b, PC_RESERVED};
    }
    const int n = 40;
    for (int s = 0; s < n; ++s) RotateColors(pal, scratch);

    EXPECT_EQ(window.pixels(), drawn) << "no pixel redrawn";
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) {
            int i = (x + 7 - y) % 256;
            // Entry 0 stays black and the other 255 turn among themselves, one place a step. After
            // 40 steps entry 1 shows what entry 41 had and entry 70, the highest in this picture,
            // what entry 110 had.
            Rgb want = i == 0 ? Rgb{0, 0, 0} : TableColour(dib, 1 + (i - 1 + n) % 255);
            ASSERT_EQ(window.shown(x, y), want) << x << "," << y;
        }
    // Walks the recorded colours in the order they were stored, row by row from device row 8.
    size_t k = 0;
    for (int y = 8; y < 38; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(window.shown(x, y), chrome[k++]) << "chrome at " << x << "," << y;
    Release(window, pal);
    GlobalFree(dib);
}

}  // namespace
