// Window classes. Names are compared without regard to case; a class with
// windows still alive cannot be unregistered.
#include <cctype>

#include "platform/core/names.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

// Classes are held by shared_ptr, so the plain pointer that register_system_class returns stays
// good when the vector grows.
std::vector<std::shared_ptr<WindowClass>>& classes() {
    static std::vector<std::shared_ptr<WindowClass>> c;
    return c;
}

// An atom fits in 16 bits, so one passed in place of a name satisfies IS_INTRESOURCE and
// find_class can tell the two apart.
ATOM g_next_atom = 0xC000;

std::shared_ptr<WindowClass> make_class(const WNDCLASS& wc) {
    auto c = std::make_shared<WindowClass>();
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->class_extra = wc.cbClsExtra;
    c->window_extra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // Only a menu named by a string is kept. An integer name counts as no menu, since copying it
    // would read a small number as an address.
    c->has_menu_name = wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName);
    if (c->has_menu_name) c->menu_name = wc.lpszMenuName;
    c->atom = g_next_atom++;
    return c;
}

}  // namespace

std::shared_ptr<WindowClass> find_class(LPCSTR name) {
    if (!name) return nullptr;
    for (auto& c : classes()) {
        // The integer test has to come first, because same_name would read through the atom as if
        // it were text.
        if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                                 : same_name(c->name, name))
            return c;
    }
    return nullptr;
}

WindowClass* register_system_class(const WNDCLASS& wc) {
    if (auto c = find_class(wc.lpszClassName)) return c.get();
    auto c = make_class(wc);
    c->system = true;
    classes().push_back(c);
    return c.get();
}

}  // namespace platform

using namespace platform;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName || wc->cbWndExtra < 0 || wc->cbClsExtra < 0)
        return 0;
    // System classes are in the same list, so a program cannot register a second class under one
    // of their names.
    if (find_class(wc->lpszClassName)) return 0;
    auto c = make_class(*wc);
    classes().push_back(c);
    return c->atom;
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE) {
    auto c = find_class(class_name);
    if (!c || c->system || c->windows > 0) return FALSE;
    std::erase(classes(), c);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR class_name, WNDCLASS* out) {
    auto c = find_class(class_name);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->class_extra;
    out->cbWndExtra = c->window_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // Both names point into the class record and are not copied for the caller, so they last only
    // as long as the record does.
    out->lpszMenuName = c->has_menu_name ? c->menu_name.c_str() : nullptr;
    out->lpszClassName = c->name.c_str();
    return TRUE;
}
