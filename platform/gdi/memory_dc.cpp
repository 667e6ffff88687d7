// Memory DCs: made with the stock 1x1 bitmap selected, and drawing into
// whichever bitmap the program selects instead.
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal.h"

using namespace platform;

// Fails (0) when given a DC that does not exist; 0 itself stands for the
// display.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !find_dc(hdc)) return nullptr;
    HBITMAP stock = stock_bitmap();
    BitmapObject* b = find_gdi<BitmapObject>(stock);
    HDC mem = create_dc(DeviceContext::Kind::Memory, nullptr, b->surface, 0, 0, b->surface->bounds());
    DeviceContext* dc = find_dc(mem);
    if (!dc) return nullptr;
    dc->bitmap = stock;
    ++b->selections;
    return mem;
}

// Only memory DCs are deleted; window DCs are given back with ReleaseDC.
BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Memory) return FALSE;
    return destroy_dc(hdc) ? TRUE : FALSE;
}
