/*
 * Keeps the process's one host pointer and builds the window events that hosts report. set_host
 * installs a host and host() looks it up on each call, so a swap takes effect at the next call.
 */
#include "platform/host/host.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Only a pointer is held: replacing a host does not destroy it.
Host*& current() {
    static Host* h = nullptr;
    return h;
}

}  // namespace

HostEvent window_event(HostEventKind kind, HWND hwnd) {
    HostEvent ev;
    ev.kind = kind;
    ev.hwnd = hwnd;
    return ev;
}

HostEvent moved_event(HWND hwnd, int x, int y) {
    HostEvent ev = window_event(HostEventKind::Moved, hwnd);
    ev.x = x;
    ev.y = y;
    return ev;
}

HostEvent resized_event(HWND hwnd, int width, int height) {
    HostEvent ev = window_event(HostEventKind::Resized, hwnd);
    ev.width = width;
    ev.height = height;
    return ev;
}

HostEvent screen_resized_event(int width, int height) {
    HostEvent ev = window_event(HostEventKind::ScreenResized, nullptr);
    ev.width = width;
    ev.height = height;
    return ev;
}

Host& host() {
    if (!current()) {
        std::fprintf(stderr,
                     "vorn: the platform was used without a host; a program is started through run_program, "
                     "and code under test sets a host of its own first\n");
        std::abort();
    }
    return *current();
}

bool has_host() { return current() != nullptr; }

Host* set_host(Host* next) {
    // Handed back so that a caller can put the earlier host in place again when its own is done.
    Host* before = current();
    current() = next;
    return before;
}

}  // namespace platform
