/*
 * PNGFILE.CPP -- the PNG writer of the resource generator, over the
 * platform's encoder.
 */
#include "resources/tools/pngfile.h"

#include <vector>

#include "platform/display/png.h"

// Gives the platform's PNG encoder a callback that turns one row at a time from 0xAARRGGBB words
// into R, G, B, A bytes, so no second full picture is built.
bool WritePngFile(const char* path, int w, int h, const uint32_t* argb)
{
    std::vector<uint8_t> row((size_t)(w > 0 ? w : 0) * 4);
    platform::PngPicture pic;

    pic.layout = platform::PngPicture::Layout::Rgba;
    pic.width = w;
    pic.height = h;
    pic.row = [&](int y) {
        for (int x = 0; x < w; x++) {
            uint32_t p = argb[(size_t)y * w + x];
            row[(size_t)x * 4 + 0] = (uint8_t)(p >> 16);
            row[(size_t)x * 4 + 1] = (uint8_t)(p >> 8);
            row[(size_t)x * 4 + 2] = (uint8_t)p;
            row[(size_t)x * 4 + 3] = (uint8_t)(p >> 24);
        }
        // The one buffer serves all rows: its bytes hold only until the next row is asked for.
        return (const uint8_t*)row.data();
    };
    return platform::write_png_file(path, pic);
}
