// Showing and hiding a window, minimising, maximising and restoring it,
// and enabling it.
#include "platform/display/display.h"
#include "platform/windows/internal.h"

namespace platform {

// The parent, or the windows underneath, repaint what this one covered. Passing on the activation
// comes last because it sends messages whose handlers may destroy w, so a caller has to look the
// window up again before using it.
void hide_window(Window& w) {
    w.visible = false;
    if (is_child(w)) {
        expose_in_parent(w, w.rect);
        return;
    }
    sync_host_window(w);
    expose_below(w, w.rect);
    pass_activation(w);
}

void minimize_window(Window& w) {
    if (w.minimized || is_child(w)) return;
    // While maximised, rect holds the full-screen frame and restore_rect already holds the normal
    // place; copying rect over it would lose that place.
    if (!w.maximized) w.restore_rect = w.rect;
    w.minimized = true;
    // A minimised window still counts as visible. The minimized flag is what keeps it out of
    // presentation, exposure and hit testing.
    w.visible = true;
    sync_host_window(w);
    refresh_dcs(w);
    if (w.sized_once) SendMessage(w.self, WM_SIZE, SIZE_MINIMIZED, 0);
}

// Goes back one step at a time: minimising leaves the maximized flag alone, so a window minimised
// from full screen returns to full screen first, and a second call takes it to restore_rect.
void restore_window(Window& w) {
    if (is_child(w)) return;
    if (w.minimized) {
        w.minimized = false;
        sync_host_window(w);
        refresh_dcs(w);
        invalidate_frame(w);
        invalidate(w, client_rect(w), true);
        if (w.sized_once) send_size(w, w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
    } else if (w.maximized) {
        w.maximized = false;
        set_window_rect(w, w.restore_rect, SIZE_RESTORED);
    }
}

}  // namespace platform

using namespace platform;

// Returns whether the window was visible before, not whether the call worked. A handler of any
// message sent here may destroy the window, hence the repeated lookups.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_visible = w->visible;
    if (cmd == SW_HIDE) {
        if (!w->visible) return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if ((w = find_window(hwnd))) hide_window(*w);
        return was_visible;
    }
    bool activate = cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && cmd != SW_SHOWMINNOACTIVE && !is_child(*w) &&
                    w->host_kind != HostWindow::Kind::Popup;
    if (!w->visible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = find_window(hwnd))) return was_visible;
        w->visible = true;
        if (!is_child(*w)) {
            raise_window(hwnd);
            sync_host_window(*w);
        }
        invalidate_frame(*w);
        invalidate(*w, client_rect(*w), true);
    }
    if (activate) activate_window(hwnd);
    if (!(w = find_window(hwnd))) return was_visible;
    // Until the first show, set_window_rect holds back WM_SIZE and WM_MOVE. The flag goes up here,
    // and the first show then sends both itself.
    bool first = !w->sized_once;
    w->sized_once = true;
    switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // The program hears its real client size before the SIZE_MINIMIZED message, which carries
        // a size of zero.
        if (first) send_size(*w, SIZE_RESTORED), send_move(*w);
        if ((w = find_window(hwnd))) minimize_window(*w);
        return was_visible;
    case SW_SHOWMAXIMIZED:
        if (!w->maximized && !is_child(*w)) {
            w->restore_rect = w->rect;
            w->maximized = true;
            // The frame hangs over the screen edges so that the client area fills the screen: with
            // a border of 4 on a 640 by 480 display the rect is -4, -4, 644, 484.
            int b = frame_border(w->style, w->ex_style);
            set_window_rect(*w, Rect{-b, -b, display().width() + b, display().height() + b}, SIZE_MAXIMIZED);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->minimized || w->maximized) {
            restore_window(*w);
            return was_visible;
        }
        break;
    default: break;
    }
    if (first && (w = find_window(hwnd))) {
        send_size(*w, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        if ((w = find_window(hwnd))) send_move(*w);
    }
    return was_visible;
}

BOOL IsWindowVisible(HWND hwnd) {
    // A child shows only if its whole chain of parents does. Owners are not consulted, so the walk
    // ends at the top-level window.
    for (Window* w = find_window(hwnd); w; w = is_child(*w) ? find_window(w->parent) : nullptr)
        if (!w->visible) return FALSE;
    return find_window(hwnd) != nullptr;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->maximized;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = w->disabled;
    // No change means no WM_ENABLE. The return value is the earlier disabled state, so 0 also
    // comes back when an enabled window is disabled.
    if (w->disabled == !enable) return was_disabled;
    w->disabled = !enable;
    if (!enable) {
        if (GetCapture() == hwnd) ReleaseCapture();
        if (Window* f = find_window(GetFocus()); f && (f == w || IsChild(hwnd, f->self))) SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !w->disabled;
}
