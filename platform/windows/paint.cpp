// Painting: update areas, WM_PAINT, BeginPaint and EndPaint, the erasing of
// the background, and the window DCs of GetDC.
//
// A window's update area is kept as one rectangle, the bounding box of all
// that was invalidated; the paint DC is clipped to it.
#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

bool showing(const Window& w) {
    for (const Window* p = &w; p; p = is_child(*p) ? find_window(p->parent) : nullptr)
        if (!p->visible || p->minimized) return false;
    return true;
}

bool paint_in(Window& w, HWND filter, bool inside, HWND& out) {
    inside = inside || !filter || w.self == filter;
    if (inside && !w.update.empty()) {
        out = w.self;
        return true;
    }
    for (HWND c : w.children)
        if (Window* cw = find_window(c); cw && cw->visible && paint_in(*cw, filter, inside, out)) return true;
    return false;
}

// Set whenever an update area grows, and cleared by a search for a window
// to paint that finds none and no update area anywhere, on a window shown
// or not: while it is clear the search, which every retrieval of a message
// makes (the renderer's at every row), ends at once.
bool g_updates = false;

// The surface a screen DC draws on: GetDC(NULL) answers questions about the
// display, and what is drawn through it goes nowhere.
std::shared_ptr<Surface> screen_surface() {
    static auto s = std::make_shared<Surface>(1, 1);
    return s;
}

}  // namespace

void invalidate(Window& w, const Rect& area, bool erase) {
    if (!showing(w)) return;
    Rect r = area.intersect(client_rect(w));
    if (r.empty()) return;
    w.update = w.update.unite(r);
    w.erase = w.erase || erase;
    g_updates = true;
    for (HWND c : w.children) {
        Window* cw = find_window(c);
        if (!cw || !cw->visible) continue;
        Insets in = frame_insets(*cw);
        Rect in_child = r.intersect(cw->rect).offset(-cw->rect.left - in.left, -cw->rect.top - in.top);
        invalidate(*cw, in_child, erase);
        // Its frame lies under the parent's paint too.
        if (!r.intersect(cw->rect).empty()) draw_nonclient(*cw);
    }
}

void invalidate_frame(Window& w) {
    if (showing(w)) draw_nonclient(w);
}

bool find_window_to_paint(HWND filter, HWND& out) {
    if (!g_updates) return false;
    const auto& order = stacking_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = find_window(*it);
        if (w && w->visible && !w->minimized && paint_in(*w, filter, false, out)) return true;
    }
    if (!filter && !any_update_area()) g_updates = false;
    return false;
}

}  // namespace platform

using namespace platform;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = find_window(hwnd);
    if (!w) return;
    Rect r = rect ? Rect{rect->left, rect->top, rect->right, rect->bottom} : client_rect(*w);
    invalidate(*w, r, erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find_window(hwnd);
    if (!w) return;
    if (!rect) {
        w->update = Rect{};
        w->erase = false;
        return;
    }
    // Validating a band that spans the update area trims it; anything else
    // leaves the bounding box as it is.
    Rect v{rect->left, rect->top, rect->right, rect->bottom};
    Rect& u = w->update;
    if (v.left <= u.left && v.right >= u.right) {
        if (v.top <= u.top && v.bottom > u.top) u.top = std::min(v.bottom, u.bottom);
        else if (v.bottom >= u.bottom && v.top < u.bottom) u.bottom = std::max(v.top, u.top);
    } else if (v.top <= u.top && v.bottom >= u.bottom) {
        if (v.left <= u.left && v.right > u.left) u.left = std::min(v.right, u.right);
        else if (v.right >= u.right && v.left < u.right) u.right = std::max(v.left, u.left);
    }
    if (u.empty()) {
        u = Rect{};
        w->erase = false;
    }
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = RECT{w->update.left, w->update.top, w->update.right, w->update.bottom};
    bool any = !w->update.empty();
    if (any && erase && w->erase) {
        HDC hdc = GetDC(hwnd);
        if (DeviceContext* dc = find_dc(hdc)) dc->clip = dc->clip.intersect(w->update.offset(dc->origin_x, dc->origin_y));
        bool erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
        ReleaseDC(hwnd, hdc);
        if (erased && (w = find_window(hwnd))) w->erase = false;
    }
    return any;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = find_window(hwnd);
    if (!w || !ps) return nullptr;
    Window* top = top_level_of(w);
    Rect area = w->update.intersect(client_rect(*w));
    bool erase = w->erase;
    w->update = Rect{};
    w->erase = false;
    Rect client = client_rect_on_surface(*w);
    Rect clip = area.offset(client.left, client.top).intersect(client_clip_on_surface(*w));
    HDC hdc = create_dc(DeviceContext::Kind::Paint, hwnd, top->surface, client.left, client.top, clip);
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = RECT{area.left, area.top, area.right, area.bottom};
    ps->fErase = TRUE;
    if (erase && hdc) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return;
    DeviceContext* dc = find_dc(ps->hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Paint || dc->hwnd != hwnd) return;
    destroy_dc(ps->hdc);
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return create_dc(DeviceContext::Kind::Window, nullptr, screen_surface(), 0, 0, Rect{0, 0, 1, 1});
    Window* w = find_window(hwnd);
    if (!w) return nullptr;
    Rect client = client_rect_on_surface(*w);
    return create_dc(DeviceContext::Kind::Window, hwnd, top_level_of(w)->surface, client.left, client.top,
                     client_clip_on_surface(*w));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Window || dc->hwnd != hwnd) return 0;
    return destroy_dc(hdc) ? 1 : 0;
}

void UpdateWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !w->visible) return;
    if (!w->update.empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!(w = find_window(hwnd))) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateWindow(c);
}
