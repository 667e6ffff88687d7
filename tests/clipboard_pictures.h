// Pictures for the clipboard tests, and checks that an image file other
// programs would paste holds exactly a picture's pixels and colours.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "image/dib.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "tests/png_decode.h"

// A packed picture whose every pixel and colour differ from their
// neighbours': pixel (x, y) is (x * 7 + y * 13) & 255, colour i is
// (i, 255 - i, i * 3) with the reserved byte 1, as the colour schemes set it.
inline HANDLE make_test_picture(int width, int height) {
    HANDLE dib = CreateDIB(int16_t(width), int16_t(height));
    if (!dib) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(dib));
    auto* table = reinterpret_cast<RGBQUAD*>(p + 40);
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i * 3), BYTE(255 - i), BYTE(i), 1};
    GlobalUnlock(dib);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetDIBPixel(dib, int16_t(x), int16_t(y), (x * 7 + y * 13) & 255);
    return dib;
}

// A live logical palette, as the GDI would make it.
inline HPALETTE make_test_palette() {
    auto pal = std::make_unique<platform::PaletteObject>();
    pal->made.assign(256, PALETTEENTRY{1, 2, 3, PC_RESERVED});
    pal->current = pal->made;
    return static_cast<HPALETTE>(platform::add_gdi_object(std::move(pal)));
}

struct PictureBytes {
    std::vector<uint8_t> bytes;
    int32_t width, height;
    uint32_t stride, size_image;
};

inline PictureBytes picture_bytes(HANDLE dib) {
    PictureBytes out{};
    auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
    out.bytes.assign(p, p + GlobalSize(dib));
    GlobalUnlock(dib);
    std::memcpy(&out.width, p + 4, 4);
    std::memcpy(&out.height, p + 8, 4);
    std::memcpy(&out.size_image, p + 20, 4);
    out.stride = (uint32_t(out.width) + 3) / 4 * 4;
    return out;
}

// The PNG is 8-bit indexed, with the picture's table and pixels, top row first.
inline void expect_png_is_picture(const std::vector<uint8_t>& png, const PictureBytes& pic) {
    auto decoded = decode_png(png);
    ASSERT_TRUE(decoded) << "not a PNG libpng can read";
    EXPECT_EQ(decoded->color_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(decoded->bit_depth, 8);
    ASSERT_EQ(decoded->width, uint32_t(pic.width));
    ASSERT_EQ(decoded->height, uint32_t(pic.height));
    ASSERT_EQ(decoded->palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* q = pic.bytes.data() + 40 + 4 * i;
        EXPECT_EQ(decoded->palette[i].red, q[2]) << "colour " << i;
        EXPECT_EQ(decoded->palette[i].green, q[1]) << "colour " << i;
        EXPECT_EQ(decoded->palette[i].blue, q[0]) << "colour " << i;
    }
    for (int32_t y = 0; y < pic.height; ++y) {
        const uint8_t* dib_row = pic.bytes.data() + 1064 + size_t(pic.height - 1 - y) * pic.stride;
        const uint8_t* png_row = decoded->rows.data() + size_t(y) * decoded->width;
        ASSERT_EQ(0, std::memcmp(dib_row, png_row, size_t(pic.width))) << "PNG row " << y;
    }
}

// The BMP is the 14-byte file header and the packed picture up to its last row.
inline void expect_bmp_is_picture(const std::vector<uint8_t>& bmp, const PictureBytes& pic) {
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bmp.data() + at, 4);
        return v;
    };
    ASSERT_EQ(bmp.size(), 14 + 1064 + size_t(pic.size_image));
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(u32(2), bmp.size()) << "bfSize";
    EXPECT_EQ(u32(6), 0u) << "bfReserved";
    EXPECT_EQ(u32(10), 14u + 1064u) << "bfOffBits";
    EXPECT_EQ(0, std::memcmp(bmp.data() + 14, pic.bytes.data(), 1064 + size_t(pic.size_image)));
}
