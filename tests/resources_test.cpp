// The program's resources: lookup by name, the artwork files and their
// regeneration, LoadBitmap, LoadIcon, DrawIcon and the host's icon pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "colour/schemes.h"
#include "platform/resources/icons.h"
#include "platform/resources/registry.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/art_data.h"
#include "resources/tools/art.h"

using namespace platform;

namespace {

// An instance handle built straight from its tag with zero for the other parts. The loaders below
// take it to mean the program's own resources, where a null instance does not.
const HINSTANCE kInstance = to_handle<HINSTANCE>(HandleBits::pack(HandleTag::Instance, 0, 0));

// Reads a little-endian value; bytes 40, 0, 0, 0 give 40. There is no range check, so callers must
// first make sure of four bytes at the offset. The top byte is widened before its shift, since
// 0x80 or more shifted by 24 would not fit a signed int.
uint32_t get32(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t get16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A missing resource becomes an empty span, so a test fails on its size check or pointer
// comparison instead of reading through an empty optional.
std::span<const uint8_t> resource(ResourceType type, const char* name) {
    auto r = find_resource(type, name);
    return r ? *r : std::span<const uint8_t>();
}

// ---- Lookup ------------------------------------------------------------

struct Lookup {
    ResourceType type;
    const char* name;
    bool found;
};

TEST(ResourceLookup, NamesMatchWithoutRegardToCase) {
    // Beside changes of case, the table tries a name one letter short and one letter long, so a
    // prefix must not match, and real names under the wrong type, so the type is part of the key.
    const Lookup cases[] = {
        {ResourceType::Bitmap, "Black_Sun", true},     {ResourceType::Bitmap, "BLACK_SUN", true},
        {ResourceType::Bitmap, "black_sun", true},     {ResourceType::Bitmap, "VORN_BITMAP", true},
        {ResourceType::Bitmap, "Vorn_Bitmap", true},   {ResourceType::GroupIcon, "VornIcon", true},
        {ResourceType::GroupIcon, "VORNICON", true},   {ResourceType::Bitmap, "BLACK_SU", false},
        {ResourceType::Bitmap, "BLACK_SUNS", false},   {ResourceType::Bitmap, "VornIcon", false},
        {ResourceType::GroupIcon, "Black_Sun", false}, {ResourceType::Bitmap, "", false},
    };
    for (const Lookup& c : cases) EXPECT_EQ(find_resource(c.type, c.name).has_value(), c.found) << c.name;
    EXPECT_FALSE(find_resource(ResourceType::Bitmap, nullptr));
    // MAKEINTRESOURCE gives a small number dressed as a pointer. The lookup must notice that
    // before reading it as a string.
    EXPECT_FALSE(find_resource(ResourceType::Bitmap, MAKEINTRESOURCE(1)));
}

TEST(ResourceLookup, RegistrationRefusesDuplicatesAndEmptyEntries) {
    // Static because the registry keeps the pointer and does not copy the bytes: the lookup below
    // gives back this very address. Nothing here takes the entry out again, so the data must
    // outlive the test.
    static const uint8_t other[] = {1, 2, 3};
    const ResourceEntry entries[] = {
        {ResourceType::Bitmap, "black_SUN", other, sizeof other},  // the same name in another case
        {ResourceType::Bitmap, "", other, sizeof other},
        {ResourceType::Bitmap, "NO_DATA", nullptr, 0},
        {ResourceType::Menu, "TEST_LOOKUP_MENU", other, sizeof other},
    };
    // The result is false as soon as some entry is refused, yet the good Menu entry in the same
    // batch is still registered. A false result does not mean that nothing was added.
    EXPECT_FALSE(register_resources(entries));
    // The first registration keeps the name; the duplicate does not replace its data.
    EXPECT_EQ(resource(ResourceType::Bitmap, "Black_Sun").data(), art_black_sun_bmp);
    EXPECT_FALSE(find_resource(ResourceType::Bitmap, "NO_DATA"));
    EXPECT_EQ(resource(ResourceType::Menu, "Test_Lookup_Menu").data(), other);
    EXPECT_TRUE(same_resource_name("AboutDlg", "ABOUTDLG"));
    EXPECT_FALSE(same_resource_name("AboutDlg", "ABOUTDL"));
}

// ---- The artwork files ----------------------------------------------------

struct BitmapCase {
    const char* name;
    int width, height;
    // The scheme whose 256 colours the file's colour table must hold.
    SCHEMEPROC scheme;
};
// The widths cover both cases of row padding: 163 needs one extra byte to reach a multiple of
// four, 172 needs none.
const BitmapCase kBitmaps[] = {
    {"BLACK_SUN", 163, 150, DefaultPalette},
    {"VORN_BITMAP", 172, 137, RainbowPalette},
};

TEST(Artwork, BitmapsAre8BitDibsInTheirSchemesColours) {
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.name);
        std::span<const uint8_t> bmp = resource(ResourceType::Bitmap, c.name);
        // The file header (14), the info header (40) and 256 table entries of 4 bytes make 1078
        // bytes before the first pixel. Stopping here when the file is shorter keeps the reads
        // below in range.
        ASSERT_GE(bmp.size(), 14u + 40 + 1024);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(get32(bmp, 2), bmp.size());
        EXPECT_EQ(get32(bmp, 10), 14u + 40 + 1024);
        // From here offsets count from the start of the info header, so they are those of the
        // BITMAPINFOHEADER fields.
        std::span<const uint8_t> h = bmp.subspan(14);
        EXPECT_EQ(get32(h, 0), 40u);
        EXPECT_EQ(int32_t(get32(h, 4)), c.width);
        EXPECT_EQ(int32_t(get32(h, 8)), c.height);  // positive: bottom-up
        EXPECT_EQ(get16(h, 12), 1);
        EXPECT_EQ(get16(h, 14), 8);
        EXPECT_EQ(get32(h, 16), uint32_t(BI_RGB));
        EXPECT_EQ(get32(h, 32), 256u);
        EXPECT_EQ(get32(h, 36), 256u);
        // Rows are padded to a multiple of four bytes: 163 becomes 166 and then 164, while 172
        // becomes 175 and then 172 again. BLACK_SUN thus has 164 * 150 = 24600 pixel bytes and is
        // 25678 bytes long in all.
        uint32_t stride = (uint32_t(c.width) + 3) & ~3u;
        EXPECT_EQ(get32(h, 20), stride * uint32_t(c.height));
        EXPECT_EQ(bmp.size(), 14u + 40 + 1024 + stride * uint32_t(c.height));

        RGBQUAD table[256];
        ASSERT_TRUE(SchemeColours(c.scheme, table));
        for (int i = 0; i < 256; ++i) {
            // Entry i starts 4 * i bytes into the table and is stored blue, green, red, then a
            // zero byte.
            size_t e = 14 + 40 + size_t(i) * 4;
            EXPECT_EQ(bmp[e], table[i].rgbBlue) << i;
            EXPECT_EQ(bmp[e + 1], table[i].rgbGreen) << i;
            EXPECT_EQ(bmp[e + 2], table[i].rgbRed) << i;
            EXPECT_EQ(bmp[e + 3], 0) << i;
        }
    }
}

