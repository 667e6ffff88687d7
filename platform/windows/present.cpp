// Presentation: handing the host what changed on each window's surface.
// Changes go out at most about 60 times a second by the host's clock while
// the program is busy, and at once whenever it is about to wait. A change
// of the hardware palette sends every surface whole, since every slot
// pixel may look different now.
#include "platform/display/display.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

constexpr Millis kFrame = 16;

}  // namespace

void present_windows(bool force) {
    static Millis last = 0;
    static uint64_t palette_version = ~uint64_t(0);
    Millis now = host().now();
    // A clock that went back is a new host's.
    if (!force && now >= last && now - last < kFrame) return;
    last = now;
    bool all = display().palette_version() != palette_version;
    palette_version = display().palette_version();
    for (HWND h : stacking_order()) {
        Window* w = find_window(h);
        if (!w || !w->surface) continue;
        if (all) w->surface->mark_all_dirty();
        if (!w->surface->has_dirty()) continue;
        std::vector<Rect> dirty = w->surface->take_dirty();
        if (w->visible && !w->minimized)
            host().present(h, *w->surface, display().hardware(), display().palette_version(), dirty);
    }
}

}  // namespace platform
