// The Wayland host's toplevels and pop-ups: each shown top-level window of
// the platform is a wl_surface with an xdg_surface role, either an
// xdg_toplevel (the main window, dialogs and message boxes, a dialog's
// parent being its owner) or an xdg_popup with a grab (menus), placed by an
// xdg_positioner exactly where the platform puts it relative to the window
// it belongs to. A toplevel asks for the compositor's decoration where the
// compositor offers it, and the compositor's answer says whether the
// platform's own frame is shown.
//
// The compositor's facts about a window (a size it suggests, a close
// request, a dismissed pop-up, a shown frame, the outputs it is on and the
// scale it prefers) go to the ShellEvents the window was made with.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/display/surface.h"
#include "platform/host/wayland/buffers.h"
#include "platform/host/wayland/connection.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace platform {

struct ShellWindow;

class ShellEvents {
public:
    virtual ~ShellEvents() = default;
    // A configure sequence ended (and was acknowledged): for a toplevel the
    // size it suggests in logical pixels (0 where it leaves the size to
    // the window), for a pop-up the size it was given.
    virtual void configured(ShellWindow& w, int width, int height) = 0;
    virtual void close_requested(ShellWindow& w) = 0;
    virtual void popup_dismissed(ShellWindow& w) = 0;
    // The last frame committed is shown: the window may commit again.
    virtual void frame_shown(ShellWindow& w) = 0;
    // The outputs the surface is on, or the scale the compositor prefers
    // for it, changed.
    virtual void scale_changed(ShellWindow& w) = 0;
};

struct ShellWindow {
    ShellWindow(WaylandConnection& connection, ShellEvents& events, HWND hwnd)
        : c(connection), events(events), hwnd(hwnd), buffers(connection.shm) {}
    ~ShellWindow();
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    WaylandConnection& c;
    ShellEvents& events;
    HWND hwnd;

    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    xdg_popup* popup = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    wl_callback* frame = nullptr;  // a frame callback is pending

    bool configured = false;    // the first configure came: buffers may be attached
    bool server_side = false;   // the compositor decorates it
    int suggested_width = 0, suggested_height = 0;  // the toplevel's latest configure, logical pixels
    std::vector<wl_output*> outputs;  // the outputs the surface is on
    int preferred_scale = 0;    // in 120ths, as fractional-scale-v1 gives it; 0 while unknown

    // The logical size to commit, the size last committed, and how the
    // buffer maps onto it.
    int logical_width = 0, logical_height = 0;
    int committed_width = 0, committed_height = 0;
    int buffer_scale = 1;       // without a viewport
    SurfaceBuffers buffers;
    // The toplevel's fixed size as last sent (logical pixels), 0 while none is.
    int fixed_width = 0, fixed_height = 0;

    bool mapped() const { return surface != nullptr; }
    bool is_popup() const { return popup != nullptr; }
};

// Makes the window a toplevel with a title in UTF-8, app_id "vorn", the
// given parent (null for none), and the compositor's decoration asked for
// when `decorated` (else client-side decoration is asked for, where the
// compositor lets a client choose). Commits once, without a buffer; the
// first configure follows.
void map_toplevel(ShellWindow& w, const std::string& title, ShellWindow* parent, bool decorated);
void set_toplevel_title(ShellWindow& w, const std::string& title);
void set_toplevel_parent(ShellWindow& w, ShellWindow* parent);
// Fixes the size (logical pixels) of a window the user may not resize; 0
// lifts the limits. The compositor hears only of a size other than the
// last one sent.
void set_fixed_size(ShellWindow& w, int width, int height);
void set_minimized(ShellWindow& w);
// Asks the compositor to start moving or sizing the toplevel interactively,
// for the seat's press of the given serial. `edges` is an
// xdg_toplevel_resize_edge.
void begin_interactive_move(ShellWindow& w, wl_seat* seat, uint32_t serial);
void begin_interactive_resize(ShellWindow& w, wl_seat* seat, uint32_t serial, uint32_t edges);

// Makes the window a pop-up of `parent`, width x height logical pixels with
// its top left corner at x, y of the parent's surface (logical pixels),
// never moved or flipped by the compositor, grabbing the seat for the
// input event `grab_serial` (0: no grab).
void map_popup(ShellWindow& w, ShellWindow& parent, int x, int y, int width, int height, wl_seat* seat,
               uint32_t grab_serial);

// Takes away the window's role and surface: it shows no more.
void unmap(ShellWindow& w);

// Commits what changed, at logical_width x logical_height, when the window
// is configured and not waiting for a frame; asks for the next frame.
// Returns whether it committed.
bool commit(ShellWindow& w);

}  // namespace platform
