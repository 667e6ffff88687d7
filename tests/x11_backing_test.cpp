// The X11 host's quick conversion of a surface row for the usual 24-bit
// true-colour visual gives the pixels the general conversion gives, for
// direct colours and palette slots mixed, at every length round the four
// pixels it stores at a time.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/host/x11/backing.h"

namespace {

using namespace platform;

TEST(Backing, APackedRowIsThePixelsOfTheFormat) {
    const PixelFormat format{0xFF0000, 0xFF00, 0xFF};
    ASSERT_TRUE(format.packed_rgb());
    EXPECT_FALSE((PixelFormat{0xF800, 0x7E0, 0x1F}.packed_rgb()));
    EXPECT_FALSE((PixelFormat{0xFF, 0xFF00, 0xFF0000}.packed_rgb()));

    std::array<uint32_t, 256> slots;
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = static_cast<uint32_t>(format.rgb(Rgb{uint8_t(255 - i), uint8_t(i * 7), uint8_t(i ^ 0x5A)}));
    std::vector<Pixel> row;
    for (int i = 0; i < 11; ++i)
        row.push_back(i % 3 ? direct_pixel(Rgb{uint8_t(i * 40), uint8_t(200 - i), uint8_t(i * 13 + 1)})
                            : Pixel(uint8_t(i * 37 + 3)));
    for (int n = 0; n <= int(row.size()); ++n) {
        std::vector<uint32_t> got(row.size() + 1, 0xDEADBEEF);
        convert_packed_row(row.data(), n, slots, got.data());
        for (int x = 0; x < n; ++x) {
            Pixel p = row[size_t(x)];
            uint32_t want = is_direct(p) ? uint32_t(format.rgb(pixel_rgb(p))) : slots[pixel_slot(p)];
            EXPECT_EQ(got[size_t(x)], want) << "pixel " << x << " of " << n;
        }
        EXPECT_EQ(got[size_t(n)], 0xDEADBEEFu) << "written past " << n << " pixels";
    }
}

}  // namespace
