// Screenshots: PNG files hold what the display shows, slots looked up in
// the hardware palette.
#include <png.h>

#include <cstdio>
#include <string>

#include "gdi_fixture.h"
#include "platform/display/png.h"

using namespace gdi_test;

namespace {

// Reads an 8-bit RGB PNG back; an empty result when it is anything else.
std::vector<uint8_t> ReadPng(const std::string& path, int& w, int& h) {
    // The structure must be zeroed and given its version before libpng's simplified reader accepts
    // it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format is set before the buffer is sized because PNG_IMAGE_SIZE depends on it: RGB takes
    // 3 bytes a pixel, so a 3 by 2 image needs 18.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    w = int(image.width);
    h = int(image.height);
    return out;
}

using PngTest = GdiTest;

TEST_F(PngTest, SurfaceIsWrittenAsTheDisplayShowsIt) {
    platform::Surface s(3, 2, kWhite);
    platform::display().set_slot(7, Rgb{10, 20, 30});
    // This pixel stores the slot and not a colour; the file must hold what the palette has there,
    // 10, 20, 30.
    s.set(0, 0, platform::slot_pixel(7));
    s.set(2, 1, platform::direct_pixel({200, 100, 50}));
    const std::string path = ::testing::TempDir() + "vorn_png_test.png";
    ASSERT_TRUE(platform::write_png(path, s));
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = ReadPng(path, w, h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    // The top row comes first. Pixel (2, 1) is number 1 * 3 + 2 = 5, so its bytes begin at 15, the
    // last three.
    const std::vector<uint8_t> want = {10, 20, 30, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 255, 255, 200, 100, 50};
    EXPECT_EQ(rgb, want);
    std::remove(path.c_str());
}

TEST_F(PngTest, FailuresLeaveNoFile) {
    platform::Surface empty;
    const std::string path = ::testing::TempDir() + "vorn_png_empty.png";
    EXPECT_FALSE(platform::write_png(path, empty));
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
    const uint8_t px[3] = {1, 2, 3};
    EXPECT_FALSE(platform::write_png_rgb("/nonexistent-dir/x.png", 1, 1, px));
    EXPECT_FALSE(platform::write_png_rgb(path, 1, 1, nullptr));
    // The same path works with real pixels, so the refusal above was due to the null pointer.
    EXPECT_TRUE(platform::write_png_rgb(path, 1, 1, px));
    std::remove(path.c_str());
}

}  // namespace
