// Push buttons, in the look of the period: a black outline with its
// corners cut (two pixels thick on the default button), a grey face raised
// by a white and a dark grey bevel, sunk while it is held down, and a dotted
// frame round the text of the button with the focus. A button is pressed
// by a click released over it, or by Space; either sends BN_CLICKED.
#include "platform/dialogs/internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace platform {

namespace {

bool is_default_style(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON; }

// The one place where the pressed look changes. An unchanged state returns early, so mouse moves
// within a held button cause no repaint. Invalidating without erasing is enough because paint
// covers the whole client area.
void set_pushed(HWND hwnd, bool pushed) {
    ControlState& c = control_state(hwnd);
    if (c.pushed == pushed) return;
    c.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void click(HWND hwnd) { notify_parent(hwnd, BN_CLICKED); }

void paint(HWND hwnd) {
    ControlPaint p(hwnd);
    HDC hdc = p.hdc;
    const Rect& r = p.area;
    const ControlState& c = control_state(hwnd);
    HWND parent = GetParent(hwnd);
    bool is_default = current_default_button(parent) == hwnd;
    bool focused = GetFocus() == hwnd;
    // This first fill also colours the four corner pixels that the outline strips below leave out.
    fill_rect(hdc, r, COLOR_WINDOW);
    // The outline, its corners left out.
    fill_rect(hdc, Rect{r.left + 1, r.top, r.right - 1, r.top + 1}, COLOR_WINDOWFRAME);
    fill_rect(hdc, Rect{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, COLOR_WINDOWFRAME);
    fill_rect(hdc, Rect{r.left, r.top + 1, r.left + 1, r.bottom - 1}, COLOR_WINDOWFRAME);
    fill_rect(hdc, Rect{r.right - 1, r.top + 1, r.right, r.bottom - 1}, COLOR_WINDOWFRAME);
    Rect face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The default button gets a second black ring inside the outline. The face then shrinks by one
    // pixel on each side so that the bevel does not paint over that ring.
    if (is_default) {
        frame_rect(hdc, face, COLOR_WINDOWFRAME);
        face = Rect{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    fill_rect(hdc, face, COLOR_BTNFACE);
    int shift = 0;
    if (c.pushed) {
        fill_rect(hdc, Rect{face.left, face.top, face.right, face.top + 1}, COLOR_BTNSHADOW);
        fill_rect(hdc, Rect{face.left, face.top, face.left + 1, face.bottom}, COLOR_BTNSHADOW);
        shift = 1;
    } else {
        // Each pass draws one ring of the bevel. The white strips end one pixel sooner and the
        // dark ones start one pixel later on the second pass, so the colours meet on a diagonal.
        // On a face 10 wide, the white rows cover x 0 to 8, then 0 to 7.
        for (int i = 0; i < 2; ++i) {
            fill_rect(hdc, Rect{face.left, face.top + i, face.right - 1 - i, face.top + i + 1}, COLOR_BTNHIGHLIGHT);
            fill_rect(hdc, Rect{face.left + i, face.top, face.left + i + 1, face.bottom - 1 - i}, COLOR_BTNHIGHLIGHT);
            fill_rect(hdc, Rect{face.left + i, face.bottom - 1 - i, face.right, face.bottom - i}, COLOR_BTNSHADOW);
            fill_rect(hdc, Rect{face.right - 1 - i, face.top + i, face.right - i, face.bottom}, COLOR_BTNSHADOW);
        }
    }
    char text[256];
    int n = GetWindowText(hwnd, text, sizeof text);
    std::string_view label(text, static_cast<size_t>(n));
    // The text area moves right and down by one pixel while the button is pushed, so the label
    // sinks with the face.
    Rect area = face.offset(shift, shift);
    int colour = IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    draw_control_text(hdc, c.font, label, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour);
    if (focused) {
        // Repeats the centring of the label to find where its text lies. With an area 60 wide and
        // text 20 wide, x is 20 from the left and the frame runs from 18 to 42. Clipping to the
        // face keeps a long label's frame off the outline.
        int w = text_width(c.font, label), h = font_height(c.font);
        int x = area.left + (area.width() - w) / 2, y = area.top + (area.height() - h) / 2;
        dotted_frame(hdc, Rect{x - 2, y, x + w + 2, y + h}.intersect(face));
    }
}

void focus_changed(HWND hwnd, bool gained) {
    ControlState& c = control_state(hwnd);
    // Losing the focus in the middle of a press cancels it: the flags are cleared and the face
    // rises, but no click is sent. A later release of the mouse or Space then finds no press to
    // finish.
    if (!gained && (c.space_down || c.tracking)) {
        c.space_down = c.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        set_pushed(hwnd, false);
    }
    refresh_default_look(GetParent(hwnd));
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool inside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The halves are read as signed because a captured mouse can be left of or above the control:
    // 0xFFFF means -1. The right and bottom edges count as outside.
    int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

void button_up(HWND hwnd) {
    ControlState& c = control_state(hwnd);
    // Saved before set_pushed clears it. While tracking, pushed follows whether the pointer is
    // inside, so a release outside sends nothing. The click comes last because the parent may
    // destroy the button in answer, and c must not be used after that.
    bool was = c.pushed;
    c.tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    set_pushed(hwnd, false);
    if (was) click(hwnd);
}

}  // namespace

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Must come before control_state: WM_NCDESTROY drops the record there, and asking for it again
    // would create a new one.
    if (common_control_message(hwnd, message, wParam, lParam, result)) return result;
    ControlState& c = control_state(hwnd);
    switch (message) {
    // The dialog manager recognises push buttons by these two codes, both when it picks the
    // current default and when it repaints them.
    case WM_GETDLGCODE: return DLGC_BUTTON | (is_default_style(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_PAINT: paint(hwnd); return 0;
    case WM_SETFOCUS: focus_changed(hwnd, true); return 0;
    case WM_KILLFOCUS: focus_changed(hwnd, false); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        SetCapture(hwnd);
        c.tracking = true;
        set_pushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        if (c.tracking) set_pushed(hwnd, inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (c.tracking) button_up(hwnd);
        return 0;
    case WM_KEYDOWN:
        // Repeats from a held key are passed over, so one press begins once.
        if (wParam == VK_SPACE && !(lParam & KF_REPEAT_BIT)) {
            c.space_down = true;
            set_pushed(hwnd, true);
        }
        return 0;
    case WM_KEYUP:
        // A Space released here but pressed while another window had the focus finds space_down
        // false and does not click.
        if (wParam == VK_SPACE && c.space_down) {
            c.space_down = false;
            set_pushed(hwnd, false);
            click(hwnd);
        }
        return 0;
    case WM_SETTEXT: {
        // The new text is stored first, so the repaint shows it.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case BM_GETSTATE: return c.pushed ? 0x0004 : 0;
    // Changes only the look; no BN_CLICKED is sent.
    case BM_SETSTATE: set_pushed(hwnd, wParam != 0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace platform
