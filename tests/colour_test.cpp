// The six colour schemes, the program's random source and the cycling step.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "colour/cycle.h"
#include "colour/rand.h"
#include "colour/schemes.h"
#include "image/dib.h"
#include "platform/testing.h"

namespace {

// Applies the palette generators to a small DIB and compares the colour table they leave with
// tabulated values, ramp steps or scripted random draws, then turns a logical palette with
// RotateColors and checks both the caller's array and the palette. ColourTest fills the block with
// a known pattern, and Bytes copies it out so that a test can look at it before and after a
// generator runs. Both fixtures count live objects first and compare the count once everything is
// freed. ColourTest also clears injected faults and random scripts when a test ends, so none
// reaches the next.
struct Colour {
    // Ints rather than bytes, so that the difference of two entries can hold a negative step such
    // as -8.
    int r, g, b;
    friend bool operator==(const Colour&, const Colour&) = default;
};

std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Scheme {
    const char* name;
    void (*apply)(HANDLE);
};
const Scheme kSchemes[] = {
    {"Default", DefaultPalette}, {"PurpleGreen", PurpleGreenPalette}, {"Rainbow", RainbowPalette},
    {"Grey", GreyPalette},       {"Zebra", ZebraPalette},             {"Random", RandomPalette},
};

class ColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fault still armed could make CreateDIB fail, so faults are cleared first.
        platform::ClearFaults();
        before_ = platform::live_objects();
        dib_ = CreateDIB(13, 7);
        ASSERT_NE(dib_, nullptr);
        Scribble(0x5A);
    }
    void TearDown() override {
        GlobalFree(dib_);
        platform::ClearFaults();
        VornRandScript(nullptr, 0);
        EXPECT_EQ(platform::live_objects(), before_);
    }
    // Fills the whole block, header excepted, with a byte pattern.
    void Scribble(BYTE seed) {
        BYTE* p = static_cast<BYTE*>(GlobalLock(dib_));
        // Each byte is 7 higher than the one before, modulo 256, so the pattern repeats only after
        // 256 bytes and a write at the wrong place stands out. Two different seeds differ in every
        // byte.
        for (DWORD i = DIB_HEADER_SIZE; i < GlobalSize(dib_); ++i) p[i] = BYTE(seed + i * 7);
        GlobalUnlock(dib_);
    }
    std::vector<BYTE> Bytes() {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib_));
        std::vector<BYTE> out(p, p + GlobalSize(dib_));
        GlobalUnlock(dib_);
        return out;
    }
    RGBQUAD Entry(int i) {
        std::vector<BYTE> b = Bytes();
        RGBQUAD q;
        std::memcpy(&q, b.data() + DIB_HEADER_SIZE + 4 * i, 4);
        return q;
    }
    Colour At(int i) {
        RGBQUAD q = Entry(i);
        return Colour{q.rgbRed, q.rgbGreen, q.rgbBlue};
    }
    HANDLE dib_ = nullptr;
    platform::LiveObjects before_{};
};

TEST_F(ColourTest, EveryEntryReservedEntryZeroBlackRestUntouched) {
    for (const Scheme& s : kSchemes) {
        Scribble(0x33);
        std::vector<BYTE> was = Bytes();
        s.apply(dib_);
        std::vector<BYTE> now = Bytes();
        EXPECT_EQ(std::memcmp(was.data(), now.data(), DIB_HEADER_SIZE), 0) << s.name << ": header";
        EXPECT_TRUE(std::equal(was.begin() + DIB_BITS_OFFSET, was.end(), now.begin() + DIB_BITS_OFFSET))
            << s.name << ": pixel bytes";
        for (int i = 0; i < 256; ++i) ASSERT_EQ(Entry(i).rgbReserved, 1) << s.name << " entry " << i;
        EXPECT_EQ(At(0), (Colour{0, 0, 0})) << s.name;
        EXPECT_EQ(platform::find_block(dib_)->locks, 0u) << s.name << " left the block locked";
    }
}

TEST_F(ColourTest, FixedSchemesDoNotDependOnWhatWasThere) {
    for (const Scheme& s : kSchemes) {
        if (s.apply == RandomPalette) continue;
        Scribble(0x11);
        s.apply(dib_);
        std::vector<BYTE> first = Bytes();
        Scribble(0xC4);
        s.apply(dib_);
        // The second application starts from the scheme's own output, so a generator that built on
        // the old entries would show up too.
        s.apply(dib_);
        std::vector<BYTE> second = Bytes();
        EXPECT_TRUE(std::equal(first.begin() + DIB_HEADER_SIZE, first.begin() + DIB_BITS_OFFSET,
                               second.begin() + DIB_HEADER_SIZE))
            << s.name;
    }
}

