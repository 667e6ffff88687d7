// Lines: the current position, LineTo and Polyline. A line covers its
// first point and stops short of its last, so the segments of a closed
// outline touch each corner once. A styled pen's pattern runs on from one
// segment to the next and starts afresh at MoveTo and at each Polyline.
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using namespace platform;

// Returns the old position, x in the low word and y in the high word; 0
// for a bad DC.
DWORD MoveTo(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return 0;
    DWORD old = DWORD(MAKELONG(dc->pos_x, dc->pos_y));
    dc->pos_x = x;
    dc->pos_y = y;
    dc->style_pos = 0;
    return old;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return FALSE;
    draw_line(*dc, dc->pos_x, dc->pos_y, x, y);
    dc->pos_x = x;
    dc->pos_y = y;
    return TRUE;
}

// Draws count - 1 segments; the current position is not used or moved.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    int saved = dc->style_pos;
    dc->style_pos = 0;
    for (int i = 0; i + 1 < count; ++i)
        draw_line(*dc, int(points[i].x), int(points[i].y), int(points[i + 1].x), int(points[i + 1].y));
    dc->style_pos = saved;
    return TRUE;
}
