// Size and place: changing a window's rect, with the WM_MOVE and WM_SIZE
// it sends and the repainting it asks for, of itself and of what it no
// longer covers; MoveWindow and SetWindowPos; and the menu bar, whose
// coming and going changes the client area.
#include "platform/gdi/dc.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"

namespace platform {

// The parts of other top-level windows that a window no longer covers are
// repainted, as their owners would expect on a screen without backing stores.
void expose_below(const Window& gone, const Rect& old_frame) {
    for (HWND h : stacking_order()) {
        if (h == gone.self) continue;
        Window* o = find_window(h);
        if (!o || !o->visible || o->minimized) continue;
        Rect overlap = old_frame.intersect(o->rect);
        if (overlap.empty()) continue;
        int cx, cy;
        client_origin_on_screen(*o, cx, cy);
        invalidate(*o, overlap.offset(-cx, -cy), true);
    }
}

// A child's window area on its parent's client area goes to the parent for repainting.
void expose_in_parent(const Window& child, const Rect& old_rect) {
    if (Window* p = find_window(child.parent)) invalidate(*p, old_rect, true);
}

// Keeps every DC of a window (and of its children) drawing where the window now is.
void refresh_dcs(Window& w) {
    device_contexts().for_each([&](uint32_t, DeviceContext& dc) {
        Window* owner = find_window(dc.hwnd);
        if (!owner || top_level_of(owner) != top_level_of(&w)) return;
        Rect client = client_rect_on_surface(*owner);
        Rect clip = client_clip_on_surface(*owner);
        if (dc.kind == DeviceContext::Kind::Paint) {
            int dx = client.left - dc.origin_x, dy = client.top - dc.origin_y;
            dc.clip = dc.clip.offset(dx, dy).intersect(clip);
        } else {
            dc.clip = clip;
        }
        dc.origin_x = client.left;
        dc.origin_y = client.top;
        if (Window* top = top_level_of(owner)) dc.surface = top->surface;
    });
}

void send_size(Window& w, UINT type) {
    Rect c = client_rect(w);
    SendMessage(w.self, WM_SIZE, type, MAKELPARAM(c.width(), c.height()));
}

void send_move(Window& w) {
    int x, y;
    if (is_child(w)) {
        Insets in = frame_insets(w);
        x = w.rect.left + in.left;
        y = w.rect.top + in.top;
    } else {
        client_origin_on_screen(w, x, y);
    }
    SendMessage(w.self, WM_MOVE, 0, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
}

void set_window_rect(Window& w, const Rect& rect, UINT size_type) {
    Rect old = w.rect;
    Rect old_client = client_rect(w);
    int old_client_top = client_rect_on_surface(w).top;
    w.rect = rect;
    if (rect.width() < 0) w.rect.right = w.rect.left;
    if (rect.height() < 0) w.rect.bottom = w.rect.top;
    bool moved = old.left != w.rect.left || old.top != w.rect.top;
    bool sized = old.width() != w.rect.width() || old.height() != w.rect.height();
    if (!is_child(w)) {
        if (sized) w.surface->resize(w.rect.width(), w.rect.height(), chrome::sys_color(COLOR_WINDOW));
        sync_host_window(w);
        if (w.visible) expose_below(w, old);
    } else if (w.visible) {
        expose_in_parent(w, old);
        expose_in_parent(w, w.rect);
    }
    refresh_dcs(w);
    if (sized || moved) invalidate_frame(w);
    Rect now_client = client_rect(w);
    if (moved && w.sized_once) send_move(w);
    if (now_client != old_client || size_type != SIZE_RESTORED) {
        UINT style = w.cls ? w.cls->style : 0;
        // A menu bar that wrapped onto more lines, or fewer, moved what the
        // client area showed: all of it is drawn again.
        bool whole = ((style & CS_HREDRAW) && now_client.width() != old_client.width()) ||
                     ((style & CS_VREDRAW) && now_client.height() != old_client.height()) ||
                     client_rect_on_surface(w).top != old_client_top;
        if (whole) {
            invalidate(w, now_client, true);
        } else {
            invalidate(w, Rect{old_client.right, 0, now_client.right, now_client.bottom}, true);
            invalidate(w, Rect{0, old_client.bottom, now_client.right, now_client.bottom}, true);
        }
        if (w.sized_once) send_size(w, size_type);
    }
}

}  // namespace platform

using namespace platform;

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    if (w->minimized || w->maximized) {
        w->restore_rect = Rect{x, y, x + width, y + height};
        return TRUE;
    }
    set_window_rect(*w, Rect{x, y, x + width, y + height}, SIZE_RESTORED);
    if (!repaint) {
        if ((w = find_window(hwnd))) w->update = Rect{}, w->erase = false;
    }
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    Rect r = w->rect;
    if (flags & SWP_NOMOVE) x = r.left, y = r.top;
    if (flags & SWP_NOSIZE) width = r.width(), height = r.height();
    if (!(flags & SWP_NOZORDER) && !is_child(*w)) raise_window(hwnd);
    if (Rect{x, y, x + width, y + height} != r) set_window_rect(*w, Rect{x, y, x + width, y + height}, SIZE_RESTORED);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !is_child(*w) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = find_window(hwnd);
    if (!w || is_child(*w) || (menu && !find_menu(menu))) return FALSE;
    Rect old = client_rect(*w);
    w->menu = menu;
    refresh_dcs(*w);
    invalidate_frame(*w);
    if (client_rect(*w) != old) {
        invalidate(*w, client_rect(*w), true);
        if (w->sized_once) send_size(*w, SIZE_RESTORED);
    }
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    if (Window* w = find_window(hwnd)) invalidate_frame(*w);
}
