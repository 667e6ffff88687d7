/*
 * Finds palette entries by a linear scan over squared distances and turns an entry index into a
 * pixel, falling back to black or entry 0.
 */
#include "platform/gdi/palette_match.h"

#include "platform/display/display.h"

namespace platform {

size_t match_entry(const std::vector<PALETTEENTRY>& entries, Rgb c) {
    size_t best = 0;
    long best_d = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        long dr = long(entries[i].peRed) - c.r, dg = long(entries[i].peGreen) - c.g, db = long(entries[i].peBlue) - c.b;
        long d = dr * dr + dg * dg + db * db;
        if (d == 0) return i;
        // Strictly less, so the earlier of two equally near entries wins; -1 means nothing is
        // measured yet.
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

Pixel palette_entry_pixel(const PaletteObject& pal, size_t i) {
    if (pal.made.empty()) return direct_pixel(Rgb{});
    if (i >= pal.made.size()) i = 0;
    if (display().palettized() && pal.realized && i < pal.mapping.size()) return pal.mapping[i];
    return direct_pixel(entry_rgb(pal.current[i]));
}

}  // namespace platform
