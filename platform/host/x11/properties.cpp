/*
 * Each function writes its values onto one window as X properties and keeps no state, so a
 * repeated call simply replaces what was there. The host sets the fixed properties as it creates a
 * window, before mapping it, and calls the others again as the title, geometry, owner or icon
 * changes. Nothing here calls XFlush; that is left to the caller.
 */
#include "platform/host/x11/properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <vector>

#include "platform/core/charset.h"
#include "platform/resources/icons.h"

namespace platform {

// Gives one byte per character: U+00E9 becomes the byte E9, while U+20AC is above FF and becomes
// '?'.
std::string latin1_of_utf8(std::string_view utf8) {
    std::string out;
    for (uint32_t c : decode_utf8(utf8)) out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

void set_fixed_properties(const X11Connection& c, ::Window w, HostWindow::Kind kind) {
    ::Display* d = c.display;
    XClassHint class_hint{};
    // XClassHint wants writable char pointers, hence the copies, which must live until
    // XSetClassHint below.
    std::string name = kResName, cls = kResClass;
    class_hint.res_name = name.data();
    class_hint.res_class = cls.data();
    XWMHints wm_hints{};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = True;
    wm_hints.initial_state = NormalState;
    char host[256] = {};
    // The last byte stays zero, so a truncated host name is still terminated.
    gethostname(host, sizeof host - 1);
    char* host_list[] = {host};
    XTextProperty machine{};
    if (XStringListToTextProperty(host_list, 1, &machine)) {
        XSetWMClientMachine(d, w, &machine);
        XFree(machine.value);
    }
    XSetClassHint(d, w, &class_hint);
    XSetWMHints(d, w, &wm_hints);
    Atom protocols[] = {c.atoms[kWmDeleteWindow]};
    XSetWMProtocols(d, w, protocols, 1);
    // On 64-bit systems a pid_t is narrower than the long Xlib reads here, so it is widened first.
    long pid = static_cast<long>(getpid());
    XChangeProperty(d, w, c.atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    Atom type = c.atoms[kind == HostWindow::Kind::Main     ? kNetWmWindowTypeNormal
                        : kind == HostWindow::Kind::Dialog ? kNetWmWindowTypeDialog
                                                           : kNetWmWindowTypePopupMenu];
    XChangeProperty(d, w, c.atoms[kNetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
}

void set_title(const X11Connection& c, ::Window w, const std::string& title) {
    ::Display* d = c.display;
    // STRING properties hold Latin-1.
    std::string latin1 = latin1_of_utf8(title);
    XTextProperty latin{};
    // Borrows latin1's buffer, which has to outlive both calls below.
    latin.value = reinterpret_cast<unsigned char*>(latin1.data());
    latin.encoding = XA_STRING;
    latin.format = 8;
    latin.nitems = latin1.size();
    XSetWMName(d, w, &latin);
    XSetWMIconName(d, w, &latin);
    for (XAtom a : {kNetWmName, kNetWmIconName})
        XChangeProperty(d, w, c.atoms[a], c.atoms[kUtf8String], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void set_size_hints(const X11Connection& c, ::Window w, int x, int y, int width, int height, bool sizable,
                    int scale) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    hints->flags = PPosition | USPosition | PSize | PWinGravity | PResizeInc | PBaseSize;
    hints->x = x;
    hints->y = y;
    hints->width = width;
    hints->height = height;
    // x and y thus name the corner of the window manager's frame, not of the client area inside
    // it.
    hints->win_gravity = NorthWestGravity;
    // With a base of 0, a scale of 2 asks for even sizes, so each emulated pixel stays whole.
    hints->width_inc = hints->height_inc = scale;
    hints->base_width = hints->base_height = 0;
    if (!sizable) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    }
    XSetWMNormalHints(c.display, w, hints);
    XFree(hints);
}

void set_transient_for(const X11Connection& c, ::Window w, ::Window owner) {
    // Without an owner the hint is removed, so an old owner does not linger.
    if (owner)
        XSetTransientForHint(c.display, w, owner);
    else
        XDeleteProperty(c.display, w, XA_WM_TRANSIENT_FOR);
}

void set_icon(const X11Connection& c, ::Window w, HICON icon) {
    std::vector<unsigned long> data;
    // Each image is its width, its height and then its pixels, 258 longs for size 16; a size
    // without a full set of pixels is left out.
    for (int size : kIconSizes) {
        std::vector<uint32_t> argb = icon_argb(icon, size);
        if (argb.size() != size_t(size) * size_t(size)) continue;
        data.push_back(static_cast<unsigned long>(size));
        data.push_back(static_cast<unsigned long>(size));
        data.insert(data.end(), argb.begin(), argb.end());
    }
    if (data.empty()) {
        XDeleteProperty(c.display, w, c.atoms[kNetWmIcon]);
        return;
    }
    // Format 32 properties travel as an array of long, whatever its width.
    XChangeProperty(c.display, w, c.atoms[kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

}  // namespace platform