// The pixel index at (x, y), top row first, of one of the art BMP files.
uint8_t bmp_index(std::span<const uint8_t> bmp, int x, int y) {
    // 18 and 22 are the width and height fields counted from the start of the file, 14 bytes more
    // than within the info header.
    int w = int(get32(bmp, 18)), h = int(get32(bmp, 22));
    // The file keeps its bottom row first, so y is turned over. In the 163 x 150 picture (0, 0)
    // lies 149 * 164 bytes after the pixel start, at 1078 + 24436 = 25514. Neither x nor y is
    // checked.
    return bmp[get32(bmp, 10) + size_t(h - 1 - y) * size_t((w + 3) & ~3) + size_t(x)];
}

TEST(Artwork, BitmapsShowTheSetInBlackOnTheirFields) {
    // These checks compare table indices, not colours; the test above ties each index to its
    // colour. Changing the artwork or the order of a scheme can therefore break them separately.
    std::span<const uint8_t> sun = resource(ResourceType::Bitmap, "BLACK_SUN");
    EXPECT_EQ(bmp_index(sun, 78, 72), 0);  // the small copy in the centre
    EXPECT_GE(bmp_index(sun, 20, 75), 88);  // the blue field
    EXPECT_LE(bmp_index(sun, 20, 75), 101);
    EXPECT_LT(bmp_index(sun, 0, 0), bmp_index(sun, 20, 75));  // blue-green corners

    std::span<const uint8_t> vorn = resource(ResourceType::Bitmap, "VORN_BITMAP");
    EXPECT_EQ(bmp_index(vorn, 120, 68), 0);  // the main cardioid, right
    EXPECT_EQ(bmp_index(vorn, 65, 68), 0);   // the circular bulb
    EXPECT_EQ(bmp_index(vorn, 25, 68), 0);   // on the spike
    EXPECT_EQ(bmp_index(vorn, 2, 2), 22);    // the yellow-green field
}

