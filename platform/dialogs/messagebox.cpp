// Message boxes, made as dialogs: a template is laid out for the text and
// the buttons in the system font, and the dialog manager runs it, so the
// keyboard, the focus and the painting are those of every dialog. Each box
// is also recorded, so that tests can read what was said and how it ended.
#include <algorithm>

#include "platform/dialogs/internal.h"
#include "platform/dialogs/messagebox_log.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/windows/chrome.h"

namespace platform {

std::vector<ShownMessage>& shown_messages() {
    static std::vector<ShownMessage> log;
    return log;
}

namespace {

struct ButtonSet {
    int count;
    int ids[3];
    const char* labels[3];
};

// Indexed by the MB_ button type.
constexpr ButtonSet kButtonSets[] = {
    {1, {IDOK}, {"OK"}},
    {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}},
    {3, {IDABORT, IDRETRY, IDIGNORE}, {"&Abort", "&Retry", "&Ignore"}},
    {3, {IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "Cancel"}},
    {2, {IDYES, IDNO}, {"&Yes", "&No"}},
    {2, {IDRETRY, IDCANCEL}, {"&Retry", "Cancel"}},
};

// The layout, in dialog units of the system font.
constexpr int kMarginX = 8, kMarginY = 6;
constexpr int kButtonWidth = 40, kButtonHeight = 14, kButtonGap = 6;

int to_units(int pixels, int base, int per) { return (pixels * per + base - 1) / base; }

BOOL CALLBACK message_box_proc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (HWND button = GetDlgItem(box, static_cast<int>(lParam))) focus_control(button, false);
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        // Esc in a box with OK alone is OK; in a box without Cancel it does nothing.
        if (id == IDCANCEL && !GetDlgItem(box, IDCANCEL)) {
            if (GetDlgItem(box, IDOK)) EndDialog(box, IDOK);
            return TRUE;
        }
        if (GetDlgItem(box, id)) EndDialog(box, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

// The size of the text in the system font, wrapped at `max_width` pixels.
SIZE measure_text(const std::string& text, int max_width) {
    SIZE size{0, 0};
    HFONT font = create_dialog_font("System", 10, FW_NORMAL);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    RECT r{0, 0, max_width, 0};
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    size.cx = std::min<LONG>(r.right - r.left, max_width);
    size.cy = r.bottom - r.top;
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    DeleteObject(font);
    return size;
}

DialogTemplate layout(const std::string& text, const std::string& caption, const ButtonSet& set, int default_index) {
    const DialogBaseUnits u = dialog_base_units("System", 10);
    SIZE px = measure_text(text, display().width() * 5 / 8);
    int text_w = to_units(px.cx, u.x, 4) + 1, text_h = to_units(px.cy, u.y, 8);
    int buttons_w = set.count * kButtonWidth + (set.count - 1) * kButtonGap;
    int caption_w = to_units(chrome::text_width(caption) + 2 * chrome::kCaption, u.x, 4);
    int width = std::max({text_w + 2 * kMarginX, buttons_w + 2 * kMarginX, caption_w});
    int buttons_y = kMarginY + text_h + kMarginY;

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = static_cast<int16_t>(width);
    t.cy = static_cast<int16_t>(buttons_y + kButtonHeight + kMarginY);
    t.caption = caption;
    DialogItem label;
    label.x = kMarginX;
    label.y = kMarginY;
    label.cx = static_cast<int16_t>(text_w);
    label.cy = static_cast<int16_t>(std::max(text_h, 1));
    label.id = -1;
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    label.control = ControlClass::Static;
    label.text = text;
    t.items.push_back(label);
    int x = (width - buttons_w) / 2;
    for (int i = 0; i < set.count; ++i) {
        DialogItem b;
        b.x = static_cast<int16_t>(x + i * (kButtonWidth + kButtonGap));
        b.y = static_cast<int16_t>(buttons_y);
        b.cx = kButtonWidth;
        b.cy = kButtonHeight;
        b.id = set.ids[i];
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        b.control = ControlClass::Button;
        b.text = set.labels[i];
        t.items.push_back(b);
    }
    return t;
}

}  // namespace

}  // namespace platform

using namespace platform;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    UINT kind = type & MB_TYPEMASK;
    const ButtonSet& set = kButtonSets[kind < std::size(kButtonSets) ? kind : 0];
    int default_index = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (default_index >= set.count) default_index = 0;
    std::string body = text ? text : "", title = caption ? caption : "Error";

    DialogTemplate t = layout(body, title, set, default_index);
    HWND box = create_dialog(t, nullptr, owner, message_box_proc, set.ids[default_index], Placement::Centred);
    if (!box) return 0;
    size_t entry = shown_messages().size();
    shown_messages().push_back({owner, body, caption ? caption : "", type, 0, box});
    int result = run_dialog(box);
    if (result < 0) result = 0;
    shown_messages()[entry].result = result;
    shown_messages()[entry].box = nullptr;
    return result;
}
