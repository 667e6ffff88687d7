// Keyboard and mouse input: turning host events into messages, the key
// state, mouse capture and the keyboard focus, which the host hears of
// whenever it goes into a text field or out of every one.
//
// Mouse messages go to the window under the mouse, or to the capture
// window, in whose client coordinates they then come even when they lie
// outside it (negative included). Keys go to the focus window, or to the
// active window when nothing has the focus. A key pressed with Alt (and
// Alt or F10 alone) comes as WM_SYSKEYDOWN, which DefWindowProc turns into
// the keyboard interface of the menu.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/core/charset.h"
#include "platform/display/display.h"
#include "platform/messages/internal.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

struct InputState {
    std::array<uint8_t, 256> keys{};        // as of the messages retrieved: 0x80 down, 0x01 toggled
    std::array<uint8_t, 256> async_keys{};  // as the events arrived
    HWND capture = nullptr;
    HWND focus = nullptr;
    POINT cursor{};
    // The text field the host was last told has the focus: its top-level
    // window (null for none) and its place on that window's frame.
    HWND field_top = nullptr;
    Rect field;
};

InputState& input() {
    static InputState s;
    return s;
}

bool down(const std::array<uint8_t, 256>& keys, UINT vk) { return (keys[vk & 0xFF] & 0x80) != 0; }

// Mouse buttons share the key tables under their virtual keys. 0 means no button, and callers then
// leave the tables alone.
UINT button_vk(uint8_t button) {
    switch (button) {
    case kLeftButton: return VK_LBUTTON;
    case kRightButton: return VK_RBUTTON;
    case kMiddleButton: return VK_MBUTTON;
    default: return 0;
    }
}

