// What the control classes share: the record beside each control, the
// messages every control answers alike, notices to the parent dialog, and
// the drawing helpers that paint in the system colours.
#include <map>

#include "platform/dialogs/internal.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

// Map entries stay in place when others come or go, so a reference to one control's record holds
// until that control is forgotten.
std::map<HWND, ControlState>& controls() {
    static std::map<HWND, ControlState> c;
    return c;
}

// A rectangle in a DC's device coordinates, on its surface and inside its clip.
Surface* target(HDC hdc, const Rect& r, Rect& out) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !dc->surface) return nullptr;
    // Moves r by the DC's origin, then trims it to the clip and the surface, so callers can write
    // pixels in out without further checks.
    out = r.offset(dc->origin_x, dc->origin_y).intersect(dc->clip).intersect(dc->surface->bounds());
    return dc->surface.get();
}

}  // namespace

// Creates a default record the first time a control is asked for, so callers need no null check.
ControlState& control_state(HWND hwnd) { return controls()[hwnd]; }
void forget_control(HWND hwnd) { controls().erase(hwnd); }

bool common_control_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SETFONT:
        control_state(hwnd).font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        result = 0;
        return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(control_state(hwnd).font); return true;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); result = 0; return true;
    case WM_ERASEBKGND: result = 1; return true;  // every control paints all of itself
    // The record goes with the window, so a later window given the same handle value does not
    // inherit its state.
    case WM_NCDESTROY:
        forget_control(hwnd);
        result = DefWindowProc(hwnd, message, wParam, lParam);
        return true;
    default: return false;
    }
}

void notify_parent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    // The id goes in the low word and the code in the high one: id 5 with EN_CHANGE gives
    // 0x03000005. The parent handles it before this returns, and may destroy the control
    // meanwhile.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// Holds BeginPaint and EndPaint together as one scope, so the paint ends on every way out. The
// area is the whole client area, not just the part that needs repainting.
ControlPaint::ControlPaint(HWND h) : hwnd(h), ps{}, hdc(BeginPaint(h, &ps)) {
    RECT rc;
    GetClientRect(h, &rc);
    area = Rect{rc.left, rc.top, rc.right, rc.bottom};
}

ControlPaint::~ControlPaint() { EndPaint(hwnd, &ps); }

void fill_rect(HDC hdc, const Rect& r, int sys_color) {
    Rect at;
    if (Surface* s = target(hdc, r, at)) s->fill(at, chrome::sys_color(sys_color));
}

void frame_rect(HDC hdc, const Rect& r, int sys_color) {
    // Without this check an empty rectangle would still get edge strips: with left and right both
    // 5, the left strip would fill column 5.
    if (r.empty()) return;
    fill_rect(hdc, Rect{r.left, r.top, r.right, r.top + 1}, sys_color);
    fill_rect(hdc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, sys_color);
    fill_rect(hdc, Rect{r.left, r.top, r.left + 1, r.bottom}, sys_color);
    fill_rect(hdc, Rect{r.right - 1, r.top, r.right, r.bottom}, sys_color);
}

void invert_rect(HDC hdc, const Rect& r) {
    Rect at;
    Surface* s = target(hdc, r, at);
    if (!s) return;
    for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x) {
            // Each channel becomes 255 minus itself, so 0, 0, 128 turns into 255, 255, 127.
            Rgb p = pixel_rgb(s->at(x, y));
            s->set(x, y, direct_pixel(Rgb{uint8_t(255 - p.r), uint8_t(255 - p.g), uint8_t(255 - p.b)}));
        }
}

void dotted_frame(HDC hdc, const Rect& r) {
    Rect at;
    // The oversized rectangle makes at the whole drawable area, against which each dot is tested
    // by itself.
    Surface* s = target(hdc, Rect{-100000, -100000, 100000, 100000}, at);
    DeviceContext* dc = find_dc(hdc);
    if (!s || !dc || r.empty()) return;
    Pixel ink = chrome::sys_color(COLOR_WINDOWTEXT);
    auto dot = [&](int x, int y) {
        int sx = x + dc->origin_x, sy = y + dc->origin_y;
        // Parity is taken before the origin is added, so the dots keep their pattern wherever the
        // window stands. A corner reached by both loops gets the same answer twice.
        if (((x + y) & 1) == 0 && at.contains(sx, sy)) s->set(sx, sy, ink);
    };
    for (int x = r.left; x < r.right; ++x) dot(x, r.top), dot(x, r.bottom - 1);
    for (int y = r.top; y < r.bottom; ++y) dot(r.left, y), dot(r.right - 1, y);
}

void draw_control_text(HDC hdc, HFONT font, std::string_view text, Rect r, UINT format, int sys_color) {
    // A null font leaves the DC's own font in use. Only the font is put back at the end; the
    // background mode and text colour stay changed.
    HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(sys_color));
    RECT rc{r.left, r.top, r.right, r.bottom};
    std::string s(text);
    DrawText(hdc, s.c_str(), static_cast<int>(s.size()), &rc, format);
    if (old) SelectObject(hdc, old);
}

int text_width(HFONT font, std::string_view text) {
    FontFace* f = face_of(font);
    if (!f) return 0;
    int w = 0;
    // The cast keeps characters above 127 from becoming negative codes.
    for (char c : text) w += f->advance(static_cast<unsigned char>(c));
    return w;
}

int font_height(HFONT font) {
    FontFace* f = face_of(font);
    // 16 stands in for the height when the font has no face, while text_width gives 0 in that
    // case.
    return f ? f->metrics.height : 16;
}

}  // namespace platform
