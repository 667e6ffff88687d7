// Where the X11 host puts a top-level window that the program places: on
// the part of the screen that windows may cover, at the program's position
// wherever the window fits there.
#pragma once

#include "platform/display/surface.h"
#include "platform/host/x11/connection.h"

namespace platform {

// The area windows may cover, in emulated pixels: the window manager's
// work area of the current desktop where it publishes one (_NET_WORKAREA),
// else the whole screen. Only emulated pixels wholly inside it count.
Rect work_area(const X11Connection& c);

// The frame moved by the least that brings `shown` (the part of the frame
// that appears on the screen, in the frame's coordinates) inside `area`;
// the frame as it is when that part already lies inside. A part too wide
// or too high for the area starts at the area's left or top edge, so that
// the caption and the menu bar stay within reach.
Rect fit_into(const Rect& frame, const Rect& shown, const Rect& area);

}  // namespace platform
