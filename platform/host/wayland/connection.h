// The Wayland host's connection to the compositor: opening it with a clear
// message when it cannot be had, the globals the host binds from the
// registry, and the loss of the connection.
//
// The loss (the compositor gone, or a protocol error it raised) is reported
// once on stderr and marks the connection lost; nothing more is sent on it,
// and the host tells the program that no more events will come.
#pragma once

#include <wayland-client.h>

#include <poll.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;

namespace platform {

struct WaylandConnection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    wl_seat* seat = nullptr;  // the first seat; the program has one keyboard and one mouse
    wl_data_device_manager* data_device_manager = nullptr;
    zxdg_decoration_manager_v1* decoration_manager = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractional_scale = nullptr;
    bool lost = false;

    // Called for each wl_output the registry announces, for the seat as it
    // is bound (so that its first capabilities are heard), and with the
    // name of each global it withdraws.
    std::function<void(wl_output*, uint32_t name)> output_added;
    std::function<void(wl_seat*)> seat_added;
    std::function<void(uint32_t name)> global_removed;

    // Sends what is queued, waiting while the socket is full. False once
    // the connection is lost.
    bool flush();
    // Dispatches what has been read, then waits up to timeout_ms (0: not at
    // all, -1: for ever) for the compositor or for any of `extra` (whose
    // revents it sets), reads what came and dispatches it. False once the
    // connection is lost.
    bool pump(std::span<pollfd> extra, int timeout_ms);
    // Reports the loss once, on stderr.
    void mark_lost();
};

// Opens the display named by WAYLAND_DISPLAY (or the compositor's default
// socket) and binds the globals. On failure returns false with one line in
// `error` that says why; the caller still closes what was opened.
bool open_connection(WaylandConnection& c, std::string& error);
// Lets go of the globals and closes the display.
void close_connection(WaylandConnection& c);

}  // namespace platform