// Returns 0 when the event has no message, which convert_mouse reports as false. The tables are
// indexed by button number, so entry 0 is only a filler and the range check must come before the
// lookup. Outside the client area only moves and the left button give a message.
UINT mouse_message(const HostEvent& ev, bool client) {
    static constexpr UINT kDown[] = {0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static constexpr UINT kUp[] = {0, WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    if (ev.kind == HostEventKind::MouseMove) return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    if (ev.button < 1 || ev.button > 3) return 0;
    if (!client) {
        if (ev.button != kLeftButton) return 0;
        return ev.kind == HostEventKind::MouseDown ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
    }
    return ev.kind == HostEventKind::MouseDown ? kDown[ev.button] : kUp[ev.button];
}

WPARAM mouse_keys(const HostEvent& ev) {
    // A copy, because the shared table changes only when the message is retrieved. The event's own
    // button is applied to the copy: a left press with nothing held gives MK_LBUTTON, and a left
    // release with Shift held gives MK_SHIFT alone.
    auto keys = input().keys;
    if (UINT vk = button_vk(ev.button)) {
        if (ev.kind == HostEventKind::MouseDown) keys[vk] |= 0x80;
        if (ev.kind == HostEventKind::MouseUp) keys[vk] &= 0x7F;
    }
    WPARAM w = 0;
    if (down(keys, VK_LBUTTON)) w |= MK_LBUTTON;
    if (down(keys, VK_RBUTTON)) w |= MK_RBUTTON;
    if (down(keys, VK_MBUTTON)) w |= MK_MBUTTON;
    if (down(keys, VK_SHIFT)) w |= MK_SHIFT;
    if (down(keys, VK_CONTROL)) w |= MK_CONTROL;
    return w;
}

// The keyboard went elsewhere, and its releases with it: every key comes
// up, with no message. The mouse buttons, whose releases still come, stay.
void let_keys_go(std::array<uint8_t, 256>& keys) {
    for (UINT vk = 0; vk < keys.size(); ++vk)
        if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON) keys[vk] &= 0x7F;
}

// Tells the host when the focus has gone into a text field, or out of
// every one, so that it can show a keyboard or place an input method.
void report_text_field() {
    InputState& s = input();
    Window* f = find_window(s.focus);
    Window* top = f ? top_level_of(f) : nullptr;
    if (f && top && f->cls && f->cls->text_field) {
        Rect field = window_rect_on_surface(*f);
        if (s.field_top == top->self && s.field == field) return;
        s.field_top = top->self;
        s.field = field;
        host().show_text_field(top->self, field);
    } else if (s.field_top) {
        host().show_text_field(std::exchange(s.field_top, nullptr), std::nullopt);
    }
}

// Each coordinate is cut to 16 bits with its sign pattern kept: -5 is packed as 0xFFFB and reads
// back as -5 through a signed 16-bit cast.
LPARAM point_lparam(int x, int y) { return MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

// Whether a window and every window above it are enabled.
bool enabled_path(HWND hwnd) {
    // The walk ends at the first window that is not a child. A handle naming no window passes as
    // enabled, so callers check for a null target themselves.
    for (Window* w = find_window(hwnd); w; w = is_child(*w) ? find_window(w->parent) : nullptr)
        if (w->disabled) return false;
    return true;
}

bool convert_mouse(const HostEvent& ev, MSG& out) {
    Window* top = find_window(ev.hwnd);
    InputState& s = input();
    Window* cap = find_window(s.capture);
    if (!top && !cap) return false;
    // Event positions count from the top-level window's frame corner. With the frame at (100, 50),
    // an event at (30, 40) is at (130, 90) on the screen; a capture window whose client origin is
    // (140, 100) then receives (-10, -10).
    int sx = (top ? top->rect.left : 0) + ev.x, sy = (top ? top->rect.top : 0) + ev.y;
    out = MSG{};
    out.pt = POINT{sx, sy};
    out.wParam = mouse_keys(ev);
    // Capture bypasses both the hit test and the enabled check, and the message is a client one
    // wherever the mouse is.
    if (cap) {
        int cx, cy;
        client_origin_on_screen(*cap, cx, cy);
        out.hwnd = cap->self;
        out.message = mouse_message(ev, true);
        out.lParam = point_lparam(sx - cx, sy - cy);
        return out.message != 0;
    }
    int hit = HTNOWHERE;
    HWND target = window_from_screen_point(sx, sy, &hit);
    if (!target || !enabled_path(target)) return false;
    Window* w = find_window(target);
    out.hwnd = target;
    if (hit == HTCLIENT) {
        int cx, cy;
        client_origin_on_screen(*w, cx, cy);
        out.message = mouse_message(ev, true);
        out.lParam = point_lparam(sx - cx, sy - cy);
    } else {
        out.message = mouse_message(ev, false);
        // A non-client message carries the hit code in place of the key flags, and its position
        // stays in screen coordinates.
        out.wParam = static_cast<WPARAM>(hit);
        out.lParam = point_lparam(sx, sy);
    }
    return out.message != 0;
}

bool convert_key(const HostEvent& ev, MSG& out) {
    InputState& s = input();
    HWND target = find_window(s.focus) ? s.focus : active_window();
    if (!target || !enabled_path(target)) return false;
    bool alt = down(s.keys, VK_MENU) || (ev.vk == VK_MENU && ev.kind == HostEventKind::KeyDown);
    bool ctrl = down(s.keys, VK_CONTROL);
    bool sys = ev.vk == VK_F10 || ev.vk == VK_MENU || (alt && !ctrl) || !find_window(s.focus);
    out = MSG{};
    out.hwnd = target;
    out.pt = s.cursor;
    LPARAM lp = 1;
    if (alt && ev.kind != HostEventKind::Char) lp |= KF_ALTDOWN_BIT;
    switch (ev.kind) {
    case HostEventKind::KeyDown:
        out.message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
        out.wParam = ev.vk;
        if (down(s.keys, ev.vk)) lp |= KF_REPEAT_BIT;  // a press of a key already down
        break;
    case HostEventKind::KeyUp:
        out.message = sys ? WM_SYSKEYUP : WM_KEYUP;
        out.wParam = ev.vk;
        lp |= KF_REPEAT_BIT | KF_UP_BIT;
        break;
    default:  // a character of an input method, if the program's set has it
        out.wParam = char_of_unicode(ev.ch);
        if (out.wParam == 0) return false;
        out.message = alt && !ctrl ? WM_SYSCHAR : WM_CHAR;
        break;
    }
    out.lParam = lp;
    return true;
}

}  // namespace

bool is_window_manager_event(const HostEvent& ev) {
    switch (ev.kind) {
    case HostEventKind::Moved:
    case HostEventKind::Resized:
    case HostEventKind::Minimized:
    case HostEventKind::Restored:
    case HostEventKind::Activated:
    case HostEventKind::FocusLost:
    case HostEventKind::ScreenResized:
    case HostEventKind::Destroyed: return true;
    default: return false;
    }
}

void handle_window_manager_event(const HostEvent& ev) {
    if (ev.kind == HostEventKind::FocusLost) {
        // Neither a stuck key nor a release that never came: an Alt that
        // was down enters no menu bar when it comes up elsewhere.
        let_keys_go(input().keys);
        forget_alt_alone();
        return;
    }
    if (ev.kind == HostEventKind::ScreenResized) {
        // The palette stays as it is; windows stay where they are.
        display().resize(std::max(ev.width, 1), std::max(ev.height, 1));
        return;
    }
    Window* w = find_window(ev.hwnd);
    if (!w || is_child(*w)) return;
    switch (ev.kind) {
    case HostEventKind::Moved:
        set_window_rect(*w, w->rect.offset(ev.x - w->rect.left, ev.y - w->rect.top), SIZE_RESTORED);
        break;
    case HostEventKind::Resized:
        if (!w->minimized)
            set_window_rect(*w, Rect{w->rect.left, w->rect.top, w->rect.left + ev.width, w->rect.top + ev.height},
                            w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        break;
    case HostEventKind::Minimized: minimize_window(*w); break;
    case HostEventKind::Restored: restore_window(*w); break;
    case HostEventKind::Destroyed:
        // Nothing of the window can be seen or used any more, even while it
        // waits for a dialog it owns.
        if (w->cls->host_window_gone) w->cls->host_window_gone(w->self);
        else PostMessage(w->self, WM_CLOSE, 0, 0);
        break;
    case HostEventKind::Activated:
        if (w->host_kind == HostWindow::Kind::Popup) break;
        if (w->disabled) {
            if (Window* popup = enabled_owned_popup(*w)) activate_window(popup->self);
        } else {
            activate_window(w->self);
        }
        break;
    default: break;
    }
}

// On false, `out` may already be partly filled in, so it is meaningful only when the result is
// true.
bool convert_input(const HostEvent& ev, MSG& out) {
    switch (ev.kind) {
    case HostEventKind::MouseMove:
    case HostEventKind::MouseDown:
    case HostEventKind::MouseUp: return convert_mouse(ev, out);
    case HostEventKind::KeyDown:
    case HostEventKind::KeyUp:
    case HostEventKind::Char: return convert_key(ev, out);
    case HostEventKind::Close: {
        // The window manager's close button is the window's own close command.
        Window* w = find_window(ev.hwnd);
        if (!w || w->disabled) return false;
        out = MSG{};
        out.hwnd = w->self;
        out.message = WM_SYSCOMMAND;
        out.wParam = SC_CLOSE;
        return true;
    }
    default: return false;
    }
}

void drop_input(const HostEvent& ev) {
    // A release that reaches no window (its window was minimised or
    // disabled since the press) still lets its button or key go.
    InputState& s = input();
    if (ev.kind == HostEventKind::MouseUp)
        if (UINT vk = button_vk(ev.button)) s.keys[vk] &= 0x7F;
    if (ev.kind == HostEventKind::KeyUp) s.keys[ev.vk & 0xFF] &= 0x7F;
    if (ev.kind != HostEventKind::MouseDown && ev.kind != HostEventKind::Close) return;
    Window* top = find_window(ev.hwnd);
    if (!top || !top->disabled) return;
    if (Window* popup = enabled_owned_popup(*top)) activate_window(popup->self);
    MessageBeep(0);
}

void note_arrived_input(const HostEvent& ev) {
    InputState& s = input();
    switch (ev.kind) {
    case HostEventKind::KeyDown: s.async_keys[ev.vk & 0xFF] |= 0x80; break;
    case HostEventKind::KeyUp: s.async_keys[ev.vk & 0xFF] &= 0x7F; break;
    case HostEventKind::FocusLost: let_keys_go(s.async_keys); break;
    case HostEventKind::MouseMove:
    case HostEventKind::MouseDown:
    case HostEventKind::MouseUp:
        if (Window* top = find_window(ev.hwnd)) s.cursor = POINT{top->rect.left + ev.x, top->rect.top + ev.y};
        if (UINT vk = button_vk(ev.button)) {
            if (ev.kind == HostEventKind::MouseDown) s.async_keys[vk] |= 0x80;
            if (ev.kind == HostEventKind::MouseUp) s.async_keys[vk] &= 0x7F;
        }
        break;
    default: break;
    }
}

void note_retrieved_input(const MSG& msg, uint32_t) {
    InputState& s = input();
    auto press = [&](UINT vk) {
        // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it
        // alone. From 0x00, a press gives 0x81, a repeat 0x81, the release 0x01, and the next
        // press 0x80.
        if (!(s.keys[vk] & 0x80)) s.keys[vk] ^= 0x01;
        s.keys[vk] |= 0x80;
    };
    auto release = [&](UINT vk) { s.keys[vk] &= 0x7F; };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: press(msg.wParam & 0xFF); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: release(msg.wParam & 0xFF); break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: press(VK_LBUTTON); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: release(VK_LBUTTON); break;
    case WM_RBUTTONDOWN: press(VK_RBUTTON); break;
    case WM_RBUTTONUP: release(VK_RBUTTON); break;
    case WM_MBUTTONDOWN: press(VK_MBUTTON); break;
    case WM_MBUTTONUP: release(VK_MBUTTON); break;
    default: break;
    }
    // A press activates the top-level window it lands in.
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN ||
        msg.message == WM_NCLBUTTONDOWN) {
        // While the mouse is captured a press activates nothing, and a popup is never activated by
        // one.
        Window* top = top_level_of(find_window(msg.hwnd));
        if (top && !s.capture && top->host_kind != HostWindow::Kind::Popup && top->self != active_window())
            activate_window(top->self);
    }
}

