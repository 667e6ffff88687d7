// Pixel writes, mix modes, fills and lines shared by the drawing calls.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_match.h"

namespace platform {

namespace {

constexpr uint32_t kRgbMask = 0xFFFFFF;

uint32_t rgb24(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
Rgb from_rgb24(uint32_t v) { return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// The slot number a direct colour stands for when it is mixed over a slot.
uint32_t slot_value(Pixel p) {
    if (!is_direct(p)) return pixel_slot(p);
    const PaletteObject* def = find_gdi<PaletteObject>(GetStockObject(DEFAULT_PALETTE));
    size_t i = match_entry(def->made, pixel_rgb(p));
    return i < 10 ? uint32_t(i) : uint32_t(236 + i);
}

// The red, green and blue a pixel stands for when it is mixed over a
// direct colour.
uint32_t colour_value(Pixel p) {
    return rgb24(is_direct(p) ? pixel_rgb(p) : display().slot(pixel_slot(p)));
}

// A mix mode's boolean function of pen and destination bits: bit (2p + d)
// of (rop2 - 1) is the result for pen bit p and destination bit d.
uint32_t boolean_mix(int rop2, uint32_t p, uint32_t d) {
    unsigned table = unsigned(rop2 - 1) & 15;
    uint32_t out = 0;
    if (table & 8) out |= p & d;
    if (table & 4) out |= p & ~d;
    if (table & 2) out |= ~p & d;
    if (table & 1) out |= ~p & ~d;
    return out;
}

Pixel invert(Pixel p) {
    return is_direct(p) ? direct_pixel(from_rgb24(~rgb24(pixel_rgb(p)) & kRgbMask)) : slot_pixel(uint8_t(~pixel_slot(p)));
}

// Dash patterns of the styled pens, in pixels on, off, on, off...
struct Style {
    int count;
    int runs[6];
};
constexpr Style kStyles[] = {
    {0, {}},                  // PS_SOLID
    {2, {18, 6}},             // PS_DASH
    {2, {3, 3}},              // PS_DOT
    {4, {9, 6, 3, 6}},        // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}},  // PS_DASHDOTDOT
};

// A common multiple of every pattern's length, so the position can wrap.
constexpr int kStylePeriods = 24;

// Whether position `pos` of a style's pattern is drawn in the pen's colour.
bool style_on(const Style& s, int pos) {
    if (s.count == 0) return true;
    int period = 0;
    for (int i = 0; i < s.count; ++i) period += s.runs[i];
    pos %= period;
    for (int i = 0; i < s.count; ++i) {
        if (pos < s.runs[i]) return i % 2 == 0;
        pos -= s.runs[i];
    }
    return true;
}

}  // namespace

Pixel mix(int rop2, Pixel pen, Pixel dest) {
    switch (rop2) {
    case R2_COPYPEN: return pen;
    case R2_NOP: return dest;
    case R2_BLACK: return direct_pixel(Rgb{0, 0, 0});
    case R2_WHITE: return direct_pixel(Rgb{255, 255, 255});
    case R2_NOTCOPYPEN: return invert(pen);
    default: break;
    }
    if (is_direct(dest))
        return direct_pixel(from_rgb24(boolean_mix(rop2, colour_value(pen), rgb24(pixel_rgb(dest))) & kRgbMask));
    return slot_pixel(uint8_t(boolean_mix(rop2, slot_value(pen), pixel_slot(dest))));
}

void plot(DeviceContext& dc, int x, int y, Pixel pen, int rop2) {
    if (!to_surface(dc, x, y)) return;
    Pixel dest = dc.surface->at(x, y);
    Pixel out = mix(rop2, pen, dest);
    if (out != dest) dc.surface->set(x, y, out);
}

void fill_device_rect(DeviceContext& dc, Rect r, Pixel pen, int rop2) {
    if (!dc.surface) return;
    Rect c = r.offset(dc.origin_x, dc.origin_y).intersect(dc.clip);
    if (c.empty() || rop2 == R2_NOP) return;
    if (rop2 == R2_COPYPEN) {
        dc.surface->fill(c, pen);
        return;
    }
    for (int y = c.top; y < c.bottom; ++y) {
        Pixel* row = dc.surface->row(y);
        for (int x = c.left; x < c.right; ++x) row[x] = mix(rop2, pen, row[x]);
    }
    dc.surface->mark_dirty(c);
}

bool brush_pixel(const DeviceContext& dc, HGDIOBJ brush, Pixel& out) {
    const BrushObject* b = find_gdi<BrushObject>(brush);
    if (!b || b->style == BS_NULL) return false;
    out = resolve_color(dc, b->color);
    return true;
}

namespace {

// A pixel of a line, written if it changes, and the rectangle the line has
// touched grown by it: the line marks that rectangle once, when it is done,
// not each of its pixels.
void plot_in_line(DeviceContext& dc, int x, int y, Pixel pen, int rop2, Rect& touched) {
    if (!to_surface(dc, x, y) || !dc.surface->bounds().contains(x, y)) return;
    Pixel& dest = dc.surface->row(y)[x];
    Pixel out = mix(rop2, pen, dest);
    if (out == dest) return;
    dest = out;
    touched = touched.unite(Rect{x, y, x + 1, y + 1});
}

}  // namespace

void draw_line(DeviceContext& dc, int x0, int y0, int x1, int y1) {
    const PenObject* pen = find_gdi<PenObject>(dc.pen);
    if (!pen || pen->style == PS_NULL) return;
    const Style& style = pen->style >= 0 && pen->style < int(std::size(kStyles)) ? kStyles[pen->style] : kStyles[0];
    Pixel fore = resolve_color(dc, pen->color);
    Pixel back = resolve_color(dc, dc.bk_color);
    bool opaque = dc.bk_mode == OPAQUE;

    // A solid line across or down in the pen's own colour, as the sides of
    // a rectangle are, is a span of one colour: the start point and not the
    // end point, as below.
    if (style.count == 0 && dc.rop2 == R2_COPYPEN && (x0 == x1 || y0 == y1) && dc.surface) {
        Rect span = y0 == y1 ? Rect{std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1}
                             : Rect{x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1)};
        int n = span.width() * span.height();
        if (x0 == x1 && y0 == y1) n = 0;
        if (n > 0) {
            Rect c = span.offset(dc.origin_x, dc.origin_y).intersect(dc.clip).intersect(dc.surface->bounds());
            if (!c.empty()) dc.surface->fill(c, fore);
        }
        dc.style_pos = (dc.style_pos + n) % kStylePeriods;
        return;
    }

    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    Rect touched;
    while (x0 != x1 || y0 != y1) {
        if (style_on(style, dc.style_pos))
            plot_in_line(dc, x0, y0, fore, dc.rop2, touched);
        else if (opaque)
            plot_in_line(dc, x0, y0, back, dc.rop2, touched);
        dc.style_pos = (dc.style_pos + 1) % kStylePeriods;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    if (!touched.empty()) dc.surface->mark_dirty(touched);
}

}  // namespace platform
