/*
 * Opens the X connection, fills in the X11Connection record the rest of the host reads, and later
 * closes it. Protocol errors only raise a process-wide counter, which x_requests_fail compares
 * before and after a batch of requests. A broken connection instead sets the lost flag in the
 * record, and close_connection looks at that flag before it touches the display.
 */
#include "platform/host/x11/connection.h"

#include <X11/Xresource.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

unsigned long g_errors = 0;
X11Connection* g_connection = nullptr;  // the one connection whose loss is reported

// Xlib's default handler would end the process. Errors arrive asynchronously, so the count is only
// up to date after an XSync.
int on_error(::Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

int on_io_error(::Display*) { return 0; }

// Called once the connection is gone; returning lets the program go on
// to its clean end instead of Xlib's exit.
void on_connection_lost(::Display*, void* data) {
    // The pointer is the one given to open_connection, so that record must stay at the same
    // address while the display is open.
    auto* c = static_cast<X11Connection*>(data);
    if (c->lost) return;
    c->lost = true;
    std::fprintf(stderr, "vorn: the connection to the X server was lost; the program ends\n");
}

// Indexed by XAtom: the order here must match the enum exactly, or atoms get swapped silently.
constexpr const char* kAtomNames[kXAtomCount] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_NAME", "_NET_WM_ICON_NAME",
    "_NET_WM_PID", "_NET_WM_ICON", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_ACTIVE_WINDOW", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MODAL", "UTF8_STRING", "CARDINAL", "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
};

// By convention a window manager owns the selection WM_S plus the screen number, such as WM_S0 for
// screen 0.
bool window_manager_runs(const X11Connection& c) {
    char name[32];
    std::snprintf(name, sizeof name, "WM_S%d", c.screen);
    return XGetSelectionOwner(c.display, XInternAtom(c.display, name, False)) != None;
}

}  // namespace

unsigned long x_error_count() { return g_errors; }

int scale_from_resources(const char* resources) {
    if (!resources) return 1;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return 1;
    char* type = nullptr;
    XrmValue value{};
    int scale = 1;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        double dpi = std::atof(value.addr);
        // Whole steps only, rounded down: 144 stays at 1, 192 gives 2, 300 gives 3, and 480 would
        // give 5 but is capped at 4. Text that is no number reads as 0 and leaves 1.
        if (dpi >= 192) scale = static_cast<int>(dpi / 96);
        if (scale > 4) scale = 4;
    }
    // The value's text belongs to the database, so it is destroyed only after the number has been
    // read.
    XrmDestroyDatabase(db);
    return scale;
}

bool open_connection(X11Connection& c, std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "vorn: no X display to open: DISPLAY is not set (run it inside an X session, or under xvfb-run)";
        return false;
    }
    c.display = XOpenDisplay(name);
    if (!c.display) {
        error = std::string("vorn: cannot open the X display DISPLAY=\"") + name +
                "\" (no X server answers there, or it refused the connection)";
        return false;
    }
    // A write to a server that has gone must come back as an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(c.display, on_connection_lost, &c);
    g_connection = &c;
    c.screen = DefaultScreen(c.display);
    c.root = RootWindow(c.display, c.screen);
    c.visual = DefaultVisual(c.display, c.screen);
    c.depth = DefaultDepth(c.display, c.screen);
    c.scale = scale_from_resources(XResourceManagerString(c.display));
    XInternAtoms(c.display, const_cast<char**>(kAtomNames), kXAtomCount, False, c.atoms);
    c.window_manager = window_manager_runs(c);
    return true;
}

void close_connection(X11Connection& c) {
    if (!c.display) return;
    // A lost display is dropped without XCloseDisplay, which would talk to the server again.
    // Clearing the pointer makes a second call do nothing.
    if (!c.lost) XCloseDisplay(c.display);
    if (g_connection == &c) g_connection = nullptr;
    c.display = nullptr;
}

}  // namespace platform
