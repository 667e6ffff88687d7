// DefWindowProc: what a window does with the messages its own procedure
// leaves alone. It closes and destroys, erases with the class brush,
// paints nothing, keeps the caption text, draws the frame's active state,
// turns clicks on the frame into system commands, and runs the menu's
// keyboard and mouse interface, whose tracking is modal inside this call.
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/messages/internal.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"

namespace platform {

namespace {

// Alt pressed and released with no other key between enters the menu bar.
bool g_alt_alone = false;

// Returns 1 when the background was filled and 0 when it was left as it was, which includes a
// class with no brush.
LRESULT erase_background(HWND hwnd, HDC hdc) {
    Window* w = find_window(hwnd);
    DeviceContext* dc = find_dc(hdc);
    if (!w || !dc || !dc->surface || !w->cls->background) return 0;
    HBRUSH brush = w->cls->background;
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    Pixel p;
    // Small values are colour indexes plus one, which keeps index 0 distinct from a null brush: a
    // value of 6 gives sys_color(5). Anything larger is looked up as a real brush handle.
    if (value >= 1 && value <= COLOR_BTNHIGHLIGHT + 1) {
        p = chrome::sys_color(static_cast<int>(value - 1));  // (HBRUSH)(COLOR_x + 1)
    } else if (BrushObject* b = find_gdi<BrushObject>(brush)) {
        if (b->style == BS_NULL) return 0;
        p = resolve_color(*dc, b->color);
    } else {
        return 0;
    }
    // The fill covers the DC's clip, not the whole client area, so pixels outside the clip are
    // kept.
    dc->surface->fill(dc->clip, p);
    return 1;
}

LRESULT get_text(Window& w, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    // The size counts the terminating zero: a buffer of 5 receives "Hell" from "Hello", and the
    // result is 4.
    size_t n = std::min<size_t>(size - 1, w.text.size());
    std::memcpy(out, w.text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT set_text(Window& w, LPARAM text) {
    w.text = text ? reinterpret_cast<const char*>(text) : "";
    // Only a top-level window shows its text in a caption and in the host's title; a child just
    // stores it and is not repainted here.
    if (!is_child(w)) {
        sync_host_window(w);
        invalidate_frame(w);
    }
    return TRUE;
}

// The edges and corners of a sizing border, by hit-test code.
struct SizingEdge {
    WPARAM hit;
    FrameEdge edge;
};
constexpr SizingEdge kSizingEdges[] = {
    {HTTOP, FrameEdge::Top},         {HTBOTTOM, FrameEdge::Bottom},         {HTLEFT, FrameEdge::Left},
    {HTRIGHT, FrameEdge::Right},     {HTTOPLEFT, FrameEdge::TopLeft},       {HTTOPRIGHT, FrameEdge::TopRight},
    {HTBOTTOMLEFT, FrameEdge::BottomLeft}, {HTBOTTOMRIGHT, FrameEdge::BottomRight},
};

// A press on the caption or on a sizing border of a top-level window that
// is neither minimised nor maximised asks the host for the window
// system's move or resize. Where it starts one, the press is the window
// system's from then on, and its release will not come.
void ask_move_or_resize(Window& w, WPARAM hit) {
    if (is_child(w) || w.minimized || w.maximized) return;
    bool started = false;
    if (hit == HTCAPTION) {
        started = host().begin_move(w.self);
    } else if (w.style & WS_THICKFRAME) {
        for (const SizingEdge& e : kSizingEdges)
            if (e.hit == hit) started = host().begin_resize(w.self, e.edge);
    }
    if (started) let_button_go(VK_LBUTTON);
}

LRESULT nc_button_down(HWND hwnd, WPARAM hit, LPARAM lParam) {
    int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    if (Window* w = find_window(hwnd)) ask_move_or_resize(*w, hit);
    switch (hit) {
    case HTMENU: track_menu_by_mouse(hwnd, x, y, false); return 0;
    case HTSYSMENU: track_menu_by_mouse(hwnd, x, y, true); return 0;
    case HTMINBUTTON: SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); return 0;
    case HTMAXBUTTON: SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam); return 0;
    default: return 0;
    }
}

LRESULT sys_command(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    // The low four bits of a system command are not part of its code, so 0xF063 is handled as
    // 0xF060.
    switch (cmd & 0xFFF0) {
    // Closing goes through WM_CLOSE so that the window's own procedure can refuse it; the window
    // is destroyed only if that message comes back to DefWindowProc.
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    // The letter comes from sys_char; sys_key sends 0 when the menu bar is entered without one.
    case SC_KEYMENU: track_menu_by_key(hwnd, static_cast<char>(lParam)); return 0;
    case SC_MOUSEMENU:
        track_menu_by_mouse(hwnd, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)), false);
        return 0;
    default: return 0;
    }
}

