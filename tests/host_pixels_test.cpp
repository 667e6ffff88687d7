// The desktop hosts' quick conversion of a surface row to eight bits a
// channel gives each pixel's colour, for direct colours and palette slots
// mixed, at every length round the four pixels it stores at a time.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/host/pixels.h"

namespace {

using namespace platform;

uint32_t packed(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

TEST(HostPixels, APackedRowIsThePixelsColours) {
    std::array<uint32_t, 256> slots;
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = packed(Rgb{uint8_t(255 - i), uint8_t(i * 7), uint8_t(i ^ 0x5A)});
    std::vector<Pixel> row;
    for (int i = 0; i < 11; ++i)
        row.push_back(i % 3 ? direct_pixel(Rgb{uint8_t(i * 40), uint8_t(200 - i), uint8_t(i * 13 + 1)})
                            : Pixel(uint8_t(i * 37 + 3)));
    for (int n = 0; n <= int(row.size()); ++n) {
        std::vector<uint32_t> got(row.size() + 1, 0xDEADBEEF);
        convert_packed_row(row.data(), n, slots, got.data());
        for (int x = 0; x < n; ++x) {
            Pixel p = row[size_t(x)];
            uint32_t want = is_direct(p) ? packed(pixel_rgb(p)) : slots[pixel_slot(p)];
            EXPECT_EQ(got[size_t(x)], want) << "pixel " << x << " of " << n;
            EXPECT_EQ(packed_pixel(p, slots), want) << "pixel " << x;
        }
        EXPECT_EQ(got[size_t(n)], 0xDEADBEEFu) << "written past " << n << " pixels";
    }
}

}  // namespace
