// Device contexts: where drawing goes (a surface, an origin and a clip) and
// the objects and attributes selected for it.
#pragma once

#include <memory>

#include "platform/core/handles.h"
#include "platform/display/surface.h"
#include "platform/gdi/objects.h"

namespace platform {

struct DeviceContext {
    enum class Kind : uint8_t { Window, Paint, Memory };

    Kind kind = Kind::Memory;
    HWND hwnd = nullptr;               // the window of a window or paint DC
    std::shared_ptr<Surface> surface;  // a window's backing store, or the selected bitmap's pixels
    int origin_x = 0, origin_y = 0;    // where device (0, 0) lies on the surface
    Rect clip;                         // on the surface; drawing never leaves it

    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, bitmap = nullptr;
    HPALETTE palette = nullptr;
    bool palette_background = false;  // selected to realize in the background
    int style_pos = 0;                // where a styled pen's pattern stands along the current path

    COLORREF text_color = 0x000000;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = 2;   // OPAQUE
    int rop2 = 13;     // R2_COPYPEN
    int pos_x = 0, pos_y = 0;
};

HandleTable<DeviceContext>& device_contexts();
DeviceContext* find_dc(HDC hdc);

// Makes a DC drawing on `surface` with device (0, 0) at (origin_x, origin_y)
// and the given clip, with the default objects and attributes selected.
// This is how the window code makes window and paint DCs.
HDC create_dc(DeviceContext::Kind kind, HWND hwnd, std::shared_ptr<Surface> surface, int origin_x, int origin_y,
              Rect clip);

// Deselects everything and frees the DC. Returns false for a handle that
// names no DC.
bool destroy_dc(HDC hdc);

size_t live_dcs();

}  // namespace platform

namespace platform {

// What a colour drawn in this DC lands as. RGB colours are drawn exactly as
// direct colours. PALETTEINDEX colours name an entry of the DC's palette:
// on the palette display, an entry of a realized palette draws as its
// hardware slot (and so follows animation); an entry of the default
// palette, or of a palette not realized, draws as its colour. PALETTERGB
// colours take the nearest entry of the DC's palette.
Pixel resolve_color(const DeviceContext& dc, COLORREF color);

}  // namespace platform