TEST(Artwork, IconIs32By32In16ColoursFullyOpaque) {
    std::span<const uint8_t> ico = resource(ResourceType::GroupIcon, "VORNICON");
    // The parts are the directory header (6), one entry (16), the info header (40), 16 colours
    // (64), 32 rows of 16 bytes (512) and 32 mask rows of 4 bytes (128): 766 in all. The exact
    // size is settled first because the fixed offsets below depend on it.
    ASSERT_EQ(ico.size(), 6u + 16 + 40 + 64 + 512 + 128);
    EXPECT_EQ(get16(ico, 0), 0);
    EXPECT_EQ(get16(ico, 2), 1);
    EXPECT_EQ(get16(ico, 4), 1);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16);
    EXPECT_EQ(get16(ico, 12), 4);
    // The entry's size field counts the image alone, 744 bytes, without the 22 bytes of directory
    // before it.
    EXPECT_EQ(get32(ico, 14), 40u + 64 + 512 + 128);
    std::span<const uint8_t> img = ico.subspan(get32(ico, 18));
    EXPECT_EQ(get32(img, 4), 32u);
    EXPECT_EQ(get32(img, 8), 64u);  // the colour rows and the mask
    EXPECT_EQ(get16(img, 14), 4);
    EXPECT_EQ(std::memcmp(img.data() + 40, IconColours, 64), 0);
    const uint8_t vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The list above is written red, green, blue but the file stores blue first, so the columns
    // are compared crosswise.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(img[40 + i * 4 + 2], vga[i][0]) << i;
        EXPECT_EQ(img[40 + i * 4 + 1], vga[i][1]) << i;
        EXPECT_EQ(img[40 + i * 4 + 0], vga[i][2]) << i;
    }
    // A clear mask bit means that the pixel is painted, so 128 zero bytes make the whole square
    // opaque.
    std::span<const uint8_t> mask = img.subspan(40 + 64 + 512);
    for (uint8_t b : mask) EXPECT_EQ(b, 0);
}

// The icon's 32 x 32 colour indices, top row first.
std::array<uint8_t, 1024> icon_indices() {
    std::span<const uint8_t> ico = resource(ResourceType::GroupIcon, "VORNICON");
    // Skips the info header and the 16 colours, to reach the bottom row of the picture.
    std::span<const uint8_t> rows = ico.subspan(get32(ico, 18) + 40 + 64);
    std::array<uint8_t, 1024> out{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A byte holds two pixels, the left one in its high half, and rows run from the
            // bottom. Pixel (5, 0) is in byte 31 * 16 + 2 = 498, in the low half because 5 is odd.
            uint8_t b = rows[size_t(31 - y) * 16 + size_t(x / 2)];
            out[size_t(y) * 32 + size_t(x)] = x % 2 ? b & 15 : b >> 4;
        }
    return out;
}