// Returns 0 when the key gives no character. Ctrl with a letter gives its control code, so Ctrl+C
// is 3; Ctrl with any other key gives 0, which is why that test precedes the rest.
uint32_t key_char(UINT vk, bool shift, bool ctrl) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return vk - 'A' + 1;
        return shift ? vk : vk - 'A' + 'a';
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') {
        static constexpr char kShifted[] = ")!@#$%^&*(";
        return shift ? static_cast<uint8_t>(kShifted[vk - '0']) : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_DECIMAL: return '.';
    case VK_SUBTRACT: return '-';
    case VK_ADD: return '+';
    case 0xBD: return shift ? '_' : '-';  // the minus key
    case 0xBE: return shift ? '>' : '.';  // the full stop key
    default: return 0;
    }
}

void let_button_go(UINT vk) {
    InputState& s = input();
    s.keys[vk & 0xFF] &= 0x7F;
    s.async_keys[vk & 0xFF] &= 0x7F;
}

void forget_input_window(HWND hwnd) {
    InputState& s = input();
    if (s.capture == hwnd) ReleaseCapture();
    if (s.focus == hwnd) {
        s.focus = nullptr;
        report_text_field();
    }
}

// Only the state is replaced: no message is sent and the host is not called.
void reset_input() { input() = InputState{}; }

}  // namespace platform

