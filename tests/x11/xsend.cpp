// A small X client for the tests of the X11 host: what xdotool and xprop
// cannot do.
//
//   xsend close WINDOW        asks the window to close (WM_DELETE_WINDOW)
//   xsend kill-client WINDOW  makes the server drop the window's client
//   xsend icon-sizes WINDOW   prints the sizes in _NET_WM_ICON, e.g. "16 32 48",
//                             and fails unless they fill the property exactly
//   xsend set-dpi DPI         sets Xft.dpi in the screen's resources (0: removes them)
//   xsend other-window SECONDS shows a window of another program, prints its
//                             number, and keeps it for that long
//   xsend hold-clipboard SECONDS takes CLIPBOARD, prints "held", and for that
//                             long answers no request, as a stalled owner
//
// WINDOW is a number as xdotool prints it. Exits 0 on success.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "xsend: %s\n", what);
    return 1;
}

int close_window(::Display* d, ::Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(d, w, False, NoEventMask, &ev)) return fail("the event could not be sent");
    XSync(d, False);
    return 0;
}

int icon_sizes(::Display* d, ::Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) != Success ||
        !data || format != 32)
        return fail("no _NET_WM_ICON");
    auto* v = reinterpret_cast<unsigned long*>(data);
    std::string sizes;
    unsigned long i = 0;
    bool opaque = false;
    while (i + 2 <= count) {
        unsigned long width = v[i] & 0xFFFFFFFF, height = v[i + 1] & 0xFFFFFFFF;
        if (width != height || i + 2 + width * height > count) {
            XFree(data);
            return fail("a malformed _NET_WM_ICON");
        }
        for (unsigned long k = 0; k < width * height; ++k)
            if (((v[i + 2 + k] >> 24) & 0xFF) == 0xFF) opaque = true;
        sizes += (sizes.empty() ? "" : " ") + std::to_string(width);
        i += 2 + width * height;
    }
    XFree(data);
    if (i != count) return fail("_NET_WM_ICON has bytes left over");
    if (!opaque) return fail("_NET_WM_ICON has no opaque pixel");
    std::printf("%s\n", sizes.c_str());
    return 0;
}

int set_dpi(::Display* d, int dpi) {
    ::Window root = DefaultRootWindow(d);
    Atom rm = XInternAtom(d, "RESOURCE_MANAGER", False);
    if (dpi <= 0) {
        XDeleteProperty(d, root, rm);
    } else {
        std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
        XChangeProperty(d, root, rm, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    }
    XSync(d, False);
    return 0;
}

// A plain window that a test can give the keyboard to, as to another program.
int other_window(::Display* d, unsigned long seconds) {
    ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(d, w, "Other Program");
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XMapWindow(d, w);
    XSync(d, False);
    std::printf("%lu\n", w);
    std::fflush(stdout);
    for (unsigned long ms = 0; ms < seconds * 1000; ms += 50) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
        }
        usleep(50000);
    }
    return 0;
}

// An owner of CLIPBOARD that never answers: it reads nothing from the
// server, so requests for the selection wait in vain.
int hold_clipboard(::Display* d, unsigned long seconds) {
    ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    // The server's time, from a change to a property of the window.
    XSelectInput(d, w, PropertyChangeMask);
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>("x"), 1);
    XEvent ev;
    XWindowEvent(d, w, PropertyChangeMask, &ev);
    XSetSelectionOwner(d, clipboard, w, ev.xproperty.time);
    if (XGetSelectionOwner(d, clipboard) != w) return fail("CLIPBOARD could not be taken");
    std::printf("held\n");
    std::fflush(stdout);
    sleep(static_cast<unsigned>(seconds));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: xsend close|kill-client|icon-sizes WINDOW | set-dpi DPI | other-window|hold-clipboard SECONDS");
    ::Display* d = XOpenDisplay(nullptr);
    if (!d) return fail("cannot open the display named by DISPLAY");
    std::string cmd = argv[1];
    auto arg = std::strtoul(argv[2], nullptr, 0);
    int rc;
    if (cmd == "close") {
        rc = close_window(d, arg);
    } else if (cmd == "kill-client") {
        XKillClient(d, arg);
        XSync(d, False);
        rc = 0;
    } else if (cmd == "icon-sizes") {
        rc = icon_sizes(d, arg);
    } else if (cmd == "set-dpi") {
        rc = set_dpi(d, static_cast<int>(arg));
    } else if (cmd == "other-window") {
        rc = other_window(d, arg);
    } else if (cmd == "hold-clipboard") {
        rc = hold_clipboard(d, arg);
    } else {
        rc = fail("unknown command");
    }
    XCloseDisplay(d);
    return rc;
}