TEST(Artwork, IconIsABlackSetOutlinedInRedOnBlue) {
    const uint8_t kBlack = 0, kRed = 9, kBlue = 12;
    auto px = icon_indices();
    std::set<uint8_t> used(px.begin(), px.end());
    EXPECT_EQ(used, (std::set<uint8_t>{kBlack, kRed, kBlue}));
    // Entries 0, 31, 992 and 1023 are the four corners of the square.
    for (int corner : {0, 31, 31 * 32, 1023}) EXPECT_EQ(px[size_t(corner)], kBlue);
    // Black never touches blue: a red line runs all round the set.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (px[size_t(y) * 32 + size_t(x)] != kBlack) continue;
            // Black has to keep off the edge, which also keeps the eight neighbours read below
            // within the 1024 entries. Diagonal neighbours count too, so the red line may not have
            // gaps at its corners.
            EXPECT_TRUE(x > 0 && x < 31 && y > 0 && y < 31) << x << "," << y;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_NE(px[size_t(y + dy) * 32 + size_t(x + dx)], kBlue) << x << "," << y;
        }
    // The spike points left: the axis row is black far to the left of the bulk.
    int left = 32;
    // Going from right to left, the last black pixel met is the leftmost. With none in the row,
    // left stays 32 and the next check fails.
    for (int x = 31; x >= 0; --x)
        if (px[16 * 32 + size_t(x)] == kBlack) left = x;
    EXPECT_LE(left, 2);
    // The row directly above the axis is already red two pixels in from the tip: the spike does
    // not spread upwards there.
    EXPECT_EQ(px[15 * 32 + size_t(left) + 2], kRed);
    EXPECT_EQ(px[16 * 32 + 24], kBlack);  // the cardioid, right of centre
}

TEST(Artwork, CommittedFilesAreWhatTheGeneratorMakes) {
    struct File {
        const char* what;
        // The bytes generated during this run; kept points to those built into the program.
        ARTBYTES made;
        const unsigned char* kept;
        size_t size;
    };
    const File files[] = {
        {"black_sun.bmp", MakeBlackSun(), art_black_sun_bmp, art_black_sun_bmp_size},
        {"vorn_bitmap.bmp", MakeVornBitmap(), art_vorn_bitmap_bmp, art_vorn_bitmap_bmp_size},
        {"vornicon.ico", MakeVornIcon(), art_vornicon_ico, art_vornicon_ico_size},
    };
    for (const File& f : files) {
        // A different size ends the test here, since memcmp may only read as far as both blocks
        // reach. The comparison is byte for byte, so the generator has to give the same output on
        // every run.
        ASSERT_EQ(f.made.size(), f.size) << f.what;
        EXPECT_EQ(std::memcmp(f.made.data(), f.kept, f.size), 0) << f.what << " differs: run scripts/resources";
    }
}

// ---- LoadBitmap --------------------------------------------------------

class ResourceGdi : public ::testing::Test {
protected:
    void SetUp() override {
        display().configure(DisplayConfig{});
        // Counted after the display is configured, so whatever configuring changes is not taken
        // for a leak of the test.
        before_ = live_objects();
    }
    // Each test has to delete the bitmaps and device contexts it made, or it fails here even when
    // its own checks pass.
    void TearDown() override { EXPECT_EQ(live_objects(), before_); }
    LiveObjects before_{};
};

TEST_F(ResourceGdi, LoadBitmapGivesTheSizeAndTheOwnColours) {
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.name);
        HBITMAP bm = LoadBitmap(kInstance, c.name);
        ASSERT_NE(bm, nullptr);
        BITMAP info{};
        EXPECT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);

        RGBQUAD table[256];
        ASSERT_TRUE(SchemeColours(c.scheme, table));
        std::span<const uint8_t> bmp = resource(ResourceType::Bitmap, c.name);
        // The surface belongs to the bitmap, so this reference must not be used after DeleteObject
        // below.
        const Surface& s = *find_gdi<BitmapObject>(bm)->surface;
        // Both top corners, the centre and a point on the bottom row. The file is bottom-up while
        // both readers count from the top, so a picture loaded upside down would show up wherever
        // the sampled colours differ.
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {c.width / 2, c.height / 2}, {3, c.height - 1}}) {
            const RGBQUAD& q = table[bmp_index(bmp, x, y)];
            // The stored pixel is the colour itself, not a palette slot, so the bitmap keeps its
            // look whichever palette is in use.
            EXPECT_EQ(s.at(x, y), direct_pixel(Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue})) << x << "," << y;
        }
        EXPECT_TRUE(DeleteObject(bm));
    }
}