using namespace platform;

HWND SetCapture(HWND hwnd) {
    InputState& s = input();
    HWND old = s.capture;
    if (!find_window(hwnd)) return old;
    s.capture = hwnd;
    Window* top = top_level_of(find_window(hwnd));
    // The host is given the top-level window, while capture keeps the exact window, child or not,
    // that convert_mouse addresses.
    host().grab_mouse(top ? top->self : nullptr);
    return old;
}

void ReleaseCapture(void) {
    InputState& s = input();
    if (!s.capture) return;
    s.capture = nullptr;
    host().grab_mouse(nullptr);
}

HWND GetCapture(void) { return find_window(input().capture) ? input().capture : nullptr; }

HWND SetFocus(HWND hwnd) {
    InputState& s = input();
    HWND old = find_window(s.focus) ? s.focus : nullptr;
    if (hwnd && !find_window(hwnd)) return old;
    if (hwnd == old) return old;
    if (hwnd) {
        Window* top = top_level_of(find_window(hwnd));
        if (top && top->self != active_window() && top->host_kind != HostWindow::Kind::Popup) {
            activate_window(top->self);  // which may itself set the focus
            if (s.focus == hwnd) return old;
            old = find_window(s.focus) ? s.focus : nullptr;
        }
    }
    s.focus = hwnd;
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    report_text_field();
    return old;
}

HWND GetFocus(void) { return find_window(input().focus) ? input().focus : nullptr; }

int GetKeyState(int vk) {
    uint8_t k = input().keys[vk & 0xFF];
    // The cast makes a held key negative, so callers can test the sign: 0x81 gives 0x8001 as a
    // signed 16-bit value, and 0x01 gives 1.
    return static_cast<int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Reads the table of arrived events, so it can show a key down before its message is retrieved.
// The toggle bit is not reported.
int GetAsyncKeyState(int vk) { return (input().async_keys[vk & 0xFF] & 0x80) ? static_cast<int16_t>(0x8000) : 0; }

// Gives the position of the last mouse event that arrived, without asking the host.
BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = input().cursor;
    return TRUE;
}

void MessageBeep(UINT) {}
