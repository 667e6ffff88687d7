// The X11 host's connection to the X server: opening it with a clear
// message when it cannot be had, the error handlers, the atoms the host
// uses, the HiDPI scale and whether a window manager runs.
//
// Protocol errors (a focus request on a window that is not yet viewable,
// say) are recorded and otherwise ignored. The loss of the connection is
// reported once on stderr and marks the connection lost; Xlib then does
// nothing more on it, and the host tells the program that no more events
// will come, so that its loops end.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform {

enum XAtom {
    kWmProtocols, kWmDeleteWindow, kWmState, kWmChangeState, kNetWmName, kNetWmIconName, kNetWmPid, kNetWmIcon,
    kNetWmWindowType, kNetWmWindowTypeNormal, kNetWmWindowTypeDialog, kNetWmWindowTypePopupMenu,
    kNetActiveWindow, kNetWmState, kNetWmStateHidden, kNetWmStateModal, kUtf8String, kCardinal, kNetWorkarea,
    kNetCurrentDesktop, kXAtomCount
};

struct X11Connection {
    ::Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int scale = 1;           // physical pixels per emulated pixel, each way
    bool window_manager = false;
    Atom atoms[kXAtomCount] = {};
    bool lost = false;       // the server is gone
};

// Opens the display named by DISPLAY. On failure returns false and sets
// `error` to one line that names DISPLAY and says what to do.
bool open_connection(X11Connection& c, std::string& error);
// Closes it (nothing is sent to a server that is gone).
void close_connection(X11Connection& c);

// The HiDPI scale that the Xft.dpi resource asks for: 96 dots an inch a
// step, 1 without the resource.
int scale_from_resources(const char* resources);

// Runs `requests`, waits for the server to answer and says whether any of
// them failed.
template <class Fn>
bool x_requests_fail(::Display* display, Fn&& requests);
unsigned long x_error_count();

template <class Fn>
bool x_requests_fail(::Display* display, Fn&& requests) {
    XSync(display, False);
    unsigned long before = x_error_count();
    requests();
    XSync(display, False);
    return x_error_count() != before;
}

}  // namespace platform
