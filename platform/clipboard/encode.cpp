// The packed DIB checked, and written out as PNG (through libpng) and BMP.
#include "platform/clipboard/encode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// libpng reports errors by longjmp; this frame holds nothing that needs a
// destructor, so jumping out of it is safe.
struct PngSink {
    std::vector<uint8_t>* out;
    static void write(png_structp png, png_bytep data, png_size_t n) {
        auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
        sink->out->insert(sink->out->end(), data, data + n);
    }
    static void flush(png_structp) {}
};

bool encode_png(const DibView& dib, const png_color* palette, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngSink sink{out};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, &PngSink::write, &PngSink::flush);
    png_set_IHDR(png, info, png_uint_32(dib.width), png_uint_32(dib.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    // The DIB stores its bottom row first; a PNG starts at the top.
    for (int32_t y = dib.height - 1; y >= 0; --y) png_write_row(png, dib.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<DibView> read_packed_dib(std::span<const uint8_t> bytes) {
    if (bytes.size() < 40) return std::nullopt;
    const uint8_t* h = bytes.data();
    int32_t width = int32_t(u32(h + 4)), height = int32_t(u32(h + 8));
    uint32_t size_image = u32(h + 20), used = u32(h + 32);
    if (u32(h) != 40 || u16(h + 12) != 1 || u16(h + 14) != 8 || u32(h + 16) != BI_RGB) return std::nullopt;
    if (width <= 0 || height <= 0 || used > 256) return std::nullopt;

    DibView view;
    view.width = width;
    view.height = height;
    view.colour_count = used ? used : 256;
    uint64_t stride = (uint64_t(width) + 3) / 4 * 4;
    uint64_t image = stride * uint64_t(height);
    if (size_image != 0 && size_image != image) return std::nullopt;
    if (view.header_bytes() + image > bytes.size()) return std::nullopt;
    view.stride = uint32_t(stride);
    view.colours = reinterpret_cast<const RGBQUAD*>(h + 40);
    view.pixels = h + view.header_bytes();
    return view;
}

std::optional<std::vector<uint8_t>> dib_to_png(std::span<const uint8_t> packed) {
    std::optional<DibView> dib = read_packed_dib(packed);
    if (!dib) return std::nullopt;
    png_color palette[256] = {};
    for (uint32_t i = 0; i < dib->colour_count; ++i)
        palette[i] = png_color{dib->colours[i].rgbRed, dib->colours[i].rgbGreen, dib->colours[i].rgbBlue};
    std::vector<uint8_t> out;
    out.reserve(dib->image_bytes() / 4 + 2048);
    if (!encode_png(*dib, palette, &out)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> dib_to_bmp(std::span<const uint8_t> packed) {
    std::optional<DibView> dib = read_packed_dib(packed);
    if (!dib) return std::nullopt;
    const uint32_t file_header = 14;
    size_t dib_bytes = dib->header_bytes() + dib->image_bytes();
    if (dib_bytes > UINT32_MAX - file_header) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(file_header + dib_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, uint32_t(file_header + dib_bytes));  // bfSize
    put32(out, 0);                                  // bfReserved1, bfReserved2
    put32(out, file_header + dib->header_bytes());  // bfOffBits
    out.insert(out.end(), packed.begin(), packed.begin() + std::ptrdiff_t(dib_bytes));
    return out;
}

}  // namespace platform
