// The clipboard: open and close rules, ownership of what it is given,
// injected faults, the change notice, and the picture as PNG and BMP.
#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard/encode.h"
#include "platform/clipboard/host.h"
#include "tests/clipboard_pictures.h"

using platform::Fault;

namespace {

// Drives the clipboard through its Win32 calls and checks who owns each handle, when a change is
// told and which bytes other programs would get. The fixture starts each test with an empty
// clipboard and no faults, and compares the count of live objects at the end with that at the
// start, so a test must free whatever the clipboard did not accept. The DibEncoders tests use no
// clipboard: they pass packed picture bytes straight to the encoders.
HWND window(int n) { return platform::to_handle<HWND>(uint32_t(0x30000000 + n)); }

// The size counts the terminating NUL, which marks the end of CF_TEXT data. The block is the
// caller's until SetClipboardData accepts it.
HGLOBAL make_text(const char* text) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    return h;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearFaults();
        platform::reset_clipboard();
        platform::set_clipboard_changed_hook([this](uint32_t time) { notices_.push_back(time); });
        // Counted after the reset, so that contents freed by it are not part of the baseline.
        baseline_ = platform::live_objects();
    }
    void TearDown() override {
        platform::ClearFaults();
        // Frees what the clipboard still owns before the count below, so a test may end with data
        // on the clipboard without being reported as leaking.
        platform::reset_clipboard();
        // The hook captures this fixture and must be gone before the fixture is destroyed.
        platform::set_clipboard_changed_hook({});
        platform::set_current_event_time(0);
        EXPECT_EQ(platform::live_objects(), baseline_) << "something leaked";
    }
    // Copy as the program does it: the picture and a palette, in one session.
    void copy(HANDLE dib, HPALETTE pal) {
        // A failed ASSERT leaves only this helper, and the calling test runs on. After success
        // both handles belong to the clipboard and the caller must not free them.
        ASSERT_TRUE(OpenClipboard(window(1)));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_EQ(SetClipboardData(CF_DIB, dib), dib);
        ASSERT_EQ(SetClipboardData(CF_PALETTE, pal), pal);
        ASSERT_TRUE(CloseClipboard());
    }
    platform::LiveObjects baseline_{};
    std::vector<uint32_t> notices_;
};

TEST_F(ClipboardTest, OwnsWhatItIsGivenAndFreesItWhenReplacedOrEmptied) {
    HANDLE dib1 = make_test_picture(10, 10);
    HPALETTE pal1 = make_test_palette();
    copy(dib1, pal1);
    EXPECT_EQ(platform::live_objects().memory_blocks, baseline_.memory_blocks + 1);
    EXPECT_EQ(platform::live_objects().palettes, baseline_.palettes + 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_PALETTE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    // A second Copy frees the first picture and palette.
    HANDLE dib2 = make_test_picture(20, 5);
    HPALETTE pal2 = make_test_palette();
    copy(dib2, pal2);
    // GlobalSize gives 0 for a handle that is no longer a live block, so it tells whether the
    // block was freed without reading its memory.
    EXPECT_EQ(GlobalSize(dib1), 0u) << "the first picture was freed";
    EXPECT_EQ(platform::find_gdi<platform::PaletteObject>(pal1), nullptr) << "the first palette was deleted";
    EXPECT_EQ(platform::live_objects().memory_blocks, baseline_.memory_blocks + 1);
    EXPECT_EQ(platform::live_objects().palettes, baseline_.palettes + 1);

    // Replacing one format in a session without EmptyClipboard frees only it.
    HANDLE dib3 = make_test_picture(3, 3);
    ASSERT_TRUE(OpenClipboard(window(1)));
    EXPECT_EQ(SetClipboardData(CF_DIB, dib3), dib3);
    EXPECT_EQ(GetClipboardData(CF_DIB), dib3);
    EXPECT_EQ(GetClipboardData(CF_PALETTE), pal2);
    EXPECT_EQ(GlobalSize(dib2), 0u);
    // If the same handle were treated as a replacement, the block would be freed while the
    // clipboard still held it; the nonzero size below rules that out.
    EXPECT_EQ(SetClipboardData(CF_DIB, dib3), dib3) << "giving the same block again keeps it";
    EXPECT_NE(GlobalSize(dib3), 0u);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(platform::live_objects(), baseline_) << "emptying freed everything";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(ClipboardTest, OpenAndCloseRules) {
    HANDLE dib = make_test_picture(4, 4);
    // Closed: every call that needs an open clipboard fails cleanly.
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_DIB, dib), nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(window(1)));
    EXPECT_FALSE(OpenClipboard(window(2))) << "another window holds it open";
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(OpenClipboard(window(1))) << "the holder may open it again";
    // Opens are not counted: one close undoes both opens by window 1, which is why the second
    // close fails.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(window(2))) << "free again once closed";
    EXPECT_TRUE(CloseClipboard());
    // The only SetClipboardData call was refused, so the picture never changed owner and the test
    // has to free it.
    GlobalFree(dib);
}

