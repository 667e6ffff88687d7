/*
 * PNGFILE.H -- writing pictures of the artwork as PNG files.
 */
#pragma once

#include <cstdint>

/* Writes a w x h picture of 0xAARRGGBB pixels, top row first, as an RGBA
 * PNG. Returns false, with the file removed, when it cannot be written. */
bool WritePngFile(const char* path, int w, int h, const uint32_t* argb);
