// Logical palettes on the emulated display: realization, animation, the
// default palette, and the true-colour mode.
#include "gdi_fixture.h"

using namespace gdi_test;
using platform::direct_pixel;
using platform::slot_pixel;

namespace {

using PaletteTest = GdiTest;

// Red equals the index, so all 256 colours differ and a wrong slot shows up at once. Entry 3, for
// example, is (3, 252, 86), as 3 ^ 0x55 is 86.
std::vector<PALETTEENTRY> Ramp(BYTE flags) {
    std::vector<PALETTEENTRY> e(256);
    for (int i = 0; i < 256; ++i) e[size_t(i)] = {BYTE(i), BYTE(255 - i), BYTE(i ^ 0x55), flags};
    return e;
}

// Drops the flags, so that comparisons look at the colour alone.
Rgb RgbOf(const PALETTEENTRY& e) { return Rgb{e.peRed, e.peGreen, e.peBlue}; }

// Realizing in the foreground puts entry i in slot i for the whole palette, with no merging of
// equal colours and no slots held back. The return value counts the entries placed: 256 at first,
// then 0 because the palette already owns the slots.
TEST_F(PaletteTest, ForegroundRealizationGivesEveryEntryItsOwnExactSlot) {
    SurfaceDc dc(256, 1);
    std::vector<PALETTEENTRY> entries = Ramp(PC_RESERVED);
    entries[200] = entries[201] = {7, 7, 7, PC_RESERVED};  // equal colours still get slots of their own
    HPALETTE pal = MakePalette(entries);
    EXPECT_EQ(SelectPalette(dc.hdc, pal, FALSE), HPALETTE(GetStockObject(DEFAULT_PALETTE)));
    EXPECT_EQ(RealizePalette(dc.hdc), 256u);
    EXPECT_EQ(RealizePalette(dc.hdc), 0u) << "already in place";
    for (int i = 0; i < 256; ++i) {
        SetPixel(dc.hdc, i, 0, PALETTEINDEX(i));
        // The pixel holds the slot number, not a colour. The colour is looked up only when the
        // pixel is shown, which is what lets animation work.
        ASSERT_EQ(dc.at(i, 0), slot_pixel(uint8_t(i)));
        ASSERT_EQ(dc.shown(i, 0), RgbOf(entries[size_t(i)])) << "entry " << i;
    }
    // The palette has to leave the DC first, since DeleteObject refuses a selected one and
    // TearDown would then find it left over.
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

// Row 0 holds slot pixels of the animated palette and row 1 holds default palette colours. After
// the animation the stored pixels must be the same, row 0 must show the new colours except at
// entry 9, and row 1 must look as before.
TEST_F(PaletteTest, AnimationChangesTheScreenWithoutARedrawAndOnlyReservedEntries) {
    SurfaceDc dc(256, 2);
    std::vector<PALETTEENTRY> entries = Ramp(PC_RESERVED);
    // Without PC_RESERVED this entry must be passed over by AnimatePalette.
    entries[9].peFlags = 0;
    HPALETTE pal = MakePalette(entries);
    SelectPalette(dc.hdc, pal, FALSE);
    RealizePalette(dc.hdc);
    for (int i = 0; i < 256; ++i) SetPixel(dc.hdc, i, 0, PALETTEINDEX(i));
    // Chrome: the system colours, drawn with the default palette.
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    for (int i = 0; i < 20; ++i) SetPixel(dc.hdc, i, 1, PALETTEINDEX(i));
    const std::vector<Pixel> before = dc.pixels();
    std::vector<Rgb> chrome;
    for (int i = 0; i < 20; ++i) chrome.push_back(dc.shown(i, 1));
    // Clears what the SetPixel calls marked, so that has_dirty below reports only what the
    // animation adds.
    dc.surface->take_dirty();
    // With no dirty area to go by, a change of this number is the sign that the screen looks
    // different.
    uint64_t version = platform::display().palette_version();

    std::vector<PALETTEENTRY> next(256, PALETTEENTRY{1, 2, 3, PC_RESERVED});
    // The palette is selected into no DC by now. It still reaches the screen because it went on
    // owning the slots it realized.
    EXPECT_TRUE(AnimatePalette(pal, 0, 256, next.data()));

    EXPECT_EQ(dc.pixels(), before) << "not a pixel is redrawn";
    EXPECT_FALSE(dc.surface->has_dirty());
    EXPECT_NE(platform::display().palette_version(), version) << "the host learns to present again";
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(dc.shown(i, 0), i == 9 ? RgbOf(entries[9]) : (Rgb{1, 2, 3})) << "entry " << i;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(dc.shown(i, 1), chrome[size_t(i)]) << "system colour " << i;
    // Fixed values, since slots 1 and 2 now show (1, 2, 3): default palette pixels must not depend
    // on the slots the other palette took.
    EXPECT_EQ(dc.shown(1, 1), (Rgb{128, 0, 0}));
    EXPECT_EQ(dc.shown(2, 1), (Rgb{0, 128, 0}));

    PALETTEENTRY now[256];
    // The logical palette itself is updated too, again with entry 9 left out.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 256, now), 256u);
    EXPECT_EQ(RgbOf(now[10]), (Rgb{1, 2, 3}));
    EXPECT_EQ(RgbOf(now[9]), RgbOf(entries[9]));
    // The range is cut at the end of the palette: 256 - 250 leaves 6 entries.
    EXPECT_EQ(GetPaletteEntries(pal, 250, 100, now), 6u);
    // With no buffer and a count of zero the call returns the size of the palette.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 256u);
    DeleteObject(pal);
}

// This palette is never selected or realized, so only its own entries can change.
TEST_F(PaletteTest, AnimatingAPartOfThePalette) {
    HPALETTE pal = MakePalette(Ramp(PC_RESERVED));
    PALETTEENTRY two[2] = {{9, 9, 9, 0}, {8, 8, 8, 0}};
    // The first colour lands in entry 255 and the second would be entry 256, so it is dropped and
    // the call still succeeds.
    EXPECT_TRUE(AnimatePalette(pal, 255, 2, two)) << "entries past the end are ignored";
    PALETTEENTRY e[2];
    GetPaletteEntries(pal, 254, 2, e);
    EXPECT_EQ(RgbOf(e[0]), RgbOf(Ramp(0)[254]));
    EXPECT_EQ(RgbOf(e[1]), (Rgb{9, 9, 9}));
    // The new colours came with flags of 0. Taking those over would stop the entry from being
    // animated again.
    EXPECT_EQ(e[1].peFlags, PC_RESERVED) << "the flags stay";
    EXPECT_FALSE(AnimatePalette(pal, 0, 1, nullptr));
    EXPECT_FALSE(AnimatePalette(nullptr, 0, 1, two));
    DeleteObject(pal);
    EXPECT_FALSE(AnimatePalette(pal, 0, 1, two)) << "deleted";
}

TEST_F(PaletteTest, TheDefaultPaletteRealizesNothing) {
    SurfaceDc dc(2, 2);
    // A marker colour: if the default palette wrote any slots, slot 0 would probably lose it.
    platform::display().set_slot(0, Rgb{5, 6, 7});
    EXPECT_EQ(RealizePalette(dc.hdc), 0u);
    EXPECT_EQ(platform::display().slot(0), (Rgb{5, 6, 7}));
    EXPECT_EQ(platform::display().realized_palette(), 0u);
}

// The slots have one owner, the palette last realized in the foreground. Only the owner's
// animation reaches the display, and deleting the owner clears the ownership but not the colours.
TEST_F(PaletteTest, AnotherPaletteTakesTheSlotsOver) {
    SurfaceDc a(1, 1), b(1, 1);
    HPALETTE first = MakePalette(Ramp(PC_RESERVED));
    HPALETTE second = MakePalette(std::vector<PALETTEENTRY>(256, PALETTEENTRY{40, 50, 60, 0}));
    SelectPalette(a.hdc, first, FALSE);
    RealizePalette(a.hdc);
    SelectPalette(b.hdc, second, FALSE);
    RealizePalette(b.hdc);
    EXPECT_EQ(platform::display().slot(100), (Rgb{40, 50, 60}));
    // The first palette still draws slot numbers, which now show the second
    // palette's colours, as hardware would.
    SetPixel(a.hdc, 0, 0, PALETTEINDEX(100));
    EXPECT_EQ(a.at(0, 0), slot_pixel(100));
    PALETTEENTRY e{1, 1, 1, 0};
    // Entry 100 is reserved, so it is the lost ownership, not the flag, that keeps this colour off
    // the screen.
    AnimatePalette(first, 100, 1, &e);
    EXPECT_EQ(platform::display().slot(100), (Rgb{40, 50, 60})) << "animating it leaves the owner's slots alone";

    // Deleting the owner leaves the slots as they are, owned by nobody.
    SelectPalette(b.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_EQ(platform::display().realized_palette(), 0u);
    EXPECT_EQ(platform::display().slot(100), (Rgb{40, 50, 60}));
    SelectPalette(a.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(first);
}

// Passing TRUE to SelectPalette makes the realization a background one: the owner keeps its slots
// and the guest's colours are matched to them.
TEST_F(PaletteTest, BackgroundRealizationTakesNoSlots) {
    SurfaceDc a(1, 1), b(1, 1);
    HPALETTE owner = MakePalette(Ramp(PC_RESERVED));
    SelectPalette(a.hdc, owner, FALSE);
    RealizePalette(a.hdc);
    HPALETTE guest = MakePalette({{101, 153, 0x55 ^ 101, 0}});
    SelectPalette(b.hdc, guest, TRUE);
    EXPECT_EQ(RealizePalette(b.hdc), 0u);
    // The owner is recorded as the low 32 bits of its palette handle, with 0 for nobody.
    EXPECT_EQ(platform::display().realized_palette(), uint32_t(uintptr_t(owner)));
    SetPixel(b.hdc, 0, 0, PALETTEINDEX(0));
    // The guest colour is (101, 153, 48) and slot 101 holds (101, 154, 48), one step of green
    // away. Slot 102 is further off with (102, 153, 51).
    EXPECT_EQ(b.at(0, 0), slot_pixel(101)) << "the nearest slot of the owner's colours";
    SelectPalette(a.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectPalette(b.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(owner);
    DeleteObject(guest);
}

// Without slots a palette index is turned into a colour at the moment of drawing. Animation can
// therefore change only what is drawn afterwards, unlike in the 8-bit mode.
TEST_F(PaletteTest, TrueColourModeRealizesNothingAndDrawsDirect) {
    platform::display().configure({640, 480, 24});
    SurfaceDc dc(2, 1);
    HPALETTE pal = MakePalette(Ramp(PC_RESERVED));
    SelectPalette(dc.hdc, pal, FALSE);
    EXPECT_EQ(RealizePalette(dc.hdc), 0u);
    EXPECT_EQ(platform::display().realized_palette(), 0u);
    SetPixel(dc.hdc, 0, 0, PALETTEINDEX(3));
    EXPECT_EQ(dc.at(0, 0), direct_pixel(RgbOf(Ramp(0)[3])));
    PALETTEENTRY e{9, 8, 7, 0};
    AnimatePalette(pal, 3, 1, &e);
    EXPECT_EQ(dc.at(0, 0), direct_pixel(RgbOf(Ramp(0)[3]))) << "what was drawn stays";
    SetPixel(dc.hdc, 1, 0, PALETTEINDEX(3));
    EXPECT_EQ(dc.at(1, 0), direct_pixel({9, 8, 7})) << "new drawing takes the animated colour";
    SelectPalette(dc.hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(PaletteTest, CreatePaletteRefusesBadRecords) {
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    // Room for 300 entries, so the record that claims 257 is still backed by real memory if its
    // entries are read.
    std::vector<BYTE> block(4 + 4 * 300);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    const struct {
        WORD version, count;
    } bad[] = {{0x300, 0}, {0x300, 257}, {0x200, 16}};
    // The version must be 0x300 and the count from 1 to 256; each row breaks one of these.
    for (const auto& b : bad) {
        lp->palVersion = b.version;
        lp->palNumEntries = b.count;
        EXPECT_EQ(CreatePalette(lp), nullptr) << b.version << " " << b.count;
    }
    lp->palVersion = 0x300;
    lp->palNumEntries = 16;
    // The record is now a good one, so the first refusal comes from the fault alone, and the same
    // record is accepted on the next call.
    platform::InjectFault(platform::Fault::CreatePalette);
    EXPECT_EQ(CreatePalette(lp), nullptr);
    HPALETTE ok = CreatePalette(lp);
    EXPECT_NE(ok, nullptr);
    DeleteObject(ok);
    EXPECT_EQ(SelectPalette(nullptr, ok, FALSE), nullptr);
}

}  // namespace
