// PNG output through libpng. libpng reports errors by longjmp; the writer
// keeps no C++ object with a destructor alive across the calls that may
// jump, so it unwinds cleanly.
#include "platform/display/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/display/display.h"

namespace platform {

namespace {

bool write_rows(FILE* f, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb) {
    if (width <= 0 || height <= 0 || !rgb) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgb + size_t(y) * size_t(width) * 3);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = write_rows(f, width, height, rows.data());
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool write_png(const std::string& path, const Surface& surface) {
    const int w = surface.width(), h = surface.height();
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < h; ++y) {
        const Pixel* row = surface.row(y);
        for (int x = 0; x < w; ++x) {
            Rgb c = display().resolve(row[x]);
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
        }
    }
    return write_png_rgb(path, w, h, rgb.data());
}

}  // namespace platform
