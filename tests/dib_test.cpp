// The packed picture: layout, sizes, pixel writes, copies and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/dib.h"
#include "platform/host/headless/headless_host.h"
#include "platform/testing.h"

using platform::Fault;

namespace {

// Keeps a memory block locked for as long as the object lives. If the lock fails, p is null: the
// destructor then unlocks nothing, and header() must not be called.
struct Block {
    explicit Block(HANDLE h) : h(h), p(static_cast<const BYTE*>(GlobalLock(h))) {}
    ~Block() {
        if (p) GlobalUnlock(h);
    }
    const BITMAPINFOHEADER& header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(p); }
    HANDLE h;
    const BYTE* p;
};

class DibTest : public ::testing::Test {
protected:
    // Failures are told in message boxes, which need a screen; with no
    // input scripted, each ends as soon as it is up.
    void SetUp() override {
        platform::set_host(&screen_);
        platform::ClearFaults();
        platform::shown_messages().clear();
        // Blocks are counted before the test makes any, so TearDown can compare once the test's
        // own blocks are freed.
        baseline_ = platform::memory_blocks().live();
    }
    void TearDown() override {
        // Only blocks the test was given are freed here. One that a failing call allocated and
        // lost stays behind and shows up in the count below.
        for (HANDLE h : owned_) GlobalFree(h);
        platform::ClearFaults();
        EXPECT_EQ(platform::memory_blocks().live(), baseline_) << "a block leaked";
        platform::set_host(nullptr);
    }
    // Notes the handle for TearDown to free. A handle from CopyDIB does not pass through here and
    // has to be added to owned_ by the test.
    HANDLE Make(int16_t x, int16_t y) {
        HANDLE h = CreateDIB(x, y);
        if (h) owned_.push_back(h);
        return h;
    }
    void ExpectOneMessage(const char* text) {
        // The ASSERT guards the indexing below; it leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(platform::shown_messages().size(), 1u);
        EXPECT_EQ(platform::shown_messages()[0].text, text);
        EXPECT_EQ(platform::shown_messages()[0].caption, "DEBUG");
        EXPECT_EQ(platform::shown_messages()[0].owner, nullptr);
        EXPECT_EQ(platform::shown_messages()[0].type, UINT(MB_OK));
    }
    platform::HeadlessHost screen_;
    size_t baseline_ = 0;
    std::vector<HANDLE> owned_;
};

TEST_F(DibTest, WorkedSizes) {
    struct Case {
        int16_t x, y;
        LONG stride;
        DWORD image, block;
    };
    // Rows are padded to a multiple of 4 bytes, so 397 becomes 400. The block holds 40 bytes of
    // header, 1024 of colour table and the rows, rounded up to a multiple of 65536: 8 x 8059 needs
    // 1064 + 64472 = 65536 and just fits, while one row more doubles the block.
    const Case cases[] = {
        {392, 316, 392, 123872, 131072}, {397, 100, 400, 40000, 65536}, {8, 8059, 8, 64472, 65536},
        {8, 8060, 8, 64480, 131072},     {1, 1, 4, 4, 65536},           {4, 1, 4, 4, 65536},
        {5, 1, 8, 8, 65536},             {8, 1, 8, 8, 65536},
    };
    for (const Case& c : cases) {
        HANDLE h = Make(c.x, c.y);
        ASSERT_NE(h, nullptr);
        // BytesPerLine is a global that describes the picture made last, so it is read before the
        // next one is made.
        EXPECT_EQ(BytesPerLine, c.stride) << c.x << "x" << c.y;
        EXPECT_EQ(GlobalSize(h), c.block) << c.x << "x" << c.y;
        Block b(h);
        EXPECT_EQ(b.header().biSizeImage, c.image);
    }
}

