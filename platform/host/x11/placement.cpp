#include "platform/host/x11/placement.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace platform {

namespace {

// `count` CARDINALs of a root window property from the `first`; false when
// the property is missing or holds fewer.
bool root_cardinals(const X11Connection& c, Atom property, long first, long* values, long count) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.display, c.root, property, first, count, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) != Success)
        return false;
    bool ok = data && type == XA_CARDINAL && format == 32 && items == static_cast<unsigned long>(count);
    // Xlib hands 32-bit items over as longs.
    if (ok) std::copy_n(reinterpret_cast<const long*>(data), count, values);
    if (data) XFree(data);
    return ok;
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceil_div(int a, int b) { return -floor_div(-a, b); }

// The least move that brings [lo, hi) inside [area_lo, area_hi), or onto
// its start when it is longer.
int shift_into(int lo, int hi, int area_lo, int area_hi) {
    if (hi - lo > area_hi - area_lo || lo < area_lo) return area_lo - lo;
    if (hi > area_hi) return area_hi - hi;
    return 0;
}

}  // namespace

Rect work_area(const X11Connection& c) {
    Rect screen{0, 0, DisplayWidth(c.display, c.screen), DisplayHeight(c.display, c.screen)};
    Rect area = screen;
    long desktop = 0, box[4];
    if (!root_cardinals(c, c.atoms[kNetCurrentDesktop], 0, &desktop, 1) || desktop < 0) desktop = 0;
    if (root_cardinals(c, c.atoms[kNetWorkarea], desktop * 4, box, 4)) {
        Rect published = Rect{int(box[0]), int(box[1]), int(box[0] + box[2]), int(box[1] + box[3])}.intersect(screen);
        if (!published.empty()) area = published;
    }
    int s = c.scale;
    return Rect{ceil_div(area.left, s), ceil_div(area.top, s), floor_div(area.right, s), floor_div(area.bottom, s)};
}

Rect fit_into(const Rect& frame, const Rect& shown, const Rect& area) {
    Rect on_screen = shown.offset(frame.left, frame.top);
    return frame.offset(shift_into(on_screen.left, on_screen.right, area.left, area.right),
                        shift_into(on_screen.top, on_screen.bottom, area.top, area.bottom));
}

}  // namespace platform
