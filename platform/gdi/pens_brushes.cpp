// Making pens and brushes. Pens are drawn one pixel wide whatever width
// they are given; a wider pen keeps its width only for GetObject.
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

using namespace platform;

// Fails (0) for a style that is not one of PS_SOLID to PS_INSIDEFRAME.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    auto pen = std::make_unique<PenObject>();
    pen->style = style == PS_INSIDEFRAME ? PS_SOLID : style;
    pen->width = width < 1 ? 1 : width;
    pen->color = color;
    return static_cast<HPEN>(add_gdi_object(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_SOLID;
    brush->color = color;
    return static_cast<HBRUSH>(add_gdi_object(std::move(brush)));
}
