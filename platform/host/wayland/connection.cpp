/*
 * Opens the connection to the compositor, binds the registry's globals into a WaylandConnection
 * and moves messages over its socket. open_connection makes two round trips, during which
 * registry_global fills the fields and calls the seat and output hooks, so the caller sets those
 * hooks beforehand. Afterwards pump waits for events and dispatches them, while flush only sends.
 * A failure in either goes through mark_lost, and from then on both return false without touching
 * the display.
 */
#include "platform/host/wayland/connection.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

// The compositor checks that the client answers its pings.
void wm_base_ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {wm_base_ping};

// Binds at the lower of the two versions: asking for more than is offered is a protocol error, and
// more than wanted could bring events that the listeners do not handle. Offered 6 and wanted 4
// binds 4; offered 4 and wanted 5 binds 4.
template <class T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

// Runs for globals that appear later as well, whenever pump dispatches one. A global below its
// branch's minimum version is passed over and its field stays null. The name is the registry's
// number for the global, which global_removed gets again when it goes.
void registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* c = static_cast<WaylandConnection*>(data);
    std::string_view what = interface;
    if (what == wl_compositor_interface.name && version >= 4) {
        c->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (what == wl_shm_interface.name) {
        c->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (what == xdg_wm_base_interface.name) {
        c->wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(c->wm_base, &kWmBaseListener, c);
    } else if (what == wl_seat_interface.name && !c->seat && version >= 4) {
        c->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        if (c->seat_added) c->seat_added(c->seat);
    } else if (what == wl_data_device_manager_interface.name && version >= 3) {
        c->data_device_manager =
            bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface, version, 3);
    } else if (what == zxdg_decoration_manager_v1_interface.name) {
        c->decoration_manager =
            bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (what == wp_viewporter_interface.name) {
        c->viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (what == wp_fractional_scale_manager_v1_interface.name) {
        c->fractional_scale = bind<wp_fractional_scale_manager_v1>(registry, name,
                                                                   &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (what == wl_output_interface.name && version >= 2) {
        auto* output = bind<wl_output>(registry, name, &wl_output_interface, version, 3);
        if (c->output_added) c->output_added(output, name);
    }
}

void registry_global_remove(void* data, wl_registry*, uint32_t name) {
    auto* c = static_cast<WaylandConnection*>(data);
    if (c->global_removed) c->global_removed(name);
}

const wl_registry_listener kRegistryListener = {registry_global, registry_global_remove};

}  // namespace

// Only the first call reports, however many places notice the failure. EPROTO means that the
// compositor raised a protocol error; its interface may still come back null, and then the plain
// message is printed.
void WaylandConnection::mark_lost() {
    if (lost) return;
    lost = true;
    int code = display ? wl_display_get_error(display) : 0;
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    uint32_t protocol_error = display && code == EPROTO ? wl_display_get_protocol_error(display, &interface, &id) : 0;
    if (code == EPROTO && interface)
        std::fprintf(stderr, "vorn: the Wayland compositor ended the connection (error %u on %s); the program ends\n",
                     protocol_error, interface->name);
    else
        std::fprintf(stderr, "vorn: the connection to the Wayland compositor was lost; the program ends\n");
}

bool WaylandConnection::flush() {
    if (lost) return false;
    // EAGAIN means that the socket is full and part of the queue is left. A poll that times out or
    // is interrupted just leads to another try, so the loop ends when all is sent or an error is
    // met.
    while (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            mark_lost();
            return false;
        }
        pollfd p{wl_display_get_fd(display), POLLOUT, 0};
        if (poll(&p, 1, 1000) < 0 && errno != EINTR) {
            mark_lost();
            return false;
        }
    }
    return true;
}

bool WaylandConnection::pump(std::span<pollfd> extra, int timeout_ms) {
    if (lost) return false;
    // Cleared first, so that an early return leaves no old readiness for the caller to act on.
    for (pollfd& p : extra) p.revents = 0;
    if (wl_display_dispatch_pending(display) < 0) {
        mark_lost();
        return false;
    }
    // The read can be prepared only while the event queue is empty, so leftovers are dispatched
    // until it succeeds. From here on each path must either read or cancel, since an intent left
    // standing makes later reads wait for it.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            mark_lost();
            return false;
        }
    }
    // What the handlers asked for goes out before the wait.
    int sent = wl_display_flush(display);
    // A full socket is no loss: the rest stays queued, POLLOUT ends the wait once there is room,
    // and the next flush sends it.
    bool full = sent < 0 && errno == EAGAIN;
    if (sent < 0 && !full) {
        wl_display_cancel_read(display);
        mark_lost();
        return false;
    }
    std::vector<pollfd> fds;
    fds.reserve(extra.size() + 1);
    fds.push_back(pollfd{wl_display_get_fd(display), short(POLLIN | (full ? POLLOUT : 0)), 0});
    fds.insert(fds.end(), extra.begin(), extra.end());
    int ready = poll(fds.data(), fds.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) {
        wl_display_cancel_read(display);
        mark_lost();
        return false;
    }
    // Slot 0 is the display, so extra[i] is fds[i + 1]. After a timeout or an interrupted poll the
    // caller sees zeros.
    for (size_t i = 0; i < extra.size(); ++i) extra[i].revents = ready > 0 ? fds[i + 1].revents : 0;
    // An error or hang-up also leads to the read, which then meets the failure and reports the
    // loss. When only POLLOUT or one of the extra descriptors is ready, the prepared read is
    // cancelled.
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
        if (wl_display_read_events(display) < 0) {
            mark_lost();
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    // Reading only queues the events; their handlers run here, and what they ask for goes out with
    // the next flush.
    if (wl_display_dispatch_pending(display) < 0) {
        mark_lost();
        return false;
    }
    return true;
}

// A failure after the connect leaves c.display set, so that close_connection can let go of
// whatever was bound by then.
bool open_connection(WaylandConnection& c, std::string& error) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    c.display = wl_display_connect(nullptr);
    if (!c.display) {
        error = std::string("vorn: cannot connect to the Wayland compositor WAYLAND_DISPLAY=\"") + (name ? name : "") +
                "\" (no compositor answers there, or XDG_RUNTIME_DIR is not its folder)";
        return false;
    }
    // A write to a compositor that has gone must come back as an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    c.registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(c.registry, &kRegistryListener, &c);
    // One round trip brings the globals, a second what binding them sent.
    if (wl_display_roundtrip(c.display) < 0 || wl_display_roundtrip(c.display) < 0) {
        error = "vorn: the Wayland compositor WAYLAND_DISPLAY=\"" + std::string(name ? name : "") +
                "\" ended the connection while it was being set up";
        return false;
    }
    // The other globals are optional and may stay null, so their users must test them. A
    // wl_compositor offered below version 4 counts as missing.
    const char* missing = !c.compositor ? "wl_compositor 4"
                          : !c.shm      ? "wl_shm"
                          : !c.wm_base  ? "xdg_wm_base (xdg-shell)"
                                        : nullptr;
    if (missing) {
        error = std::string("vorn: the Wayland compositor WAYLAND_DISPLAY=\"") + (name ? name : "") + "\" offers no " +
                missing + ", which the program needs";
        return false;
    }
    return true;
}

// Proxies held elsewhere, such as outputs and surfaces, must be destroyed before this call, as
// they cannot be used once the display is gone. After a loss no destroy requests are made.
void close_connection(WaylandConnection& c) {
    if (!c.display) return;
    if (!c.lost) {
        if (c.fractional_scale) wp_fractional_scale_manager_v1_destroy(c.fractional_scale);
        if (c.viewporter) wp_viewporter_destroy(c.viewporter);
        if (c.decoration_manager) zxdg_decoration_manager_v1_destroy(c.decoration_manager);
        if (c.data_device_manager) wl_data_device_manager_destroy(c.data_device_manager);
        if (c.seat) wl_seat_release(c.seat);
        if (c.wm_base) xdg_wm_base_destroy(c.wm_base);
        if (c.shm) wl_shm_destroy(c.shm);
        if (c.compositor) wl_compositor_destroy(c.compositor);
        if (c.registry) wl_registry_destroy(c.registry);
        wl_display_flush(c.display);
    }
    wl_display_disconnect(c.display);
    // The null display makes a second call return at once. The hooks are cleared too and must be
    // set again before another open_connection.
    c = WaylandConnection{};
}

}  // namespace platform
