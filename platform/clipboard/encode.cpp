// The packed DIB checked, and written out as PNG (through libpng) and BMP.
#include "platform/clipboard/encode.h"

#include <cstring>

#include "platform/display/png.h"

namespace platform {

namespace {

// Assembles little-endian fields byte by byte, so neither the alignment of p nor the host's byte
// order matters. Each byte is widened before its shift, which keeps a high top byte out of a
// signed int's sign bit.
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

}  // namespace

std::optional<DibView> read_packed_dib(std::span<const uint8_t> bytes) {
    // The fixed header must be present before any field is read from it.
    if (bytes.size() < 40) return std::nullopt;
    const uint8_t* h = bytes.data();
    int32_t width = int32_t(u32(h + 4)), height = int32_t(u32(h + 8));
    uint32_t size_image = u32(h + 20), used = u32(h + 32);
    if (u32(h) != 40 || u16(h + 12) != 1 || u16(h + 14) != 8 || u32(h + 16) != BI_RGB) return std::nullopt;
    // Sizes are read as signed, so a top-down DIB, which has a negative height, is refused here
    // too.
    if (width <= 0 || height <= 0 || used > 256) return std::nullopt;

    DibView view;
    view.width = width;
    view.height = height;
    view.colour_count = used ? used : 256;
    // In 64 bits the product cannot overflow: the stride is at most 2^31 and the height below
    // 2^31. A width of 5 gives a stride of 8.
    uint64_t stride = (uint64_t(width) + 3) / 4 * 4;
    uint64_t image = stride * uint64_t(height);
    if (size_image != 0 && size_image != image) return std::nullopt;
    // Surplus bytes are accepted, since CreateDIB rounds its blocks up beyond the last row.
    if (view.header_bytes() + image > bytes.size()) return std::nullopt;
    view.stride = uint32_t(stride);
    // The view points into the caller's bytes and owns nothing, so it is valid only as long as
    // they are.
    view.colours = reinterpret_cast<const RGBQUAD*>(h + 40);
    view.pixels = h + view.header_bytes();
    return view;
}

std::optional<std::vector<uint8_t>> dib_to_png(std::span<const uint8_t> packed) {
    std::optional<DibView> dib = read_packed_dib(packed);
    if (!dib) return std::nullopt;
    // Zeroed first, so entries beyond colour_count stay black.
    Rgb palette[256] = {};
    for (uint32_t i = 0; i < dib->colour_count; ++i)
        palette[i] = Rgb{dib->colours[i].rgbRed, dib->colours[i].rgbGreen, dib->colours[i].rgbBlue};
    PngPicture pic;
    pic.layout = PngPicture::Layout::Palette;
    pic.width = dib->width;
    pic.height = dib->height;
    pic.palette = palette;
    // The DIB stores its bottom row first; a PNG starts at the top.
    pic.row = [&](int y) { return dib->row(dib->height - 1 - y); };
    // The row function holds dib by reference, so the encoding has to be finished before this
    // function returns.
    return encode_png(pic);
}

std::optional<std::vector<uint8_t>> dib_to_bmp(std::span<const uint8_t> packed) {
    std::optional<DibView> dib = read_packed_dib(packed);
    if (!dib) return std::nullopt;
    const uint32_t file_header = 14;
    size_t dib_bytes = dib->header_bytes() + dib->image_bytes();
    // bfSize is a 32-bit field that counts the file header as well.
    if (dib_bytes > UINT32_MAX - file_header) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(file_header + dib_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, uint32_t(file_header + dib_bytes));  // bfSize
    put32(out, 0);                                  // bfReserved1, bfReserved2
    // The pixels start after both headers and the colour table: 14 + 40 + 1024 = 1078 with 256
    // colours, 118 with 16.
    put32(out, file_header + dib->header_bytes());  // bfOffBits
    out.insert(out.end(), packed.begin(), packed.begin() + std::ptrdiff_t(dib_bytes));
    return out;
}

}  // namespace platform
