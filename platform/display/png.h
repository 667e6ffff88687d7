// Screenshots: writing pixels to PNG files (8-bit RGB, no alpha).
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/surface.h"

namespace platform {

// Writes a surface as the display shows it now: every pixel is looked up
// through display().resolve, so slots show the hardware palette's colours.
// Returns false, leaving no partial file behind, when the file cannot be
// written or the surface is empty.
bool write_png(const std::string& path, const Surface& surface);

// Writes width x height pixels of packed red, green, blue bytes, rows top
// first. Same failures as above.
bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb);

}  // namespace platform
