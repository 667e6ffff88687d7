// The X11 host takes its quick conversion of a surface row only for the
// usual 24-bit true-colour visual, whose pixels are the packed ones the
// desktop hosts share: the general conversion gives the same words.
#include <gtest/gtest.h>

#include <array>

#include "platform/host/pixels.h"
#include "platform/host/x11/backing.h"

namespace {

using namespace platform;

TEST(Backing, APackedFormatsPixelsAreTheSharedOnes) {
    const PixelFormat format{0xFF0000, 0xFF00, 0xFF};
    ASSERT_TRUE(format.packed_rgb());
    EXPECT_FALSE((PixelFormat{0xF800, 0x7E0, 0x1F}.packed_rgb()));
    EXPECT_FALSE((PixelFormat{0xFF, 0xFF00, 0xFF0000}.packed_rgb()));

    const std::array<uint32_t, 256> slots{};
    for (int i = 0; i < 11; ++i) {
        Rgb c{uint8_t(i * 40), uint8_t(200 - i), uint8_t(i * 13 + 1)};
        EXPECT_EQ(packed_pixel(direct_pixel(c), slots), uint32_t(format.rgb(c))) << "colour " << i;
    }
}

}  // namespace