// The ends of every ramp and the entries on either side of each break.
TEST_F(ColourTest, RampEndsAndBreaks) {
    struct Case {
        void (*apply)(HANDLE);
        int index;
        Colour want;
    };
    // The wanted values follow from simple steps. Default entry 31 is 8 * 31 = 248 in red and 255
    // - 248 = 7 in blue; PurpleGreen has green i and blue 256 - i, so 127 and 129 at entry 127.
    // The falling Grey ramp fits 256 - 3 * (i - 128): 253 at 129, 67 at 191, and at 128 the value
    // 256, which a byte holds as 0.
    const Case cases[] = {
        {DefaultPalette, 1, {8, 0, 247}},     {DefaultPalette, 31, {248, 0, 7}},
        {DefaultPalette, 32, {255, 0, 0}},    {DefaultPalette, 63, {7, 248, 0}},
        {DefaultPalette, 64, {0, 255, 0}},    {DefaultPalette, 95, {0, 7, 248}},
        {DefaultPalette, 96, {0, 0, 255}},    {DefaultPalette, 127, {248, 248, 7}},
        {DefaultPalette, 128, {255, 255, 0}}, {DefaultPalette, 129, {255, 251, 0}},
        {DefaultPalette, 191, {255, 3, 0}},   {DefaultPalette, 192, {255, 0, 0}},
        {DefaultPalette, 223, {255, 0, 248}}, {DefaultPalette, 224, {255, 0, 255}},
        {DefaultPalette, 255, {7, 0, 255}},

        {PurpleGreenPalette, 1, {254, 1, 255}},   {PurpleGreenPalette, 127, {2, 127, 129}},
        {PurpleGreenPalette, 128, {0, 128, 128}}, {PurpleGreenPalette, 255, {0, 255, 1}},

        {GreyPalette, 1, {56, 56, 56}},       {GreyPalette, 31, {236, 236, 236}},
        {GreyPalette, 32, {255, 255, 255}},   {GreyPalette, 63, {69, 69, 69}},
        {GreyPalette, 64, {50, 50, 50}},      {GreyPalette, 127, {239, 239, 239}},
        {GreyPalette, 128, {0, 0, 0}},        {GreyPalette, 129, {253, 253, 253}},
        {GreyPalette, 191, {67, 67, 67}},     {GreyPalette, 192, {50, 50, 50}},
        {GreyPalette, 255, {239, 239, 239}},

        {RainbowPalette, 1, {255, 16, 0}},    {RainbowPalette, 15, {255, 240, 0}},
        {RainbowPalette, 16, {255, 255, 0}},  {RainbowPalette, 31, {15, 255, 0}},
        {RainbowPalette, 32, {0, 255, 0}},    {RainbowPalette, 47, {0, 15, 240}},
        {RainbowPalette, 48, {0, 0, 255}},    {RainbowPalette, 63, {240, 0, 15}},
        {RainbowPalette, 64, {255, 0, 0}},    {RainbowPalette, 65, {255, 16, 0}},
        {RainbowPalette, 128, {255, 0, 0}},   {RainbowPalette, 192, {255, 0, 0}},

        {ZebraPalette, 1, {255, 255, 255}},   {ZebraPalette, 2, {0, 0, 0}},
        {ZebraPalette, 254, {0, 0, 0}},       {ZebraPalette, 255, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        c.apply(dib_);
        EXPECT_EQ(At(c.index), c.want) << "entry " << c.index;
    }
}

TEST_F(ColourTest, RampsStepEvenlyWithinTheirRanges) {
    // Default: entries 128-191 step by 4 in green, every other ramp by 8.
    DefaultPalette(dib_);
    struct Range {
        int first, last;
        Colour step;
    };
    // The ranges end where the even step breaks. From 255 in red at entry 32, 31 steps of -8 reach
    // 7 at entry 63, while green climbs to 248.
    const Range ranges[] = {{1, 31, {8, 0, -8}},    {32, 63, {-8, 8, 0}},   {64, 95, {0, -8, 8}},
                            {96, 127, {8, 8, -8}},  {128, 191, {0, -4, 0}}, {192, 223, {0, 0, 8}},
                            {224, 255, {-8, 0, 0}}};
    for (const Range& r : ranges)
        for (int i = r.first + 1; i <= r.last; ++i) {
            Colour p = At(i - 1), c = At(i);
            ASSERT_EQ((Colour{c.r - p.r, c.g - p.g, c.b - p.b}), r.step) << "Default entry " << i;
        }
    RainbowPalette(dib_);
    for (int i = 66; i < 256; ++i) {
        // Entries 64, 128 and 192 are red, but entry 0 is black, so they have no counterpart in
        // the first 64.
        if (i % 64 == 0) continue;
        ASSERT_EQ(At(i), At(i % 64)) << "Rainbow entry " << i;
    }
}

TEST_F(ColourTest, ZeroHandleLocksNothing) {
    // An injected fault is used up by the next lock. If a generator locked a null handle it would
    // spend the fault here, and the lock below would succeed.
    platform::InjectFault(platform::Fault::GlobalLock);
    for (const Scheme& s : kSchemes) s.apply(nullptr);
    EXPECT_EQ(GlobalLock(dib_), nullptr) << "the armed lock failure is still waiting: nothing was locked";
}

TEST_F(ColourTest, LockFailureWritesNothing) {
    for (const Scheme& s : kSchemes) {
        std::vector<BYTE> was = Bytes();
        // Armed after the snapshot because Bytes locks the block too; the generator's failed lock
        // uses the fault up, so the next Bytes works again.
        platform::InjectFault(platform::Fault::GlobalLock);
        s.apply(dib_);
        EXPECT_EQ(Bytes(), was) << s.name;
        EXPECT_EQ(platform::find_block(dib_)->locks, 0u);
    }
    EXPECT_TRUE(platform::shown_messages().empty()) << "the generators show no messages";
}

TEST_F(ColourTest, RandomArithmeticWithChosenDraws) {
    // Three channels for each of entries 1 to 255 make 765 draws; one more shows where the
    // generator stopped.
    std::vector<int> draws(766);
    draws[0] = 32767;  // red of entry 1: 256, stored as 0
    draws[1] = 0;      // green of entry 1
    draws[2] = 31999;  // blue of entry 1: 256 * 31999 / 32767 = 249.99..., so 249
    // Spreads the remaining draws over the range: draws[4] is 4 * 4099 = 16396, a green step of
    // 163960 / 32767 = 5. The chosen values for 3 and 5 are set after the loop, which would
    // overwrite them.
    for (size_t i = 3; i < 765; ++i) draws[i] = int((i * 4099) % 32768);
    draws[3] = 32767;   // red step of entry 2: 10
    draws[5] = 29491;   // blue step of entry 2: 10 * 29491 / 32767 = 9.0001..., so 9
    draws[765] = 1234;  // left for the next caller
    VornRandScript(draws.data(), int(draws.size()));
    RandomPalette(dib_);
    EXPECT_EQ(VornRand(), 1234) << "one application draws exactly 765 values";

    EXPECT_EQ(At(1), (Colour{0, 0, 249}));
    EXPECT_EQ(At(2).r, 10);
    EXPECT_EQ(At(2).b, 2) << "249 + 9 wraps to 2";
    // Every later channel is the one before plus floor(10 r / 32767), modulo 256.
    Colour prev = At(1);
    for (int i = 2; i < 256; ++i) {
        const int* r = &draws[size_t(3 * (i - 1))];
        Colour want{(prev.r + 10 * r[0] / 32767) % 256, (prev.g + 10 * r[1] / 32767) % 256,
                    (prev.b + 10 * r[2] / 32767) % 256};
        ASSERT_EQ(At(i), want) << "entry " << i;
        prev = want;
    }
}

TEST_F(ColourTest, RandomWalkWrapsPast255) {
    std::vector<int> draws(765, 0);
    draws[0] = 32640;  // red of entry 1: 256 * 32640 / 32767 = 255.0..., so 255
    draws[1] = 32000;  // green: 250
    draws[3] = 3277;   // red step of entry 2: 1.0001, so 1
    draws[4] = 29491;  // green step: 9
    VornRandScript(draws.data(), int(draws.size()));
    RandomPalette(dib_);
    EXPECT_EQ(At(1), (Colour{255, 250, 0}));
    EXPECT_EQ(At(2), (Colour{0, 3, 0})) << "255 + 1 and 250 + 9 wrap";
}

TEST_F(ColourTest, RandomTwiceGivesDifferentTables) {
    // A fixed seed makes the run repeatable; the second table differs because the generator's
    // sequence simply goes on.
    VornSrand(12345);
    RandomPalette(dib_);
    std::vector<BYTE> first = Bytes();
    RandomPalette(dib_);
    std::vector<BYTE> second = Bytes();
    EXPECT_FALSE(std::equal(first.begin() + DIB_HEADER_SIZE, first.begin() + DIB_BITS_OFFSET,
                            second.begin() + DIB_HEADER_SIZE));
    // Neighbours differ by at most 10 a channel, up to a wrap.
    for (int i = 2; i < 256; ++i) {
        Colour p = At(i - 1), c = At(i);
        // A wrap takes 256 off the step: 250 + 9 is stored as 3, a difference of -247. The largest
        // step, 10, gives -246, the upper limit for a wrapped one.
        for (int d : {c.r - p.r, c.g - p.g, c.b - p.b}) ASSERT_TRUE((d >= 0 && d <= 10) || d <= -246) << i;
    }
}

TEST(VornRand, FifteenBitRangeAndRepeatableSeeds) {
    VornSrand(7);
    std::vector<int> a;
    int lo = 32767, hi = 0;
    // Of 32768 values, the lowest 16 should turn up about 98 times in 200000 draws, and the
    // highest 16 as often, so both limits below leave ample room.
    for (int i = 0; i < 200000; ++i) {
        int r = VornRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, VORN_RAND_MAX);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        if (i < 10) a.push_back(r);
    }
    EXPECT_EQ(VORN_RAND_MAX, 32767);
    EXPECT_LT(lo, 16);
    EXPECT_GT(hi, 32767 - 16);
    VornSrand(7);
    for (int r : a) EXPECT_EQ(VornRand(), r);
    VornSrand(8);
    std::vector<int> b;
    for (int i = 0; i < 10; ++i) b.push_back(VornRand());
    EXPECT_NE(a, b);
}

