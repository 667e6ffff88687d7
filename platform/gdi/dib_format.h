// Reading the pixels of a device-independent bitmap: its header, its row
// layout and one pixel of a row.
#pragma once

#include <cstdint>

#include "platform/display/pixel.h"
#include "platform/gdi/dibtypes.h"

namespace platform {

struct DibLayout {
    int width = 0;
    int height = 0;          // always positive
    bool top_down = false;   // rows stored top row first
    int bit_count = 0;       // 1, 4, 8 or 24
    size_t stride = 0;       // bytes per row, a multiple of 4
    int colors = 0;          // entries of the colour table
    const void* table = nullptr;  // RGBQUADs, or WORD indices for DIB_PAL_COLORS
};

// False for a missing header, a header shorter than 40 bytes, a size of 0,
// compression, or a depth other than 1, 4, 8 or 24 bits.
bool read_dib_layout(const BITMAPINFO* info, DibLayout& out);

// The colour-table index of pixel x of an indexed row (1, 4 or 8 bits).
inline unsigned dib_index(const uint8_t* row, int x, int bit_count) {
    switch (bit_count) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    default: return row[x];
    }
}

// The colour of pixel x of a 24-bit row, stored blue, green, red.
inline Rgb dib_rgb(const uint8_t* row, int x) {
    const uint8_t* p = row + 3 * size_t(x);
    return Rgb{p[2], p[1], p[0]};
}

}  // namespace platform
