// What a window holds and how it is related: its text, its extra bytes
// and long values, its parent or owner, and the controls of a dialog by
// their ids.
#include <cstring>

#include "platform/windows/internal.h"

using namespace platform;

namespace {

// The n extra bytes of a window at a byte index, or null where they do not
// all lie inside the window's extra bytes.
uint8_t* extra_bytes(Window& w, int index, size_t n) {
    // The negative test comes first because the cast would turn -1 into a huge number. With 8
    // extra bytes, 4 bytes at index 4 fit, but at index 6 they would end at 10 and are refused.
    if (index < 0 || static_cast<size_t>(index) + n > w.extra.size()) return nullptr;
    return w.extra.data() + index;
}

}  // namespace

HWND GetParent(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return nullptr;
    return is_child(*w) ? w->parent : w->owner;
}

// Follows parents only, at any depth. A window is not its own child, and an owned window is not a
// child of its owner.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find_window(hwnd);
    while (w && is_child(*w)) {
        if (w->parent == parent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = find_window(dialog);
    if (!d) return nullptr;
    // Ids are compared by their low 16 bits, so an id stored as 0xFFFF is found by -1. Only direct
    // children are searched, and the first match wins.
    for (HWND c : d->children)
        if (Window* w = find_window(c); w && static_cast<int>(static_cast<int16_t>(w->id)) == static_cast<int16_t>(id))
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && is_child(*w) ? static_cast<int>(w->id) : 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // The text is asked for by message, so a window procedure may supply something other than the
    // stored text.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (index) {
    // ShowWindow and EnableWindow change flags and leave the style field alone, so the state bits
    // are merged in on reading.
    case GWL_STYLE: return static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0) | (w->disabled ? WS_DISABLED : 0) |
                                             (w->minimized ? WS_MINIMIZE : 0) | (w->maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_ID: return static_cast<LONG>(w->id);
    default: break;
    }
    uint8_t* bytes = extra_bytes(*w, index, 4);
    if (!bytes) return 0;
    LONG v;
    // Copied byte by byte because the index need not be aligned for a LONG.
    std::memcpy(&v, bytes, 4);
    return v;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    // The state bits are dropped: writing a style neither shows, disables, minimises nor maximises
    // a window. The old value returned does include them.
    case GWL_STYLE: w->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE); return old;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); return old;
    case GWL_ID: w->id = static_cast<UINT>(value); return old;
    default: break;
    }
    uint8_t* bytes = extra_bytes(*w, index, 4);
    // 0 also stands for a bad index, so a caller cannot tell it from a stored 0.
    if (!bytes) return 0;
    std::memcpy(bytes, &value, 4);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    // Only the low 16 bits fit: an id of 0x12345 reads as 0x2345. Setting the id through
    // SetWindowWord clears the upper bits.
    if (index == GWW_ID) return static_cast<WORD>(w->id);
    uint8_t* bytes = extra_bytes(*w, index, 2);
    if (!bytes) return 0;
    WORD v;
    std::memcpy(&v, bytes, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index == GWW_ID) {
        w->id = value;
        return old;
    }
    // Words and longs share the same bytes: a word written at index 2 changes half of the long at
    // index 0.
    uint8_t* bytes = extra_bytes(*w, index, 2);
    if (!bytes) return 0;
    std::memcpy(bytes, &value, 2);
    return old;
}
