// The stacking order of the top-level windows and activation: which window
// is on top, which one is active, what becomes active when it hides or
// goes, and which window lies under a point of the screen.
#include <algorithm>

#include "platform/windows/internal.h"

namespace platform {

namespace {

// Runs from bottom to top: the last handle is the topmost window. Searches for the topmost
// therefore go through it in reverse. Child windows are not in it; their order is in their
// parent's children list.
std::vector<HWND>& stack() {
    static std::vector<HWND> s;
    return s;
}

HWND g_active = nullptr;

void restack_host() { host().restack(stack()); }

// The window that becomes active when `leaving` stops being so: its owner,
// or the topmost other visible, enabled window.
HWND next_active(const Window& leaving) {
    // The owner comes first, so closing a dialog returns to the window it belongs to, even if
    // another window lies higher.
    if (Window* o = find_window(leaving.owner))
        if (o->visible && !o->disabled && o->self != leaving.self) return o->self;
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        Window* o = find_window(*it);
        if (o && o->self != leaving.self && o->visible && !o->disabled && o->host_kind != HostWindow::Kind::Popup)
            return o->self;
    }
    return nullptr;
}

}  // namespace

// This is the live list, not a copy. Raising, creating or destroying a window changes it, so a
// loop that may do so has to collect its handles first, as DestroyWindow does.
const std::vector<HWND>& stacking_order() { return stack(); }

void raise_window(HWND hwnd) {
    auto& s = stack();
    auto it = std::find(s.begin(), s.end(), hwnd);
    if (it == s.end()) return;
    s.erase(it);
    // Pop-up menus stay above everything else.
    auto pos = s.end();
    // With A, B and the pop-up P from bottom to top, raising A removes it, steps back over P and
    // inserts it there, giving B, A, P. A pop-up itself goes to the very end.
    Window* w = find_window(hwnd);
    if (w && w->host_kind != HostWindow::Kind::Popup)
        while (pos != s.begin()) {
            Window* below = find_window(*(pos - 1));
            if (!below || below->host_kind != HostWindow::Kind::Popup) break;
            --pos;
        }
    s.insert(pos, hwnd);
    restack_host();
}

// Checks the handle against the table, so a window that is gone is never reported as active.
HWND active_window() { return find_window(g_active) ? g_active : nullptr; }

void activate_window(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || is_child(*w) || w->host_kind == HostWindow::Kind::Popup) return;
    raise_window(hwnd);
    if (g_active == hwnd) return;
    HWND old = active_window();
    // Set before any message goes out, so that handlers already see the new active window and a
    // nested activation can be noticed below.
    g_active = hwnd;
    if (Window* o = find_window(old)) {
        SendMessage(o->self, WM_NCACTIVATE, FALSE, 0);
        SendMessage(o->self, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        // The focus is dropped only if it still lies in the old window or its children; a handler
        // may have moved it already.
        if (Window* f = top_level_of(find_window(GetFocus())); f && f->self == old) SetFocus(nullptr);
    }
    // The deactivation handlers may have activated another window or destroyed this one. The
    // activation messages would then be out of date.
    if (g_active != hwnd || !find_window(hwnd)) return;
    host().activate(hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

// Finds the topmost window owned directly by w that can take input; windows owned by those are not
// searched.
Window* enabled_owned_popup(Window& w) {
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        Window* o = find_window(*it);
        if (o && o->owner == w.self && o->visible && !o->disabled && o->host_kind != HostWindow::Kind::Popup) return o;
    }
    return nullptr;
}

HWND window_from_screen_point(int x, int y, int* hit) {
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        Window* top = find_window(*it);
        if (!top || !top->visible || top->minimized || !top->rect.contains(x, y)) continue;
        Window* w = top;
        // Down through the children, topmost first.
        for (;;) {
            int cx, cy;
            client_origin_on_screen(*w, cx, cy);
            Window* next = nullptr;
            for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
                Window* ch = find_window(*c);
                // A child's rect is relative to its parent's client area. With that area at 100,
                // 50 on the screen, a child at 10, 10 to 60, 30 is hit from 110, 60 up to 160, 80.
                // The second test leaves out what sticks out of the parent's client area. Disabled
                // windows are found too.
                if (ch && ch->visible && ch->rect.offset(cx, cy).contains(x, y) &&
                    client_rect(*w).offset(cx, cy).contains(x, y)) {
                    next = ch;
                    break;
                }
            }
            if (!next) break;
            w = next;
        }
        if (hit) *hit = hit_test(*w, x, y);
        return w->self;
    }
    if (hit) *hit = HTNOWHERE;
    return nullptr;
}

void stack_window(HWND hwnd) {
    stack().push_back(hwnd);
    // Raising moves the new window below any open pop-up and tells the host the order.
    raise_window(hwnd);
}

void unstack_window(HWND hwnd) {
    std::erase(stack(), hwnd);
    host().destroy_window(hwnd);
    restack_host();
}

void forget_active(HWND hwnd) {
    if (g_active == hwnd) g_active = nullptr;
}

// While g_active still names w, activate_window sends it the deactivation messages. Only when no
// window can follow are they sent from here, with nothing active.
void pass_activation(Window& w) {
    if (g_active != w.self) return;
    HWND next = next_active(w);
    if (next)
        activate_window(next);
    else {
        g_active = nullptr;
        SendMessage(w.self, WM_NCACTIVATE, FALSE, 0);
        SendMessage(w.self, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

}  // namespace platform

using namespace platform;

HWND SetActiveWindow(HWND hwnd) {
    HWND old = active_window();
    activate_window(hwnd);
    return old;
}

HWND GetActiveWindow(void) { return active_window(); }

namespace platform {

void reset_windows() {
    // Copied because each DestroyWindow changes the stack. A window already destroyed along with
    // its owner is simply not found when its turn comes.
    std::vector<HWND> all(stack().rbegin(), stack().rend());
    for (HWND h : all) DestroyWindow(h);
    stack().clear();
    g_active = nullptr;
}

}  // namespace platform
