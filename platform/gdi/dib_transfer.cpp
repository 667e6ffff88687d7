// Drawing DIB rows into a DC (SetDIBitsToDevice), and making bitmaps from
// DIBs.
//
// With DIB_RGB_COLORS, each colour of the table is matched against the
// entries of the DC's logical palette as they were made (the first exact
// match, else the nearest), and drawn as that entry. Animation changes what
// an entry shows, not what it matches, so a picture drawn while its palette
// is being animated lands on the same entries as before and cycles in step.
// With the default palette selected, or on the true-colour display, the
// colours are drawn as they are, as direct colours.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_match.h"

namespace platform {

namespace {

using Lut = std::array<Pixel, 256>;

uint32_t key(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// The entry of the palette's colours as made that each colour of a DIB
// table matches: the first exact match, else the nearest.
const std::vector<uint16_t>& matched_entries(PaletteObject& pal, const RGBQUAD* table, int colors) {
    // Compared whole, rgbReserved included: a table that differs there
    // only is matched again, to the same entries.
    if (pal.matched_table.size() == size_t(colors) &&
        std::memcmp(table, pal.matched_table.data(), size_t(colors) * sizeof(RGBQUAD)) == 0)
        return pal.matched_entries;
    pal.drawn_version = ~uint64_t(0);
    // A program that makes a new palette from the same table for every
    // picture matches the same colours each time: the last match made, for
    // any palette, is kept with the colours it was made from.
    struct LastMatch {
        std::vector<PALETTEENTRY> made;
        std::vector<RGBQUAD> table;
        std::vector<uint16_t> entries;
    };
    static LastMatch last;
    auto same_made = [&pal] {
        return last.made.size() == pal.made.size() &&
               std::memcmp(last.made.data(), pal.made.data(), pal.made.size() * sizeof(PALETTEENTRY)) == 0;
    };
    if (last.table.size() == size_t(colors) &&
        std::memcmp(table, last.table.data(), size_t(colors) * sizeof(RGBQUAD)) == 0 && same_made()) {
        pal.matched_table = last.table;
        pal.matched_entries = last.entries;
        return pal.matched_entries;
    }
    // The entries as colour and place, in order of colour and then of
    // place, so that the first of a colour's entries is the first found.
    std::vector<uint64_t> by_colour(pal.made.size());
    for (size_t e = 0; e < pal.made.size(); ++e) by_colour[e] = uint64_t(key(entry_rgb(pal.made[e]))) << 32 | e;
    std::sort(by_colour.begin(), by_colour.end());
    pal.matched_table.assign(table, table + colors);
    pal.matched_entries.resize(size_t(colors));
    for (int i = 0; i < colors; ++i) {
        Rgb c{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
        uint64_t k = uint64_t(key(c)) << 32;
        auto hit = std::lower_bound(by_colour.begin(), by_colour.end(), k);
        bool exact = hit != by_colour.end() && (*hit >> 32) == (k >> 32);
        pal.matched_entries[size_t(i)] = uint16_t(exact ? uint32_t(*hit) : match_entry(pal.made, c));
    }
    last = LastMatch{pal.made, pal.matched_table, pal.matched_entries};
    return pal.matched_entries;
}

// What each table index draws as in this DC: `lut`, or the palette's own
// copy for a table drawn through it before.
const Pixel* table_pixels(const DeviceContext& dc, const DibLayout& dib, UINT color_use, Lut& lut) {
    PaletteObject* pal = find_gdi<PaletteObject>(dc.palette);
    const RGBQUAD* q = static_cast<const RGBQUAD*>(dib.table);
    if (color_use == DIB_RGB_COLORS && display().palettized() && pal && !pal->stock) {
        const std::vector<uint16_t>& entries = matched_entries(*pal, q, dib.colors);
        if (pal->realized && !pal->made.empty() && pal->mapping.size() == pal->made.size()) {
            if (pal->drawn_version != pal->mapping_version) {
                for (int i = 0; i < dib.colors; ++i) pal->drawn[size_t(i)] = pal->mapping[entries[size_t(i)]];
                for (int i = dib.colors; i < 256; ++i) pal->drawn[size_t(i)] = pal->drawn[0];
                pal->drawn_version = pal->mapping_version;
            }
            return pal->drawn.data();
        }
        lut.fill(direct_pixel(Rgb{}));
        for (int i = 0; i < dib.colors; ++i) lut[size_t(i)] = palette_entry_pixel(*pal, entries[size_t(i)]);
    } else if (color_use == DIB_PAL_COLORS) {
        lut.fill(direct_pixel(Rgb{}));
        const WORD* idx = static_cast<const WORD*>(dib.table);
        for (int i = 0; i < dib.colors; ++i) lut[size_t(i)] = pal ? palette_entry_pixel(*pal, idx[i]) : lut[0];
    } else {
        lut.fill(direct_pixel(Rgb{}));
        for (int i = 0; i < dib.colors; ++i) lut[size_t(i)] = direct_pixel(Rgb{q[i].rgbRed, q[i].rgbGreen, q[i].rgbBlue});
    }
    for (int i = dib.colors; i < 256; ++i) lut[size_t(i)] = lut[0];
    return lut.data();
}

// Columns [c0, c1) of an 8-bit row through the table: a picture's rows,
// drawn once each during a render. Eight indices are read at a time, as
// one word.
void draw_indices(const uint8_t* row, const Pixel* lut, Pixel* out, int c0, int c1) {
    int c = c0;
    for (; c + 8 <= c1; c += 8) {
        uint64_t v;
        std::memcpy(&v, row + c, sizeof v);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
        for (int i = 0; i < 8; ++i, v >>= 8) out[c + i] = lut[v & 0xFF];
    }
    for (; c < c1; ++c) out[c] = lut[row[c]];
}

Pixel row_pixel(const uint8_t* row, int x, const DibLayout& dib, const Pixel* lut) {
    return dib.bit_count == 24 ? direct_pixel(dib_rgb(row, x)) : lut[dib_index(row, x, dib.bit_count)];
}

}  // namespace

HBITMAP create_bitmap_from_dib(const BITMAPINFO* info, const void* bits) {
    DibLayout dib;
    if (!bits || !read_dib_layout(info, dib)) return nullptr;
    Lut lut;
    lut.fill(direct_pixel(Rgb{}));
    const RGBQUAD* q = static_cast<const RGBQUAD*>(dib.table);
    for (int i = 0; i < dib.colors; ++i) lut[size_t(i)] = direct_pixel(Rgb{q[i].rgbRed, q[i].rgbGreen, q[i].rgbBlue});
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->surface = std::make_shared<Surface>(dib.width, dib.height);
    bitmap->bits_per_pixel = dib.bit_count;
    for (int y = 0; y < dib.height; ++y) {
        int stored = dib.top_down ? y : dib.height - 1 - y;
        const uint8_t* row = static_cast<const uint8_t*>(bits) + size_t(stored) * dib.stride;
        Pixel* out = bitmap->surface->row(y);
        for (int x = 0; x < dib.width; ++x) out[x] = row_pixel(row, x, dib, lut.data());
    }
    return static_cast<HBITMAP>(add_gdi_object(std::move(bitmap)));
}

}  // namespace platform

using namespace platform;

// Draws the source rectangle (src_x, src_y, width, height) of a bottom-up
// DIB with its top-left corner at device (x, y). src_y counts the DIB's own
// rows from the bottom; `bits` holds only rows start_scan to start_scan +
// scan_lines - 1, and only the rows of the rectangle within that band are
// drawn. Returns the number of rows drawn, 0 on bad arguments.
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int src_x, int src_y, UINT start_scan,
                      UINT scan_lines, const void* bits, const BITMAPINFO* info, UINT color_use) {
    DeviceContext* dc = find_dc(hdc);
    DibLayout dib;
    if (!dc || !bits || !read_dib_layout(info, dib) || dib.top_down || width <= 0 || height <= 0) return 0;
    if (color_use != DIB_RGB_COLORS && color_use != DIB_PAL_COLORS) return 0;
    if (!dc->surface) return 0;

    long first_row = std::max<long>({long(src_y), long(start_scan), 0L});
    long end_row = std::min<long>({long(src_y) + height, long(start_scan) + long(scan_lines), long(dib.height)});
    int first_col = std::max(src_x, 0), end_col = std::min(src_x + width, dib.width);
    if (first_row >= end_row || first_col >= end_col) return 0;

    Lut scratch;
    const Pixel* lut = table_pixels(*dc, dib, color_use, scratch);
    Surface& s = *dc->surface;
    // Columns of the source that land inside the clip, in surface terms.
    int dx = x - src_x + dc->origin_x;
    int c0 = std::max(first_col, dc->clip.left - dx), c1 = std::min(end_col, dc->clip.right - dx);
    for (long r = first_row; r < end_row; ++r) {
        int sy = int(y + (long(src_y) + height - 1 - r)) + dc->origin_y;
        if (sy < dc->clip.top || sy >= dc->clip.bottom || c0 >= c1) continue;
        const uint8_t* row = static_cast<const uint8_t*>(bits) + size_t(r - long(start_scan)) * dib.stride;
        Pixel* out = s.row(sy) + dx;
        if (dib.bit_count == 8) {
            draw_indices(row, lut, out, c0, c1);
        } else {
            for (int c = c0; c < c1; ++c) out[c] = row_pixel(row, c, dib, lut);
        }
        s.mark_dirty(Rect{c0 + dx, sy, c1 + dx, sy + 1});
    }
    return int(end_row - first_row);
}