TEST_F(ResourceGdi, LoadBitmapRefusesWhatItCannotFind) {
    static const uint8_t broken[] = {40, 0, 0, 0, 10, 0, 0, 0};  // a header cut short
    static const ResourceEntry entries[] = {{ResourceType::Bitmap, "TEST_BROKEN_BITMAP", broken, sizeof broken}};
    register_resources(entries);
    EXPECT_EQ(LoadBitmap(kInstance, "NO_SUCH_BITMAP"), nullptr);
    EXPECT_EQ(LoadBitmap(kInstance, "VornIcon"), nullptr);
    // The entry is found, as case does not matter, so the null result comes from refusing the
    // short header and not from the lookup.
    EXPECT_EQ(LoadBitmap(kInstance, "Test_Broken_Bitmap"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "BLACK_SUN"), nullptr);
    EXPECT_EQ(LoadBitmap(kInstance, MAKEINTRESOURCE(1)), nullptr);
}

// The title screen's way of drawing a bitmap resource, into a 400 x 300 surface.
TEST_F(ResourceGdi, BlackSunBlitsAtItsNaturalSize) {
    // The ground colour Rgb{1, 2, 3} marks every pixel that the blit must leave alone.
    auto surface = std::make_shared<Surface>(400, 300, direct_pixel(Rgb{1, 2, 3}));
    HDC hdc = create_dc(DeviceContext::Kind::Window, nullptr, surface, 0, 0, surface->bounds());
    HBITMAP bm = LoadBitmap(kInstance, "Black_Sun");
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    // The 163 x 150 picture covers x from 200 to 362 and y from 20 to 169. The checks below take
    // its first and last pixel, then the nearest ones outside at x = 363 and y = 170.
    EXPECT_TRUE(BitBlt(hdc, 200, 20, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY));
    const Surface& art = *find_gdi<BitmapObject>(bm)->surface;
    EXPECT_EQ(surface->at(200, 20), art.at(0, 0));
    EXPECT_EQ(surface->at(362, 169), art.at(162, 149));
    EXPECT_EQ(surface->at(281, 92), direct_pixel(Rgb{}));  // the black copy in the centre
    EXPECT_EQ(surface->at(363, 20), direct_pixel(Rgb{1, 2, 3}));
    EXPECT_EQ(surface->at(200, 170), direct_pixel(Rgb{1, 2, 3}));
    // The bitmap has to come out of the memory context first: GDI does not delete one that is
    // still selected, and the object count in TearDown would then be off.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    destroy_dc(hdc);
}

// ---- Icons -------------------------------------------------------------

Rgb icon_colour(uint8_t index) {
    // Indexes a table of 16 entries without a check, so the index must come from a 4-bit pixel.
    const RGBQUAD& q = IconColours[index];
    return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
}

TEST(Icons, LoadIconGivesOneHandlePerIcon) {
    HICON a = LoadIcon(kInstance, "VornIcon");
    ASSERT_NE(a, nullptr);
    // Every spelling gives the same handle, so icons are shared between callers and the tests here
    // do not destroy them.
    EXPECT_EQ(LoadIcon(kInstance, "VORNICON"), a);
    EXPECT_EQ(LoadIcon(kInstance, "vornicon"), a);
    HICON app = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app, a);
    EXPECT_EQ(LoadIcon(nullptr, IDI_APPLICATION), app);
    // The instance decides where to look: a null one knows only the system icons, the program's
    // own only its resources. Neither falls back on the other.
    EXPECT_EQ(LoadIcon(nullptr, "VornIcon"), nullptr);
    EXPECT_EQ(LoadIcon(kInstance, "Black_Sun"), nullptr);
    EXPECT_EQ(LoadIcon(kInstance, nullptr), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32599)), nullptr);
}

TEST(Icons, DecodingRefusesMalformedFiles) {
    std::span<const uint8_t> ico = resource(ResourceType::GroupIcon, "VORNICON");
    ASSERT_TRUE(decode_icon(ico));
    // The cuts fall inside the 6-byte header, one byte short of the 22-byte directory, within the
    // image header, and one byte before the end of the mask. Even that last missing byte must be
    // noticed.
    for (size_t cut : {size_t(0), size_t(5), size_t(21), size_t(60), ico.size() - 1})
        EXPECT_FALSE(decode_icon(ico.first(cut))) << cut;
    std::vector<uint8_t> bad(ico.begin(), ico.end());
    // Changes the lowest byte of the offset, from 22 to 255. The image is 744 bytes long and would
    // then end at 999, past the file's 766.
    bad[18] = 0xFF;  // the image's offset beyond the file
    EXPECT_FALSE(decode_icon(bad));
    // Starts again from the good file, so each defect is tried alone.
    bad.assign(ico.begin(), ico.end());
    // This is the depth in the image header; the copy in the directory entry still says 4. The
    // decoder has to look at the image's own field.
    bad[22 + 14] = 3;  // 3 bits a pixel
    EXPECT_FALSE(decode_icon(bad));
}

