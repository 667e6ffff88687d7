// Single-line edit fields: a text with a caret and a selection, typing,
// Backspace and Delete, the arrows, Home and End (with Shift to select),
// placing the caret and selecting with the mouse, and Ctrl+C, Ctrl+X and
// Ctrl+V (or Ctrl+Insert, Shift+Delete and Shift+Insert) through the
// clipboard.
//
// Without ES_AUTOHSCROLL a field takes only as much text as its width
// shows: a character that would not fit is refused with a beep, and a paste
// is cut where the field is full. With it the text scrolls to keep the caret
// in view. A text the program sets is kept whole, shown as far as it fits.
// The caret is drawn, without blinking, while the field has the focus.
#include <algorithm>
#include <cctype>

#include "platform/dialogs/internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

constexpr int kMargin = 2;  // between the border and the text, each side

std::string& text_of(HWND hwnd) {
    static std::string none;
    Window* w = find_window(hwnd);
    return w ? w->text : none;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

int view_width(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(0, static_cast<int>(rc.right - rc.left) - 2 * kMargin);
}

size_t sel_low(const ControlState& c) { return std::min(c.caret, c.anchor); }
size_t sel_high(const ControlState& c) { return std::max(c.caret, c.anchor); }

// Keeps the caret in view: only a scrolling field ever starts further in.
void scroll_to_caret(HWND hwnd, ControlState& c) {
    const std::string& t = text_of(hwnd);
    if (!(style_of(hwnd) & ES_AUTOHSCROLL)) {
        c.first = 0;
        return;
    }
    if (c.caret < c.first) c.first = c.caret;
    // The first start, from the present one on, whose rest up to the caret
    // fits, found by halving: a shorter rest is never wider, and a pasted
    // text may be long.
    const int view = view_width(hwnd);
    size_t least = c.first, most = c.caret;
    while (least < most) {
        size_t mid = least + (most - least) / 2;
        if (text_width(c.font, std::string_view(t).substr(mid, c.caret - mid)) <= view) most = mid;
        else least = mid + 1;
    }
    c.first = least;
}

void changed(HWND hwnd, ControlState& c) {
    scroll_to_caret(hwnd, c);
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool fits(HWND hwnd, const ControlState& c, std::string_view text) {
    if (text.size() > c.limit) return false;
    return (style_of(hwnd) & ES_AUTOHSCROLL) || text_width(c.font, text) <= view_width(hwnd);
}

// Replaces the selection with as much of `insert` as fits (a single line:
// a pasted text ends at its first line break). Returns the count inserted;
// nothing changes when none of a non-empty `insert` fits.
size_t replace_selection(HWND hwnd, std::string_view insert) {
    ControlState& c = control_state(hwnd);
    std::string add;
    for (char ch : insert) {
        if (ch == '\r' || ch == '\n') break;
        if (static_cast<unsigned char>(ch) < 0x20) continue;
        if (style_of(hwnd) & ES_UPPERCASE) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (style_of(hwnd) & ES_LOWERCASE) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        add += ch;
    }
    std::string& t = text_of(hwnd);
    size_t lo = std::min(sel_low(c), t.size()), hi = std::min(sel_high(c), t.size());
    std::string head = t.substr(0, lo), tail = t.substr(hi);
    // The longest start of `add` that fits, found by halving: a longer
    // text is never narrower, and a pasted text may be long.
    size_t n = 0, most = add.size();
    while (n < most) {
        size_t mid = n + (most - n + 1) / 2;
        if (fits(hwnd, c, head + add.substr(0, mid) + tail)) n = mid;
        else most = mid - 1;
    }
    if (n == 0 && !add.empty()) return 0;
    if (n == 0 && lo == hi) return 0;
    t = head + add.substr(0, n) + tail;
    c.caret = c.anchor = lo + n;
    changed(hwnd, c);
    notify_parent(hwnd, EN_CHANGE);
    return n;
}

void delete_range(HWND hwnd, size_t lo, size_t hi) {
    ControlState& c = control_state(hwnd);
    std::string& t = text_of(hwnd);
    hi = std::min(hi, t.size());
    if (lo >= hi) return;
    t.erase(lo, hi - lo);
    c.caret = c.anchor = lo;
    changed(hwnd, c);
    notify_parent(hwnd, EN_CHANGE);
}

void copy(HWND hwnd) {
    const ControlState& c = control_state(hwnd);
    const std::string& t = text_of(hwnd);
    size_t lo = std::min(sel_low(c), t.size()), hi = std::min(sel_high(c), t.size());
    if (lo < hi) copy_text_to_clipboard(hwnd, std::string_view(t).substr(lo, hi - lo));
}

void cut(HWND hwnd) {
    copy(hwnd);
    const ControlState& c = control_state(hwnd);
    delete_range(hwnd, sel_low(c), sel_high(c));
}

void paste(HWND hwnd) {
    std::optional<std::string> text = paste_text_from_clipboard(hwnd);
    if (!text || text->empty()) return;
    if (replace_selection(hwnd, *text) == 0) MessageBeep(0);
}

// Moves the caret; without Shift the selection collapses onto it.
void move_caret(HWND hwnd, size_t to, bool extend) {
    ControlState& c = control_state(hwnd);
    c.caret = std::min(to, text_of(hwnd).size());
    if (!extend) c.anchor = c.caret;
    changed(hwnd, c);
}

void key_down(HWND hwnd, WPARAM vk) {
    ControlState& c = control_state(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    size_t len = text_of(hwnd).size();
    bool selection = c.caret != c.anchor;
    switch (vk) {
    case VK_LEFT:
        move_caret(hwnd, !shift && selection ? sel_low(c) : (c.caret > 0 ? c.caret - 1 : 0), shift);
        break;
    case VK_RIGHT:
        move_caret(hwnd, !shift && selection ? sel_high(c) : std::min(c.caret + 1, len), shift);
        break;
    case VK_HOME: move_caret(hwnd, 0, shift); break;
    case VK_END: move_caret(hwnd, len, shift); break;
    case VK_DELETE:
        if (shift) cut(hwnd);
        else if (selection) delete_range(hwnd, sel_low(c), sel_high(c));
        else delete_range(hwnd, c.caret, c.caret + 1);
        break;
    case VK_INSERT:
        if (ctrl) copy(hwnd);
        else if (shift) paste(hwnd);
        break;
    case 'C': if (ctrl) copy(hwnd); break;
    case 'X': if (ctrl) cut(hwnd); break;
    case 'V': if (ctrl) paste(hwnd); break;
    default: break;
    }
}

void typed(HWND hwnd, WPARAM ch) {
    ControlState& c = control_state(hwnd);
    // Keys held with Ctrl act in key_down and type nothing.
    if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) return;
    if (ch == 8) {
        if (c.caret != c.anchor) delete_range(hwnd, sel_low(c), sel_high(c));
        else if (c.caret > 0) delete_range(hwnd, c.caret - 1, c.caret);
        return;
    }
    if (ch < 0x20 || ch == 0x7F || ch > 0xFF) return;
    char s[1] = {static_cast<char>(ch)};
    if (replace_selection(hwnd, std::string_view(s, 1)) == 0) MessageBeep(0);
}

// The character boundary nearest to a point of the client area.
size_t hit(HWND hwnd, int x) {
    const ControlState& c = control_state(hwnd);
    const std::string& t = text_of(hwnd);
    int pen = kMargin;
    for (size_t i = c.first; i < t.size(); ++i) {
        int w = text_width(c.font, std::string_view(t).substr(i, 1));
        if (x < pen + w / 2) return i;
        pen += w;
    }
    return t.size();
}

void paint(HWND hwnd) {
    ControlPaint p(hwnd);
    HDC hdc = p.hdc;
    const Rect& r = p.area;
    const ControlState& c = control_state(hwnd);
    const std::string& t = text_of(hwnd);
    fill_rect(hdc, r, COLOR_WINDOW);
    int h = font_height(c.font);
    int y = std::max(0, (r.height() - h) / 2);
    Rect view{kMargin, 0, r.right - kMargin, r.bottom};
    bool show_sel = c.focused || (style_of(hwnd) & ES_NOHIDESEL);
    size_t first = std::min(c.first, t.size());
    size_t lo = std::clamp(sel_low(c), first, t.size()), hi = std::clamp(sel_high(c), first, t.size());
    if (!show_sel) lo = hi = first;
    int ink = IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    struct Part {
        size_t from, to;
        bool selected;
    };
    const Part parts[] = {{first, lo, false}, {lo, hi, true}, {hi, t.size(), false}};
    int x = kMargin;
    std::string_view all(t);
    for (const Part& p : parts) {
        if (p.from >= p.to) continue;
        std::string_view s = all.substr(p.from, p.to - p.from);
        int w = text_width(c.font, s);
        Rect box{x, y, x + w, y + h};
        if (p.selected) fill_rect(hdc, box.intersect(view), COLOR_HIGHLIGHT);
        draw_control_text(hdc, c.font, s, box.intersect(view), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX,
                          p.selected ? COLOR_HIGHLIGHTTEXT : ink);
        x += w;
    }
    if (c.focused) {
        size_t at = std::clamp(c.caret, first, t.size());
        int cx = kMargin + text_width(c.font, all.substr(first, at - first));
        invert_rect(hdc, Rect{cx, y, cx + 1, y + h}.intersect(Rect{0, 0, r.right, r.bottom}));
    }
}

void set_focus(HWND hwnd, bool focused) {
    ControlState& c = control_state(hwnd);
    c.focused = focused;
    if (!focused && c.dragging) {
        c.dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    refresh_default_look(GetParent(hwnd));
    notify_parent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

void set_selection(HWND hwnd, WPARAM start, LPARAM end) {
    ControlState& c = control_state(hwnd);
    size_t len = text_of(hwnd).size();
    if (static_cast<int>(start) == -1) {
        c.anchor = c.caret;
    } else {
        c.anchor = std::min(static_cast<size_t>(start), len);
        c.caret = end < 0 ? len : std::min(static_cast<size_t>(end), len);
    }
    changed(hwnd, c);
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (common_control_message(hwnd, message, wParam, lParam, result)) return result;
    ControlState& c = control_state(hwnd);
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_SETFOCUS: set_focus(hwnd, true); return 0;
    case WM_KILLFOCUS: set_focus(hwnd, false); return 0;
    case WM_CHAR: typed(hwnd, wParam); return 0;
    case WM_KEYDOWN: key_down(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        size_t at = hit(hwnd, static_cast<int16_t>(LOWORD(lParam)));
        move_caret(hwnd, at, (wParam & MK_SHIFT) != 0);
        SetCapture(hwnd);
        control_state(hwnd).dragging = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (c.dragging) move_caret(hwnd, hit(hwnd, static_cast<int16_t>(LOWORD(lParam))), true);
        return 0;
    case WM_LBUTTONUP:
        if (c.dragging) {
            c.dragging = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        ControlState& s = control_state(hwnd);
        s.caret = s.anchor = s.first = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case EM_GETSEL: return MAKELONG(sel_low(c), sel_high(c));
    case EM_SETSEL: set_selection(hwnd, wParam, lParam); return 0;
    case EM_REPLACESEL: replace_selection(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : ""); return 0;
    case EM_LIMITTEXT: c.limit = wParam ? static_cast<size_t>(wParam) : 30000; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace platform