TEST_F(ClipboardTest, RefusedDataStaysTheCallers) {
    HANDLE dib = make_test_picture(4, 4);
    HPALETTE pal = make_test_palette();
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 16);
    ASSERT_TRUE(OpenClipboard(window(1)));
    struct Case {
        UINT format;
        HANDLE data;
        const char* why;
    } cases[] = {
        {CF_DIB, nullptr, "no data (delayed rendering is not provided)"},
        {CF_DIB, pal, "a palette is no memory block"},
        {CF_PALETTE, dib, "a memory block is no palette"},
        {CF_DIB, local, "a local block"},
        {CF_BITMAP, dib, "an unsupported format"},
        {12345, dib, "an unknown format"},
        {CF_DIB, platform::to_handle<HANDLE>(0x1234567), "a forged handle"},
    };
    // The clipboard is open here, so each refusal comes from the format or the handle and not from
    // a closed clipboard.
    for (const Case& c : cases) EXPECT_EQ(SetClipboardData(c.format, c.data), nullptr) << c.why;
    ASSERT_EQ(SetClipboardData(CF_DIB, dib), dib);
    EXPECT_EQ(SetClipboardData(CF_TEXT, dib), nullptr) << "one block under two formats would be freed twice";
    EXPECT_TRUE(CloseClipboard());
    // The refused objects are still the caller's and alive.
    EXPECT_NE(platform::find_gdi<platform::PaletteObject>(pal), nullptr);
    // The palette and the local block were refused every time, so they are released here. The
    // picture was accepted in the end and is left to the reset in TearDown.
    platform::gdi_objects().remove(platform::from_handle(pal));
    LocalFree(local);
}

TEST_F(ClipboardTest, InjectedFaults) {
    HANDLE old_text = make_text("old");
    ASSERT_TRUE(OpenClipboard(window(1)));
    ASSERT_TRUE(SetClipboardData(CF_TEXT, old_text));
    ASSERT_TRUE(CloseClipboard());
    // Putting the old text there was a change with its own notice; dropping it lets the count at
    // the end cover only the sessions with faults.
    notices_.clear();

    // A fault is spent by the call it fails: the next OpenClipboard after this one must succeed
    // with no ClearFaults in between.
    platform::InjectFault(Fault::OpenClipboard);
    EXPECT_FALSE(OpenClipboard(window(1)));
    EXPECT_FALSE(EmptyClipboard()) << "a failed open leaves the clipboard closed";
    EXPECT_FALSE(CloseClipboard());

    // A failed EmptyClipboard keeps the old contents; the copy still goes on.
    platform::InjectFault(Fault::EmptyClipboard);
    HANDLE dib = make_test_picture(4, 4);
    ASSERT_TRUE(OpenClipboard(window(1)));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), old_text);
    EXPECT_EQ(SetClipboardData(CF_DIB, dib), dib);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    // The picture was added although the emptying failed, so the session changed the contents and
    // is told once, at the close.
    EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(ClipboardTest, ChangeNoticeAtCloseWithTheEventTime) {
    platform::set_current_event_time(4242);
    ASSERT_TRUE(OpenClipboard(window(1)));
    EXPECT_TRUE(notices_.empty()) << "nothing is told before the close";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(notices_.empty()) << "a session that changed nothing";

    // This session empties the clipboard and sets two formats, three changes in all, yet must give
    // a single notice.
    copy(make_test_picture(4, 4), make_test_palette());
    ASSERT_EQ(notices_.size(), 1u) << "one notice for the whole Copy";
    EXPECT_EQ(notices_[0], 4242u);
}

