// Conversions of a packed 8-bit DIB (header, colour table, bottom-up rows)
// into the image files other programs paste: an indexed PNG and a BMP file.
// They are pure functions of the bytes they are given, and they trust none
// of the header's sizes: every one is checked against the bytes at hand.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/dibtypes.h"

namespace platform {

// A checked view of a packed DIB. `colours` has `colour_count` entries;
// row 0 of `pixels` is the picture's bottom row.
struct DibView {
    int32_t width = 0, height = 0;
    uint32_t stride = 0;        // bytes from one row to the next
    uint32_t colour_count = 0;  // entries of the colour table
    const RGBQUAD* colours = nullptr;
    const uint8_t* pixels = nullptr;
    uint32_t header_bytes() const { return 40 + 4 * colour_count; }
    size_t image_bytes() const { return size_t(stride) * size_t(height); }
    const uint8_t* row(int32_t y) const { return pixels + size_t(y) * stride; }
};

// The view of a packed DIB, or nothing unless it has a 40-byte header, one
// plane, 8 bits per pixel, no compression, a positive width and height, a
// colour table of at most 256 entries (0 meaning 256), a biSizeImage of 0 or
// of exactly the rows' bytes, and all of that inside `bytes`.
std::optional<DibView> read_packed_dib(std::span<const uint8_t> bytes);

// An 8-bit indexed PNG of the picture, with the colours of its table (a
// table shorter than 256 is padded with black so every index is valid).
std::optional<std::vector<uint8_t>> dib_to_png(std::span<const uint8_t> packed);

// A whole BMP file: the 14-byte "BM" file header, then the packed DIB up to
// the end of its last row (the block's padding after it is left out).
std::optional<std::vector<uint8_t>> dib_to_bmp(std::span<const uint8_t> packed);

}  // namespace platform
