// What the X11 host tells the window manager about a window: its titles,
// class, process, protocols, type, size hints, owner and icon.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

#include "platform/core/types.h"
#include "platform/host/host.h"
#include "platform/host/x11/connection.h"

namespace platform {

// The program's WM_CLASS: the desktop entry names it as its StartupWMClass.
constexpr const char* kResName = "vorn";
constexpr const char* kResClass = "Vorn";

// The icon sizes given as _NET_WM_ICON.
constexpr int kIconSizes[] = {16, 32, 48};

// UTF-8 text as Latin-1, for STRING properties; a character Latin-1 lacks
// becomes "?".
std::string latin1_of_utf8(std::string_view utf8);

// The properties a managed window carries from its creation: WM_CLASS,
// WM_PROTOCOLS with WM_DELETE_WINDOW, _NET_WM_PID, WM_CLIENT_MACHINE,
// WM_HINTS and the window type.
void set_fixed_properties(const X11Connection& c, ::Window w, HostWindow::Kind kind);
// WM_NAME (Latin-1) and _NET_WM_NAME (UTF-8), with the icon names, from a
// title in UTF-8.
void set_title(const X11Connection& c, ::Window w, const std::string& title);
// WM_NORMAL_HINTS: the position and size asked for (in physical pixels),
// and whether the user may change the size.
void set_size_hints(const X11Connection& c, ::Window w, int x, int y, int width, int height, bool sizable,
                    int scale);
void set_transient_for(const X11Connection& c, ::Window w, ::Window owner);
// _NET_WM_ICON: the icon at each of kIconSizes, as CARDINALs in longs.
// Removed for a handle that names no icon.
void set_icon(const X11Connection& c, ::Window w, HICON icon);

}  // namespace platform