TEST_F(ClipboardTest, TakenAwayFreesTheContentsUnlessOpen) {
    copy(make_test_picture(4, 4), make_test_palette());
    ASSERT_TRUE(OpenClipboard(window(1)));
    platform::clipboard_taken_away();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "not while the program has it open";
    ASSERT_TRUE(CloseClipboard());
    platform::clipboard_taken_away();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    // The test kept no handles, so an equal count shows that the palette was freed along with the
    // picture.
    EXPECT_EQ(platform::live_objects(), baseline_);
}

TEST_F(ClipboardTest, HandlesFreedBehindItsBackAreForgotten) {
    HANDLE dib = make_test_picture(4, 4);
    HPALETTE pal = make_test_palette();
    copy(dib, pal);
    // Both objects are destroyed without telling the clipboard, which still holds their handles.
    // It has to notice that they are dead, both in the queries below and when TearDown resets it.
    GlobalFree(dib);
    platform::gdi_objects().remove(platform::from_handle(pal));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(platform::clipboard_targets().empty());
    EXPECT_FALSE(platform::clipboard_bytes("image/png"));
}

TEST_F(ClipboardTest, TargetsOfAPictureAndOfText) {
    copy(make_test_picture(5, 3), make_test_palette());
    // The comparison includes the order, with PNG ahead of the two BMP names. The palette adds no
    // target of its own.
    EXPECT_EQ(platform::clipboard_targets(), (std::vector<std::string>{"image/png", "image/bmp", "image/x-bmp"}));
    EXPECT_EQ(platform::clipboard_bytes("image/bmp"), platform::clipboard_bytes("image/x-bmp"));
    EXPECT_FALSE(platform::clipboard_bytes("UTF8_STRING")) << "no text on the clipboard";
    EXPECT_FALSE(platform::clipboard_bytes("image/jpeg"));

    ASSERT_TRUE(OpenClipboard(window(1)));
    ASSERT_TRUE(EmptyClipboard());
    // The desktop's code page and line ends, as the window system wants them.
    ASSERT_TRUE(SetClipboardData(CF_TEXT, make_text("-2.0\r\n\x80 caf\xe9")));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(platform::clipboard_targets(), (std::vector<std::string>{"UTF8_STRING", "text/plain"}));
    // The CR LF pair becomes a single LF, 0x80 becomes the euro sign U+20AC in three bytes, and
    // 0xE9 becomes C3 A9. The terminating NUL is not part of the bytes handed out.
    std::string expected = "-2.0\n\xe2\x82\xac caf\xc3\xa9";
    EXPECT_EQ(platform::clipboard_bytes("UTF8_STRING"), std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(platform::clipboard_bytes("text/plain"), platform::clipboard_bytes("UTF8_STRING"));
}

// Widths around the row padding, and a picture beyond 64 KiB.
TEST_F(ClipboardTest, PngAndBmpHoldThePicturesPixelsAndColours) {
    // Rows are padded to a multiple of 4 bytes: widths 1, 5 and 397 take 4, 8 and 400, while 8
    // needs no padding. The last picture has 400 * 171 = 68400 bytes of pixels, more than 65536.
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {8, 2}, {397, 171}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        HANDLE dib = make_test_picture(w, h);
        PictureBytes pic = picture_bytes(dib);
        auto png = platform::dib_to_png(pic.bytes);
        ASSERT_TRUE(png);
        expect_png_is_picture(*png, pic);
        auto bmp = platform::dib_to_bmp(pic.bytes);
        ASSERT_TRUE(bmp);
        expect_bmp_is_picture(*bmp, pic);
        GlobalFree(dib);
    }
}

