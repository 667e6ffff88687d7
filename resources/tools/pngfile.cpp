/*
 * PNGFILE.CPP -- the PNG writer of the resource generator, over libpng.
 */
#include "resources/tools/pngfile.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WritePngFile(const char* path, int w, int h, const uint32_t* argb)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_byte> row((size_t)w * 4);

    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                uint32_t p = argb[(size_t)y * w + x];
                row[(size_t)x * 4 + 0] = (png_byte)(p >> 16);
                row[(size_t)x * 4 + 1] = (png_byte)(p >> 8);
                row[(size_t)x * 4 + 2] = (png_byte)p;
                row[(size_t)x * 4 + 3] = (png_byte)(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::remove(path);
    return ok;
}