// The cycling step, seen through palScratch and the palette it animates.
class RotateTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = platform::live_objects();
        for (int i = 0; i < 256; ++i) start_[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i * 3), PC_RESERVED};
        start_[7].peFlags = 0;  // an entry that is not PC_RESERVED keeps its colour in the palette
        // LOGPALETTE declares a single entry, so the room for 256 is added by hand: 4 bytes of
        // version and count, then 4 bytes an entry.
        std::vector<BYTE> block(4 + 256 * 4);
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        std::memcpy(lp->palPalEntry, start_, sizeof(start_));
        pal_ = CreatePalette(lp);
        ASSERT_NE(pal_, nullptr);
        std::memcpy(scratch_, start_, sizeof(start_));
    }
    void TearDown() override {
        EXPECT_TRUE(DeleteObject(pal_));
        EXPECT_EQ(platform::live_objects(), before_);
    }
    PALETTEENTRY start_[256];
    PALETTEENTRY scratch_[256];
    HPALETTE pal_ = nullptr;
    platform::LiveObjects before_{};
};

TEST_F(RotateTest, AfterNStepsEntryIHoldsEntryOnePlusIMinusOnePlusNMod255) {
    for (int n : {1, 2, 100, 254, 255, 256, 600}) {
        // Only the array starts over. The palette keeps the colours of the previous n, so the
        // checks below hold only if a step sets it from the array.
        std::memcpy(scratch_, start_, sizeof(start_));
        for (int s = 0; s < n; ++s) RotateColors(pal_, scratch_);
        EXPECT_EQ(std::memcmp(&scratch_[0], &start_[0], 4), 0) << "entry 0 never moves";
        for (int i = 1; i < 256; ++i) {
            // Colours move down one place a step and entry 1's goes to 255. With n = 2, entry 255
            // holds start 1 + (254 + 2) % 255 = 2, and n = 600 acts like 90.
            const PALETTEENTRY& want = start_[1 + (i - 1 + n) % 255];
            ASSERT_EQ(scratch_[i].peRed, want.peRed) << "n " << n << " entry " << i;
            ASSERT_EQ(scratch_[i].peGreen, want.peGreen);
            ASSERT_EQ(scratch_[i].peBlue, want.peBlue);
            ASSERT_EQ(scratch_[i].peFlags, start_[i].peFlags) << "flags stay in place";
        }
        PALETTEENTRY shown[256];
        ASSERT_EQ(GetPaletteEntries(pal_, 0, 256, shown), 256u);
        for (int i = 0; i < 256; ++i) {
            // In the array entry 7 turns with the rest; the palette ignores the change because the
            // entry lacks PC_RESERVED.
            const PALETTEENTRY& want = i == 7 ? start_[7] : scratch_[i];
            ASSERT_EQ(shown[i].peRed, want.peRed) << "palette entry " << i;
            ASSERT_EQ(shown[i].peBlue, want.peBlue) << "palette entry " << i;
        }
    }
}

TEST_F(RotateTest, A255StepCycleComesBack) {
    for (int s = 0; s < 255; ++s) RotateColors(pal_, scratch_);
    EXPECT_EQ(std::memcmp(scratch_, start_, sizeof(start_)), 0);
}

}  // namespace
