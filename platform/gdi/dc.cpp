// The device-context table, and the making and freeing of DCs.
#include "platform/gdi/dc.h"

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_match.h"

namespace platform {

HandleTable<DeviceContext>& device_contexts() {
    static HandleTable<DeviceContext> table(HandleTag::Dc);
    return table;
}

DeviceContext* find_dc(HDC hdc) { return device_contexts().get(from_handle(hdc)); }

namespace {

// Counts the new selection on the object when the handle names one. Each count must later be
// undone by deselect, which destroy_dc does.
void select_default(HGDIOBJ& slot, HGDIOBJ object) {
    slot = object;
    if (GdiObject* o = find_gdi_object(object)) ++o->selections;
}

void deselect(HGDIOBJ& slot) {
    if (GdiObject* o = find_gdi_object(slot)) --o->selections;
    slot = nullptr;
}

}  // namespace

HDC create_dc(DeviceContext::Kind kind, HWND hwnd, std::shared_ptr<Surface> surface, int origin_x, int origin_y,
              Rect clip) {
    DeviceContext dc;
    dc.kind = kind;
    dc.hwnd = hwnd;
    dc.surface = std::move(surface);
    dc.origin_x = origin_x;
    dc.origin_y = origin_y;
    // The clip is cut to the surface here, because SetDIBitsToDevice picks the pixels it writes by
    // the clip alone. A DC without a surface gets an empty one.
    dc.clip = dc.surface ? clip.intersect(dc.surface->bounds()) : Rect{};
    select_default(dc.pen, GetStockObject(BLACK_PEN));
    select_default(dc.brush, GetStockObject(WHITE_BRUSH));
    select_default(dc.font, GetStockObject(SYSTEM_FONT));
    // An HPALETTE field cannot bind to an HGDIOBJ reference, so the palette goes through a local.
    HGDIOBJ palette = nullptr;
    select_default(palette, GetStockObject(DEFAULT_PALETTE));
    dc.palette = static_cast<HPALETTE>(palette);
    return to_handle<HDC>(device_contexts().add(std::move(dc)));
}

bool destroy_dc(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return false;
    deselect(dc->pen);
    deselect(dc->brush);
    deselect(dc->font);
    deselect(dc->bitmap);
    HGDIOBJ palette = dc->palette;
    deselect(palette);
    // This comes last because dc points into the table, and its handles are needed for the
    // deselecting above.
    device_contexts().remove(from_handle(hdc));
    return true;
}

size_t live_dcs() { return device_contexts().live(); }

}  // namespace platform

namespace platform {

Pixel resolve_color(const DeviceContext& dc, COLORREF color) {
    Rgb rgb{GetRValue(color), GetGValue(color), GetBValue(color)};
    const PaletteObject* pal = find_gdi<PaletteObject>(dc.palette);
    // The top byte picks the kind of colour: 0x01000005 is entry 5 of the palette, while
    // 0x02FF0000 is pure blue matched against it.
    switch (color >> 24) {
    case 1:
        return pal ? palette_entry_pixel(*pal, color & 0xFFFF) : direct_pixel(Rgb{});
    case 2:
        // Matching uses the colours as made, so animation does not change which entry is chosen.
        return pal ? palette_entry_pixel(*pal, match_entry(pal->made, rgb)) : direct_pixel(rgb);
    default:
        return direct_pixel(rgb);
    }
}

}  // namespace platform
