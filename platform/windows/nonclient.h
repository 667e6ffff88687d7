// Where the parts of a window's non-client area lie, relative to its frame.
#pragma once

#include "platform/display/surface.h"

namespace platform {

struct Window;

struct NonClientLayout {
    Rect window, caption, sys_box, min_box, max_box, menu_bar, client;
};

NonClientLayout nonclient_layout(const Window& w);

}  // namespace platform