// Keys pressed with Alt: Alt alone and F10 enter the menu bar, Alt+F4
// closes. A child window hands them to its parent, whose menu it is.
LRESULT sys_key(HWND hwnd, UINT message, WPARAM vk, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (w && is_child(*w)) return SendMessage(w->parent, message, vk, lParam);
    if (message == WM_SYSKEYDOWN) {
        // Every system key press rewrites the flag, so any key but Alt clears it. So does Alt's
        // own auto-repeat: holding Alt down and then releasing it does not enter the menu.
        g_alt_alone = vk == VK_MENU && !(lParam & KF_REPEAT_BIT);
        if (vk == VK_F4 && (lParam & KF_ALTDOWN_BIT)) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (vk == VK_F10) SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    if (vk == VK_MENU && g_alt_alone) {
        // Cleared before the command is sent, because menu tracking runs inside that SendMessage
        // and handles further keys before it returns.
        g_alt_alone = false;
        SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

LRESULT sys_char(HWND hwnd, WPARAM ch, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (w && is_child(*w)) return SendMessage(w->parent, WM_SYSCHAR, ch, lParam);
    // A character typed with Alt means Alt was not pressed alone, so its release must not enter
    // the menu bar again.
    g_alt_alone = false;
    if (!(lParam & KF_ALTDOWN_BIT)) {
        MessageBeep(0);
        return 0;
    }
    SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch & 0xFF));
    return 0;
}

LRESULT nc_activate(HWND hwnd, WPARAM active) {
    Window* w = find_window(hwnd);
    if (!w) return TRUE;
    w->active_frame = active != FALSE;
    invalidate_frame(*w);
    return TRUE;
}

void activate_focus(HWND hwnd, WPARAM state) {
    // The activation state is in the low word only, so the high word is dropped before the
    // comparison.
    if (LOWORD(state) == WA_INACTIVE || IsIconic(hwnd)) return;
    HWND focus = GetFocus();
    // Focus already on the window or one of its descendants is left there, so a control that has
    // it is not robbed by its parent's activation.
    if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
}

}  // namespace

void forget_alt_alone() { g_alt_alone = false; }

}  // namespace platform

using namespace platform;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (message) {
    // Zero here would make window creation fail.
    case WM_NCCREATE:        return TRUE;
    case WM_CLOSE:           DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND:      return erase_background(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair draws nothing but clears the update area; without it the window would be sent
        // WM_PAINT again and again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETTEXT:         return get_text(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:   return static_cast<LRESULT>(w->text.size());
    case WM_SETTEXT:         return set_text(*w, lParam);
    case WM_NCACTIVATE:      return nc_activate(hwnd, wParam);
    case WM_ACTIVATE:        activate_focus(hwnd, wParam); return 0;
    case WM_MOUSEACTIVATE:   return 1;
    case WM_NCHITTEST:       return hit_test(*w, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
    case WM_NCLBUTTONDOWN:   return nc_button_down(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:        return sys_key(hwnd, message, wParam, lParam);
    case WM_SYSCHAR:         return sys_char(hwnd, wParam, lParam);
    case WM_SYSCOMMAND:      return sys_command(hwnd, wParam, lParam);
    case WM_KEYDOWN:
        // An ordinary key press also ends the Alt-alone sequence.
        if (wParam != VK_MENU) g_alt_alone = false;
        return 0;
    default:                 return 0;
    }
}
