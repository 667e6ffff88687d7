// The keyboard interface of a dialog. Inside a dialog's modal loop every
// message passes here first: Tab and Shift+Tab move the focus over the tab
// stops in template order, the arrows move it within a group of controls,
// Enter presses the default push button and Esc stands for IDCANCEL. A
// control that asks for a key (WM_GETDLGCODE) gets it instead; everything
// else is translated and dispatched as usual.
#include "platform/dialogs/internal.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

bool can_take_focus(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

UINT dialog_code(HWND hwnd, const MSG* msg) {
    return hwnd ? static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                                reinterpret_cast<LPARAM>(msg)))
                : 0;
}

// The next control of the focus's group (from a WS_GROUP control up to the
// next one) that can take the focus, wrapping within the group.
HWND next_in_group(HWND dialog, HWND from, bool previous) {
    Window* d = find_window(dialog);
    if (!d) return nullptr;
    const std::vector<HWND>& all = d->children;
    auto at = std::find(all.begin(), all.end(), from);
    if (at == all.end()) return nullptr;
    size_t i = static_cast<size_t>(at - all.begin());
    size_t start = i;
    while (start > 0 && !(style_of(all[start]) & WS_GROUP)) --start;
    size_t end = i + 1;
    while (end < all.size() && !(style_of(all[end]) & WS_GROUP)) ++end;
    size_t n = end - start;
    for (size_t step = 1; step < n; ++step) {
        size_t k = previous ? start + (i - start + n - step) % n : start + (i - start + step) % n;
        HWND c = all[k];
        if (can_take_focus(c) && !(dialog_code(c, nullptr) & DLGC_STATIC)) return c;
    }
    return nullptr;
}

void press_default(HWND dialog) {
    HWND button = current_default_button(dialog);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    int id = button ? GetDlgCtrlID(button) : IDOK;
    if (!button)
        if (DialogState* d = find_dialog(dialog)) id = d->default_id;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// A key the dialog itself acts on; false leaves it to the focused control.
bool dialog_key(HWND dialog, const MSG* msg) {
    HWND focus = GetFocus();
    UINT code = IsChild(dialog, focus) ? dialog_code(focus, msg) : 0;
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        bool back = GetKeyState(VK_SHIFT) < 0;
        if (HWND next = GetNextDlgTabItem(dialog, IsChild(dialog, focus) ? focus : nullptr, back))
            focus_control(next, true);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        if (HWND next = IsChild(dialog, focus) ? next_in_group(dialog, focus, back) : nullptr) focus_control(next, false);
        return true;
    }
    case VK_RETURN: press_default(dialog); return true;
    case VK_ESCAPE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    default: return false;
    }
}

}  // namespace

}  // namespace platform

using namespace platform;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = find_window(dialog);
    if (!d) return nullptr;
    const std::vector<HWND> all = d->children;
    if (all.empty()) return nullptr;
    size_t n = all.size();
    auto at = std::find(all.begin(), all.end(), control);
    // Without a starting control the search starts just outside the list.
    size_t i = at == all.end() ? (previous ? 0 : n - 1) : static_cast<size_t>(at - all.begin());
    size_t steps = at == all.end() ? n : n - 1;
    for (size_t step = 1; step <= steps; ++step) {
        size_t k = previous ? (i + n - step) % n : (i + step) % n;
        if (at == all.end() && previous) k = n - step;
        if (at == all.end() && !previous) k = step - 1;
        HWND c = all[k];
        if ((style_of(c) & WS_TABSTOP) && can_take_focus(c)) return c;
    }
    return nullptr;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!msg || !find_window(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && dialog_key(dialog, msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
