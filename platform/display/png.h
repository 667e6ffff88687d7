// PNG output: one encoder over libpng for every picture the platform writes
// (clipboard images, screenshots, and the resource generator's previews).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/surface.h"

namespace platform {

// A picture to encode: 8-bit samples of one of the layouts below, and a
// function that gives each row, counted from the top. A palette picture
// has 256 colours; its rows hold one index a pixel.
struct PngPicture {
    enum class Layout { Palette, Rgb, Rgba };
    Layout layout = Layout::Rgb;
    int width = 0, height = 0;
    const Rgb* palette = nullptr;
    std::function<const uint8_t*(int top_row)> row;
};

// The PNG file's bytes, or nothing when libpng fails or the picture is
// empty or has no rows.
std::optional<std::vector<uint8_t>> encode_png(const PngPicture& picture);

// Writes the picture to a file. Returns false, leaving no partial file
// behind, when it cannot be encoded or written.
bool write_png_file(const std::string& path, const PngPicture& picture);

// Writes a surface as the display shows it now: every pixel is looked up
// through display().resolve, so slots show the hardware palette's colours.
bool write_png(const std::string& path, const Surface& surface);

// Writes width x height pixels of packed red, green, blue bytes, rows top
// first.
bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb);

}  // namespace platform