TEST(DibEncoders, MalformedHeadersAreRefused) {
    HANDLE dib = make_test_picture(6, 4);
    PictureBytes good = picture_bytes(dib);
    GlobalFree(dib);
    // Returns a copy of the good picture with one field overwritten, low byte first, so that each
    // case differs from a valid picture in that field alone.
    auto with = [&](size_t at, uint32_t value, int bytes) {
        std::vector<uint8_t> b = good.bytes;
        for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(value >> (8 * i));
        return b;
    };
    // The 6 x 4 picture has rows of 8 bytes, 32 in all, starting at 40 + 256 * 4 = 1064; a
    // biSizeImage of 25 contradicts that. Read as signed, 0xFFFFFFFC is a height of -4, which
    // marks a top-down picture.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {with(0, 12, 4), "a core header"},
        {with(4, 0, 4), "no width"},
        {with(4, 0xFFFFFFFF, 4), "a negative width"},
        {with(8, 0xFFFFFFFC, 4), "a top-down picture"},
        {with(8, 0x7FFFFFFF, 4), "rows far beyond the block"},
        {with(4, 0x7FFFFFFF, 4), "a width far beyond the block"},
        {with(12, 2, 2), "two planes"},
        {with(14, 24, 2), "24 bits per pixel"},
        {with(16, 1, 4), "RLE compression"},
        {with(20, 25, 4), "a biSizeImage that is not the rows' size"},
        {with(32, 257, 4), "more than 256 colours"},
        {std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 39), "shorter than the header"},
        {std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 1064 + 8 * 4 - 1), "the last row cut short"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::read_packed_dib(c.bytes)) << c.why;
        EXPECT_FALSE(platform::dib_to_png(c.bytes)) << c.why;
        EXPECT_FALSE(platform::dib_to_bmp(c.bytes)) << c.why;
    }
    // 1064 + 32 = 1096 bytes, just one more than the refused case whose last row is cut short, so
    // the two pin the limit from both sides.
    std::vector<uint8_t> exact(good.bytes.begin(), good.bytes.begin() + 1064 + 8 * 4);
    EXPECT_TRUE(platform::dib_to_bmp(exact)) << "a block that ends with the last row is whole";
    EXPECT_TRUE(platform::dib_to_png(with(20, 0, 4))) << "biSizeImage 0 means the rows' size";
}

TEST(DibEncoders, AShortColourTableIsPaddedWithBlack) {
    HANDLE dib = make_test_picture(4, 2);
    PictureBytes pic = picture_bytes(dib);
    GlobalFree(dib);
    // 16 colours: the rows follow the table at 40 + 64.
    std::vector<uint8_t> b(pic.bytes.begin(), pic.bytes.begin() + 40 + 64);
    // Sets the low two bytes of biClrUsed, which is stored low byte first at offset 32, to 16.
    b[32] = 16;
    b[33] = 0;
    // Two rows of four pixels, bottom row first, with no padding at this width. Index 200 is
    // outside the 16 colours given, so its colour must come from the padding.
    b.insert(b.end(), {1, 2, 3, 200, 5, 6, 7, 8});
    auto png = platform::dib_to_png(b);
    ASSERT_TRUE(png);
    auto decoded = decode_png(*png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->palette.size(), 256u);
    // Entry 15, the last one given, starts at 40 + 15 * 4, and red is the third byte of an
    // RGBQUAD, hence the + 2.
    EXPECT_EQ(decoded->palette[15].red, pic.bytes[40 + 60 + 2]);
    EXPECT_EQ(decoded->palette[200].red, 0);
    // The rows change places because a PNG starts with the top row. The indices themselves stay as
    // they were, 200 included.
    EXPECT_EQ(decoded->rows, (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 200}));
    auto bmp = platform::dib_to_bmp(b);
    ASSERT_TRUE(bmp);
    // Unlike the PNG, the BMP keeps the short table, so its pixels start at 14 + 40 + 64 = 118, a
    // value that fits in the single byte checked next.
    EXPECT_EQ(bmp->size(), 14u + 40 + 64 + 8);
    EXPECT_EQ((*bmp)[10], 14 + 40 + 64) << "bfOffBits";
}

}  // namespace
