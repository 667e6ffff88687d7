// A PNG reader for tests: the image exactly as stored, without conversions,
// so an indexed PNG gives its palette and its indices.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// Decodes a PNG held in memory through libpng. decode_png calls decode, which has libpng fetch its
// input from a Source, a cursor that moves forward over the caller's bytes. An error inside libpng
// jumps back to the setjmp in decode, which frees the read structures and returns false, and
// decode_png turns that into an empty optional. No transformations are requested, so the rows keep
// the stored bit depth and layout.
struct DecodedPng {
    uint32_t width = 0, height = 0;
    int bit_depth = 0, color_type = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> rows;  // top row first, width bytes a row for 8-bit indexed
};

namespace png_decode_detail {
struct Source {
    const uint8_t* p;
    size_t n;
    static void read(png_structp png, png_bytep out, png_size_t count) {
        auto* s = static_cast<Source*>(png_get_io_ptr(png));
        // png_error does not return: it jumps to the setjmp in decode, so the copy never reads
        // past the end.
        if (count > s->n) png_error(png, "truncated");
        std::memcpy(out, s->p, count);
        s->p += count;
        s->n -= count;
    }
};

inline bool decode(const std::vector<uint8_t>& bytes, DecodedPng* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source src{bytes.data(), bytes.size()};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, &Source::read);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->bit_depth = png_get_bit_depth(png, info);
    out->color_type = png_get_color_type(png, info);
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &plte, &count)) out->palette.assign(plte, plte + count);
    size_t row_bytes = png_get_rowbytes(png, info);
    // The row size comes from libpng because it depends on the bit depth and the number of
    // channels, not on the width alone.
    out->rows.resize(row_bytes * out->height);
    for (uint32_t y = 0; y < out->height; ++y) png_read_row(png, out->rows.data() + y * row_bytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
}  // namespace png_decode_detail

inline std::optional<DecodedPng> decode_png(const std::vector<uint8_t>& bytes) {
    DecodedPng out;
    if (!png_decode_detail::decode(bytes, &out)) return std::nullopt;
    return out;
}
