// How colours find entries of a logical palette, and what an entry draws as.
// Shared by colour resolution, the DIB transfer and palette realization.
#pragma once

#include <vector>

#include "platform/display/pixel.h"
#include "platform/gdi/objects.h"

namespace platform {

inline Rgb entry_rgb(const PALETTEENTRY& e) { return Rgb{e.peRed, e.peGreen, e.peBlue}; }

// The first entry of exactly this colour, or else the nearest one (by the
// sum of squared channel differences). 0 for an empty list.
size_t match_entry(const std::vector<PALETTEENTRY>& entries, Rgb c);

// What entry i of a palette draws as: its hardware slot once the palette is
// realized on the palette display (so it follows animation), otherwise its
// colour as a direct colour. An index beyond the palette means entry 0.
Pixel palette_entry_pixel(const PaletteObject& pal, size_t i);

}  // namespace platform
