// Logical palettes: making them, selecting and realizing them, animating
// them and reading their entries.
//
// On the palette display a palette realized in the foreground takes the
// hardware slots: entry i owns slot i, and the slot shows the entry's
// colour exactly. Only the palette that last took the slots animates them. Realizing in the background takes no slots; each entry
// then draws as the slot whose present colour is nearest. The default
// palette realizes nothing, because its colours are direct colours that
// live outside the hardware palette. On the true-colour display nothing is
// realized and every entry draws as its own colour.
#include <algorithm>

#include "platform/core/faults.h"
#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/palette_match.h"

namespace platform {

namespace {

constexpr size_t kMaxPaletteEntries = 256;  // one hardware slot for each entry

UINT realize_foreground(PaletteObject& pal, HPALETTE handle) {
    uint32_t value = from_handle(handle);
    // A palette that owned the slots before keeps its mapping, as on real
    // hardware: its pixels are slot numbers and show whatever the slots now
    // hold. Two palettes made from one colour table therefore draw alike,
    // and a picture drawn through either cycles with the one animated.
    bool owner = display().realized_palette() == value && pal.realized;
    pal.mapping.resize(pal.made.size());
    for (size_t i = 0; i < pal.made.size(); ++i) {
        pal.mapping[i] = slot_pixel(uint8_t(i));
        display().set_slot(uint8_t(i), entry_rgb(pal.current[i]));
    }
    ++pal.mapping_version;
    pal.realized = true;
    display().set_realized_palette(value);
    return owner ? 0 : UINT(pal.made.size());
}

UINT realize_background(PaletteObject& pal, HPALETTE handle) {
    if (display().realized_palette() == from_handle(handle) && pal.realized) return 0;
    std::vector<PALETTEENTRY> slots(256);
    for (int s = 0; s < 256; ++s) {
        Rgb c = display().slot(uint8_t(s));
        slots[size_t(s)] = PALETTEENTRY{c.r, c.g, c.b, 0};
    }
    pal.mapping.resize(pal.made.size());
    for (size_t i = 0; i < pal.made.size(); ++i)
        pal.mapping[i] = slot_pixel(uint8_t(match_entry(slots, entry_rgb(pal.current[i]))));
    ++pal.mapping_version;
    pal.realized = true;
    return 0;
}

}  // namespace

// A deleted palette that owned the hardware leaves the slots as they are,
// owned by nobody.
void forget_realized_palette(HGDIOBJ palette) {
    if (palette && display().realized_palette() == from_handle(palette)) display().set_realized_palette(0);
}

}  // namespace platform

using namespace platform;

// Fails (0) for a missing record, a version other than 0x300, and a count
// of entries outside 1..256.
HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300) return nullptr;
    size_t n = palette->palNumEntries;
    if (n == 0 || n > kMaxPaletteEntries) return nullptr;
    if (ShouldFail(Fault::CreatePalette)) return nullptr;
    auto pal = std::make_unique<PaletteObject>();
    pal->made.assign(palette->palPalEntry, palette->palPalEntry + n);
    pal->current = pal->made;
    return static_cast<HPALETTE>(add_gdi_object(std::move(pal)));
}

// Returns the palette it replaced, or 0 (and changes nothing) for a bad DC
// or palette.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background) {
    DeviceContext* dc = find_dc(hdc);
    PaletteObject* pal = find_gdi<PaletteObject>(palette);
    if (!dc || !pal) return nullptr;
    HPALETTE old = dc->palette;
    if (GdiObject* o = find_gdi_object(old)) --o->selections;
    ++pal->selections;
    dc->palette = palette;
    dc->palette_background = background != FALSE;
    return old;
}

// Returns how many entries took hardware slots anew.
UINT RealizePalette(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return 0;
    PaletteObject* pal = find_gdi<PaletteObject>(dc->palette);
    if (!pal || pal->stock || !display().palettized()) return 0;
    return dc->palette_background ? realize_background(*pal, dc->palette) : realize_foreground(*pal, dc->palette);
}

// Entries flagged PC_RESERVED take the new colours; the others keep theirs.
// When the palette owns the hardware slots, the slots change too, so the
// screen shows the new colours at its next present without any redraw.
BOOL AnimatePalette(HPALETTE palette, UINT first, UINT count, const PALETTEENTRY* entries) {
    PaletteObject* pal = find_gdi<PaletteObject>(palette);
    if (!pal || !entries) return FALSE;
    bool owner = pal->realized && display().palettized() && display().realized_palette() == from_handle(palette);
    size_t end = std::min<size_t>(size_t(first) + count, pal->made.size());
    for (size_t i = first; i < end; ++i) {
        if (!(pal->made[i].peFlags & PC_RESERVED)) continue;
        const PALETTEENTRY& e = entries[i - first];
        pal->current[i].peRed = e.peRed;
        pal->current[i].peGreen = e.peGreen;
        pal->current[i].peBlue = e.peBlue;
        if (owner && i < pal->mapping.size() && !is_direct(pal->mapping[i]))
            display().set_slot(pixel_slot(pal->mapping[i]), entry_rgb(e));
    }
    return TRUE;
}

// The entries as they now stand (animation included). With no buffer,
// returns the number of entries of the palette.
UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries) {
    PaletteObject* pal = find_gdi<PaletteObject>(palette);
    if (!pal) return 0;
    if (!entries) return UINT(pal->current.size());
    if (first >= pal->current.size()) return 0;
    UINT n = std::min<UINT>(count, UINT(pal->current.size()) - first);
    std::copy_n(pal->current.begin() + first, n, entries);
    return n;
}