TEST_F(DibTest, HeaderTableAndPixelsOfANewPicture) {
    HANDLE h = Make(392, 316);
    Block b(h);
    const BITMAPINFOHEADER& bi = b.header();
    EXPECT_EQ(bi.biSize, 40u);
    EXPECT_EQ(bi.biWidth, 392);
    EXPECT_EQ(bi.biHeight, 316);
    EXPECT_EQ(bi.biPlanes, 1);
    EXPECT_EQ(bi.biBitCount, 8);
    EXPECT_EQ(bi.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(bi.biXPelsPerMeter, 0);
    EXPECT_EQ(bi.biYPelsPerMeter, 0);
    EXPECT_EQ(bi.biClrUsed, 256u);
    EXPECT_EQ(bi.biClrImportant, 256u);
    // The range takes in the colour table, the pixels and the rest of the rounded-up block.
    for (DWORD i = 40; i < GlobalSize(h); ++i) ASSERT_EQ(b.p[i], 0) << "byte " << i;
    EXPECT_TRUE(platform::shown_messages().empty());
}

TEST_F(DibTest, SetDIBPixelBounds) {
    HANDLE h = Make(397, 100);
    EXPECT_TRUE(SetDIBPixel(h, 396, 99, 0x1AB)) << "the last pixel of the top row";
    EXPECT_TRUE(SetDIBPixel(h, 0, 0, 5));
    // Column 397 would still lie within the padded row of 400 bytes, but the limit is the
    // picture's width, not its stride.
    const int16_t outside[][2] = {{397, 0}, {0, 100}, {-1, 0}, {0, -1}, {-32768, 5}, {32767, 32767}};
    for (const auto& o : outside) EXPECT_FALSE(SetDIBPixel(h, o[0], o[1], 9)) << o[0] << "," << o[1];

    Block b(h);
    for (DWORD i = 40; i < GlobalSize(h); ++i) {
        // Rows are stored from the bottom up, so y counts straight through memory: the point 396,
        // 99 is at 1064 + 39600 + 396 = 41060. Of the colour 0x1AB only the low byte is kept.
        BYTE want = i == 1064 + 99 * 400 + 396 ? 0xAB : i == 1064 ? 5 : 0;
        ASSERT_EQ(b.p[i], want) << "byte " << i;
    }
    EXPECT_TRUE(platform::shown_messages().empty()) << "a point outside gives no message";
}

TEST_F(DibTest, PixelsBeyondSixtyFourKiBAndPaddingStaysZero) {
    HANDLE h = Make(397, 316);  // stride 400, 126400 bytes of rows
    // The colours run from 1 to 255 and are never 0, so a zero byte afterwards is one that no
    // pixel write touched.
    for (int16_t y = 0; y < 316; ++y)
        for (int16_t x = 0; x < 397; ++x) ASSERT_TRUE(SetDIBPixel(h, x, y, (x + y) % 255 + 1));
    Block b(h);
    // The offset is 1064 + 80000 + 10 = 81074; cut to 16 bits it would be 15538, inside another
    // row. The value expected is 211.
    EXPECT_EQ(b.p[1064 + 200 * 400 + 10], (10 + 200) % 255 + 1) << "offset past 65535 lands unwrapped";
    for (int y = 0; y < 316; ++y)
        for (int x = 397; x < 400; ++x) ASSERT_EQ(b.p[1064 + y * 400 + x], 0) << "padding of row " << y;
    for (DWORD i = 1064 + 316 * 400; i < GlobalSize(h); ++i) ASSERT_EQ(b.p[i], 0);
}

TEST_F(DibTest, SizesBelowOnePixelMakeNoPicture) {
    // Both sides have to be tested by themselves: -1 times -1 is a positive product and would pass
    // a test of the area.
    const int16_t sizes[][2] = {{0, 10}, {10, 0}, {-8, 133}, {8, -133}, {-1, -1}, {-32768, -32768}};
    for (const auto& s : sizes) {
        EXPECT_EQ(Make(s[0], s[1]), nullptr) << s[0] << "x" << s[1];
        EXPECT_EQ(platform::memory_blocks().live(), baseline_);
    }
    EXPECT_TRUE(platform::shown_messages().empty());
}

TEST_F(DibTest, SetDIBPixelRefusesABlockOfAnotherWidth) {
    // The order matters, because the second picture changes the global stride. With 400 instead of
    // 8, the point 7, 8058 would be at offset 3224271 of a block of 65536 bytes.
    HANDLE narrow = Make(8, 8059);  // exactly 65536 bytes
    Make(400, 10);                  // the stride is now 400
    EXPECT_FALSE(SetDIBPixel(narrow, 7, 8058, 1)) << "would land past the block";
}

TEST_F(DibTest, CopyDIBIsByteForByte) {
    EXPECT_EQ(CopyDIB(nullptr), nullptr);
    HANDLE h = Make(392, 316);
    for (int16_t x = 0; x < 392; x += 7) SetDIBPixel(h, x, int16_t(x % 316), x);
    {
        BYTE* p = static_cast<BYTE*>(GlobalLock(h));
        // The rows end at 124936 and the block at 131072, so this byte shows whether the whole
        // block is copied or just the picture.
        p[GlobalSize(h) - 1] = 0x5A;  // the padding is copied too
        p[40] = 0x11;
        GlobalUnlock(h);
    }
    HANDLE copy = CopyDIB(h);
    ASSERT_NE(copy, nullptr);
    owned_.push_back(copy);
    ASSERT_EQ(GlobalSize(copy), GlobalSize(h));
    Block a(h), c(copy);
    EXPECT_EQ(std::memcmp(a.p, c.p, GlobalSize(h)), 0);
}

TEST_F(DibTest, CreateDIBFailures) {
    platform::InjectFault(Fault::GlobalAlloc);
    EXPECT_EQ(Make(392, 316), nullptr);
    ExpectOneMessage("GlobalAlloc Failed.");

    platform::shown_messages().clear();
    // Here the block already exists when the lock fails. Make gets no handle to note, so CreateDIB
    // has to free the block itself or TearDown reports a leak.
    platform::InjectFault(Fault::GlobalLock);
    EXPECT_EQ(Make(392, 316), nullptr);
    ExpectOneMessage("Can't Lock hDib. (createDIB)");

    platform::shown_messages().clear();
    // Failures of the local memory calls give no message, unlike the two global ones above.
    platform::InjectFault(Fault::LocalAlloc);
    size_t before = platform::memory_blocks().live();
    EXPECT_EQ(Make(392, 316), nullptr);
    EXPECT_EQ(platform::memory_blocks().live(), before) << "nothing allocated";
    EXPECT_TRUE(platform::shown_messages().empty());

    platform::InjectFault(Fault::LocalLock);
    EXPECT_EQ(Make(392, 316), nullptr);
    EXPECT_TRUE(platform::shown_messages().empty());
}

TEST_F(DibTest, SetDIBPixelLockFailureSaysSoOncePerCall) {
    HANDLE h = Make(16, 16);
    // Skips no call and fails two. The second point is outside the 16 x 16 picture, where no
    // message is normally given, so its message shows that the lock is tried before the bounds are
    // checked.
    platform::InjectFault(Fault::GlobalLock, 0, 2);
    EXPECT_FALSE(SetDIBPixel(h, 1, 1, 3));
    EXPECT_FALSE(SetDIBPixel(h, 100, 1, 3));
    ASSERT_EQ(platform::shown_messages().size(), 2u);
    for (const auto& m : platform::shown_messages()) {
        EXPECT_EQ(m.text, "Can't Lock hDib. (SetDIBPixel)");
        EXPECT_EQ(m.caption, "DEBUG");
    }
    EXPECT_TRUE(SetDIBPixel(h, 1, 1, 3));
}

TEST_F(DibTest, CopyDIBFailuresLeaveNothingBehind) {
    HANDLE h = Make(16, 16);
    const struct {
        Fault fault;
        // How many calls go through before the fault strikes. With 1 the second lock fails, when
        // one block is already locked and the new one allocated, so both have to be undone.
        int skip;
    } faults[] = {{Fault::GlobalAlloc, 0}, {Fault::GlobalLock, 0}, {Fault::GlobalLock, 1}};
    for (const auto& f : faults) {
        size_t before = platform::memory_blocks().live();
        platform::InjectFault(f.fault, f.skip);
        EXPECT_EQ(CopyDIB(h), nullptr);
        EXPECT_EQ(platform::memory_blocks().live(), before);
        EXPECT_EQ(platform::find_block(h)->locks, 0u) << "the source is left unlocked";
    }
    EXPECT_TRUE(platform::shown_messages().empty()) << "copy failures are silent";
}

}  // namespace