TEST(Icons, ArgbIsTheIconScaledByNearestNeighbour) {
    HICON icon = LoadIcon(kInstance, "VornIcon");
    auto px = icon_indices();
    // A smaller size, the natural one, one that is not a whole multiple, and a large one.
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        std::vector<uint32_t> argb = icon_argb(icon, size);
        ASSERT_EQ(argb.size(), size_t(size) * size_t(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Whole-number division picks the source pixel. At size 48, x = 1 gives 32 / 48 =
                // 0, x = 2 gives 1 and x = 47 gives 31, so the index never reaches 32. At size 16
                // every second pixel is used.
                Rgb c = icon_colour(px[size_t(y * 32 / size) * 32 + size_t(x * 32 / size)]);
                // Alpha is in the top byte and 0xFF throughout, because this icon has no
                // transparent pixels.
                uint32_t want = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                ASSERT_EQ(argb[size_t(y) * size_t(size) + size_t(x)], want) << x << "," << y;
            }
    }
    EXPECT_TRUE(icon_argb(icon, 0).empty());
    EXPECT_TRUE(icon_argb(nullptr, 32).empty());
    // The system icon is transparent round its window.
    EXPECT_EQ(icon_argb(LoadIcon(nullptr, IDI_APPLICATION), 32)[0] >> 24, 0u);
}

TEST_F(ResourceGdi, DrawIconPutsItsColoursThroughOriginAndClip) {
    // A palette-slot pixel, while the icon is drawn in direct colours, so touched and untouched
    // pixels can be told apart.
    const Pixel ground = slot_pixel(77);
    auto surface = std::make_shared<Surface>(60, 50, ground);
    // Device (0, 0) lies at surface (5, 3); the clip leaves out surface x >= 30.
    HDC hdc = create_dc(DeviceContext::Kind::Window, nullptr, surface, 5, 3, Rect{0, 0, 30, 50});
    HICON icon = LoadIcon(kInstance, "VornIcon");
    EXPECT_TRUE(DrawIcon(hdc, 2, 1, icon));
    auto px = icon_indices();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            // The icon is drawn at device (2, 1), which is surface (7, 4) once the origin (5, 3)
            // is added. It would reach x = 38, but the clip stops it at 29, leaving 23 of its 32
            // columns; all its rows fit.
            int ix = x - 7, iy = y - 4;
            bool inside = ix >= 0 && ix < 32 && iy >= 0 && iy < 32 && x < 30;
            Pixel want = inside ? direct_pixel(icon_colour(px[size_t(iy) * 32 + size_t(ix)])) : ground;
            ASSERT_EQ(surface->at(x, y), want) << x << "," << y;
        }
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, nullptr));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
    destroy_dc(hdc);
    // The handle of a destroyed context is refused just as a null one is.
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, icon));
}

TEST_F(ResourceGdi, DrawIconLeavesTransparentPixels) {
    auto surface = std::make_shared<Surface>(32, 32, slot_pixel(5));
    HDC hdc = create_dc(DeviceContext::Kind::Window, nullptr, surface, 0, 0, surface->bounds());
    EXPECT_TRUE(DrawIcon(hdc, 0, 0, LoadIcon(nullptr, IDI_APPLICATION)));
    // With the origin at (0, 0) surface and icon coordinates agree. The corner is outside the
    // icon's shape and keeps the ground; the next two points are drawn.
    EXPECT_EQ(surface->at(0, 0), slot_pixel(5));
    EXPECT_EQ(surface->at(2, 3), direct_pixel(Rgb{}));  // its frame
    EXPECT_EQ(surface->at(15, 20), direct_pixel(Rgb{255, 255, 255}));
    destroy_dc(hdc);
}

}  // namespace
