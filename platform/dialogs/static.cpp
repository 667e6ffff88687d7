// Static controls: text (left-aligned and word-wrapped, centred or right-
// aligned, or one line), filled rectangles and frames, and icons named by
// the control's text. An icon control takes the icon's own size, as the
// period's did, whatever the template says.
#include "platform/dialogs/internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/resources/icons.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

enum class Look : uint8_t { Text, Icon, Fill, Frame };

struct Kind {
    Look look;
    UINT format;  // DrawText flags of text
    int colour;   // the system colour of fills and frames
};

// Indexed by the low bits of the style (SS_LEFT ... SS_LEFTNOWORDWRAP).
constexpr Kind kKinds[] = {
    {Look::Text, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS, 0},  // SS_LEFT
    {Look::Text, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS, 0},  // SS_CENTER
    {Look::Text, DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS, 0},  // SS_RIGHT
    {Look::Icon, 0, 0},                                        // SS_ICON
    {Look::Fill, 0, COLOR_WINDOWFRAME},                        // SS_BLACKRECT
    {Look::Fill, 0, COLOR_BACKGROUND},                         // SS_GRAYRECT
    {Look::Fill, 0, COLOR_WINDOW},                             // SS_WHITERECT
    {Look::Frame, 0, COLOR_WINDOWFRAME},                       // SS_BLACKFRAME
    {Look::Frame, 0, COLOR_BACKGROUND},                        // SS_GRAYFRAME
    {Look::Frame, 0, COLOR_WINDOW},                            // SS_WHITEFRAME
    {Look::Text, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS, 0},  // 10: not a style; drawn as SS_LEFT
    {Look::Text, DT_LEFT | DT_SINGLELINE, 0},                 // SS_SIMPLE
    {Look::Text, DT_LEFT | DT_EXPANDTABS, 0},                 // SS_LEFTNOWORDWRAP
};

const Kind& kind_of(HWND hwnd) {
    DWORD type = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
    return type < std::size(kKinds) ? kKinds[type] : kKinds[0];
}

void load_icon(HWND hwnd) {
    if (kind_of(hwnd).look != Look::Icon) return;
    char name[256];
    GetWindowText(hwnd, name, sizeof name);
    Window* w = find_window(hwnd);
    HICON icon = LoadIcon(w ? w->instance : nullptr, name);
    control_state(hwnd).icon = icon;
    if (const IconImage* image = find_icon(icon))
        SetWindowPos(hwnd, nullptr, 0, 0, image->width, image->height, SWP_NOMOVE | SWP_NOZORDER);
}

void paint(HWND hwnd) {
    ControlPaint p(hwnd);
    HDC hdc = p.hdc;
    const Rect& r = p.area;
    const Kind& k = kind_of(hwnd);
    const ControlState& c = control_state(hwnd);
    switch (k.look) {
    case Look::Text: {
        fill_rect(hdc, r, COLOR_WINDOW);
        char text[1024];
        int n = GetWindowText(hwnd, text, sizeof text);
        UINT format = k.format;
        if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
        draw_control_text(hdc, c.font, std::string_view(text, static_cast<size_t>(n)), r, format,
                          IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        break;
    }
    case Look::Icon:
        fill_rect(hdc, r, COLOR_WINDOW);
        if (c.icon) DrawIcon(hdc, 0, 0, c.icon);
        break;
    case Look::Fill: fill_rect(hdc, r, k.colour); break;
    case Look::Frame: frame_rect(hdc, r, k.colour); break;
    }
}

}  // namespace

LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (common_control_message(hwnd, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE: load_icon(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        load_icon(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace platform
