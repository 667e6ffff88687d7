// PNG output through libpng. libpng reports errors by longjmp; the frame
// that calls it keeps no C++ object with a destructor alive across the
// calls that may jump, so it unwinds cleanly.
#include "platform/display/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/display/display.h"

namespace platform {

namespace {

void append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Bytes go straight into the vector, so nothing waits to be flushed. A null callback would make
// libpng use its default, which treats the io pointer as a FILE.
void flush(png_structp) {}

int colour_type(PngPicture::Layout layout) {
    switch (layout) {
    case PngPicture::Layout::Palette: return PNG_COLOR_TYPE_PALETTE;
    case PngPicture::Layout::Rgba: return PNG_COLOR_TYPE_RGB_ALPHA;
    default: return PNG_COLOR_TYPE_RGB;
    }
}

// `palette` is null or points to 256 entries. `out` belongs to the caller, so a jump skips no
// destructor of it; after a failure it may hold part of a file, which encode_png drops.
bool encode_into(const PngPicture& pic, const png_color* palette, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Gives 0 when set up and nonzero when a later libpng call fails, so this branch is the one
    // clean-up for the errors below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, append, flush);
    png_set_IHDR(png, info, png_uint_32(pic.width), png_uint_32(pic.height), 8, colour_type(pic.layout),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must come before png_write_info, which writes the chunks that precede the pixels.
    if (palette) png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    // A row pointer need only last until the next row is asked for, which lets write_png reuse one
    // buffer.
    for (int y = 0; y < pic.height; ++y) png_write_row(png, pic.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> encode_png(const PngPicture& pic) {
    if (pic.width <= 0 || pic.height <= 0 || !pic.row) return std::nullopt;
    bool indexed = pic.layout == PngPicture::Layout::Palette;
    if (indexed && !pic.palette) return std::nullopt;
    png_color palette[256] = {};
    if (indexed)
        for (int i = 0; i < 256; ++i) palette[i] = png_color{pic.palette[i].r, pic.palette[i].g, pic.palette[i].b};
    std::vector<uint8_t> out;
    // A starting guess at the compressed size, to save regrowth: 640 x 480 reserves 76800 + 2048 =
    // 78848 bytes. The vector still grows past it if needed.
    out.reserve(size_t(pic.width) * size_t(pic.height) / 4 + 2048);
    if (!encode_into(pic, indexed ? palette : nullptr, &out)) return std::nullopt;
    return out;
}

bool write_png_file(const std::string& path, const PngPicture& picture) {
    std::optional<std::vector<uint8_t>> bytes = encode_png(picture);
    if (!bytes) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
    // fclose stands first in the condition so that it runs even after a short write; it can itself
    // fail when buffered bytes cannot be stored.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb) {
    if (!rgb) return false;
    PngPicture pic;
    pic.width = width;
    pic.height = height;
    // Rows are packed without padding: at width 10, row 2 starts at byte 60.
    pic.row = [=](int y) { return rgb + size_t(y) * size_t(width) * 3; };
    return write_png_file(path, pic);
}

bool write_png(const std::string& path, const Surface& surface) {
    const int w = surface.width();
    // A negative width cast to size_t would be huge; with zero here, encode_png gets to turn the
    // picture down.
    std::vector<uint8_t> row(size_t(w > 0 ? w : 0) * 3);
    PngPicture pic;
    pic.width = w;
    pic.height = surface.height();
    pic.row = [&](int y) {
        const Pixel* in = surface.row(y);
        for (int x = 0; x < w; ++x) {
            Rgb c = display().resolve(in[x]);
            row[size_t(x) * 3] = c.r;
            row[size_t(x) * 3 + 1] = c.g;
            row[size_t(x) * 3 + 2] = c.b;
        }
        return row.data();
    };
    return write_png_file(path, pic);
}

}  // namespace platform
