// Filled shapes and single pixels: Rectangle, FillRect, PatBlt, SetPixel
// and GetPixel.
#include <utility>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using namespace platform;

namespace {

Rect normalized(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return Rect{left, top, right, bottom};
}

COLORREF colorref_of(Pixel p) {
    Rgb c = display().resolve(p);
    return RGB(c.r, c.g, c.b);
}

// A brush handle, or a system colour index plus one as window classes
// give it, as the pixel it paints.
bool fill_pixel(const DeviceContext& dc, HBRUSH brush, Pixel& out) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= COLOR_BTNHIGHLIGHT + 1) {
        out = resolve_color(dc, GetSysColor(int(value) - 1));
        return true;
    }
    return brush_pixel(dc, brush, out);
}

// How each pattern raster operation mixes the brush with the screen.
struct PatternOp {
    DWORD rop;
    int rop2;
    bool uses_brush;
};
constexpr PatternOp kPatternOps[] = {
    {PATCOPY, R2_COPYPEN, true}, {PATINVERT, R2_XORPEN, true}, {DSTINVERT, R2_NOT, false},
    {BLACKNESS, R2_BLACK, false}, {WHITENESS, R2_WHITE, false},
};

}  // namespace

// The brush fills the inside and the pen draws the outline along the
// rectangle's edge, right and bottom edges excluded. With the null pen the
// fill covers the edge too, but stops one short on the right and bottom.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return FALSE;
    Rect r = normalized(left, top, right, bottom);
    if (r.empty()) return TRUE;
    const PenObject* pen = find_gdi<PenObject>(dc->pen);
    bool outline = pen && pen->style != PS_NULL;
    Pixel fill;
    if (brush_pixel(*dc, dc->brush, fill)) {
        Rect inside = outline ? Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                              : Rect{r.left, r.top, r.right - 1, r.bottom - 1};
        fill_device_rect(*dc, inside, fill, dc->rop2);
    }
    if (!outline) return TRUE;
    int saved = dc->style_pos;
    dc->style_pos = 0;
    int x1 = r.right - 1, y1 = r.bottom - 1;
    if (r.width() == 1 || r.height() == 1) {
        draw_line(*dc, r.left, r.top, r.width() == 1 ? r.left : r.right, r.width() == 1 ? r.bottom : r.top);
    } else {
        draw_line(*dc, r.left, r.top, x1, r.top);
        draw_line(*dc, x1, r.top, x1, y1);
        draw_line(*dc, x1, y1, r.left, y1);
        draw_line(*dc, r.left, y1, r.left, r.top);
    }
    dc->style_pos = saved;
    return TRUE;
}

// Fills the rectangle, right and bottom edges excluded, with the brush as
// it is, whatever the mix mode.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = find_dc(hdc);
    Pixel fill;
    if (!dc || !rect || !fill_pixel(*dc, brush, fill)) return FALSE;
    fill_device_rect(*dc, Rect{int(rect->left), int(rect->top), int(rect->right), int(rect->bottom)}, fill,
                     R2_COPYPEN);
    return TRUE;
}

// The pattern operations PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and
// WHITENESS; any other operation fails.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return FALSE;
    for (const PatternOp& op : kPatternOps) {
        if (op.rop != rop) continue;
        Pixel pen = direct_pixel(Rgb{});
        if (op.uses_brush && !brush_pixel(*dc, dc->brush, pen)) return TRUE;
        fill_device_rect(*dc, normalized(x, y, x + width, y + height), pen, op.rop2);
        return TRUE;
    }
    return FALSE;
}

// Returns the colour the pixel shows now, or CLR_INVALID outside the clip.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    int sx = x, sy = y;
    if (!to_surface(*dc, sx, sy)) return CLR_INVALID;
    Pixel p = resolve_color(*dc, color);
    dc->surface->set(sx, sy, p);
    return colorref_of(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !to_surface(*dc, x, y)) return CLR_INVALID;
    return colorref_of(dc->surface->at(x, y));
}
