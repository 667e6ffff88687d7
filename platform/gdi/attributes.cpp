// The drawing attributes of a DC: mix mode, background mode and background
// colour. Each setter returns the value it replaced, or 0 (CLR_INVALID for
// colours) for a bad DC or a value out of range, changing nothing.
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

using namespace platform;

int SetROP2(HDC hdc, int mode) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->rop2;
    dc->rop2 = mode;
    return old;
}

int GetROP2(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->rop2 : 0;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->bk_mode;
    dc->bk_mode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->bk_mode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->bk_color;
    dc->bk_color = color;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? dc->bk_color : CLR_INVALID;
}
