/*
 * Gives a ShellWindow its Wayland surface and role, and turns what the compositor says about it
 * into the window's fields and events. map_toplevel and map_popup build on make_surface and commit
 * without a buffer; the role's configure then stores a suggested size, and xdg_surface_configure
 * acknowledges it and sets configured. Only after that does commit show a buffer, and it waits for
 * frame_done before showing another. unmap takes everything down, after which the window can be
 * mapped again.
 */
#include "platform/host/wayland/shell.h"

#include <algorithm>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

ShellWindow& of(void* data) { return *static_cast<ShellWindow*>(data); }

// The surface: the outputs it is on.
void surface_enter(void* data, wl_surface*, wl_output* output) {
    ShellWindow& w = of(data);
    if (std::find(w.outputs.begin(), w.outputs.end(), output) == w.outputs.end()) w.outputs.push_back(output);
    w.events.scale_changed(w);
}
void surface_leave(void* data, wl_surface*, wl_output* output) {
    ShellWindow& w = of(data);
    std::erase(w.outputs, output);
    w.events.scale_changed(w);
}
const wl_surface_listener kSurfaceListener = {surface_enter, surface_leave};

// The end of a configure sequence: acknowledged at once, so that the next
// commit applies it.
void xdg_surface_configure(void* data, xdg_surface* xdg, uint32_t serial) {
    ShellWindow& w = of(data);
    xdg_surface_ack_configure(xdg, serial);
    w.configured = true;
    w.events.configured(w, w.suggested_width, w.suggested_height);
}
const xdg_surface_listener kXdgSurfaceListener = {xdg_surface_configure};

void toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    ShellWindow& w = of(data);
    // Only stored here; xdg_surface_configure ends the sequence and reports it. 0 means the
    // compositor leaves the size to the window.
    w.suggested_width = std::max(width, 0);
    w.suggested_height = std::max(height, 0);
}
void toplevel_close(void* data, xdg_toplevel*) {
    ShellWindow& w = of(data);
    w.events.close_requested(w);
}
// libwayland aborts on an event whose handler is null, so the last two must be filled in before
// xdg_wm_base is bound at a version that sends them.
const xdg_toplevel_listener kToplevelListener = {toplevel_configure, toplevel_close, nullptr, nullptr};

void popup_configure(void* data, xdg_popup*, int32_t, int32_t, int32_t width, int32_t height) {
    ShellWindow& w = of(data);
    w.suggested_width = std::max(width, 0);
    w.suggested_height = std::max(height, 0);
}
void popup_done(void* data, xdg_popup*) {
    ShellWindow& w = of(data);
    w.events.popup_dismissed(w);
}
// The null entry is for the answer to a reposition request, which nothing here makes.
const xdg_popup_listener kPopupListener = {popup_configure, popup_done, nullptr};

// The compositor has the last word on the mode, whatever map_toplevel asked for; with no
// decoration manager server_side stays false.
void decoration_configure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) {
    of(data).server_side = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
}
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {decoration_configure};

void preferred_scale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    ShellWindow& w = of(data);
    if (int(scale) == w.preferred_scale) return;
    w.preferred_scale = int(scale);
    w.events.scale_changed(w);
}
const wp_fractional_scale_v1_listener kFractionalListener = {preferred_scale};

void frame_done(void* data, wl_callback* callback, uint32_t) {
    ShellWindow& w = of(data);
    // The callback is cleared before the event goes out, because commit refuses while w.frame is
    // set.
    wl_callback_destroy(callback);
    w.frame = nullptr;
    w.events.frame_shown(w);
}
const wl_callback_listener kFrameListener = {frame_done};

// The surface and what every role shares: its outputs and its scale.
void make_surface(ShellWindow& w) {
    WaylandConnection& c = w.c;
    w.surface = wl_compositor_create_surface(c.compositor);
    wl_surface_add_listener(w.surface, &kSurfaceListener, &w);
    // Both are needed: one tells the scale, the other applies it. commit takes a set viewport as
    // the sign of this mode.
    if (c.viewporter && c.fractional_scale) {
        w.viewport = wp_viewporter_get_viewport(c.viewporter, w.surface);
        w.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(c.fractional_scale, w.surface);
        wp_fractional_scale_v1_add_listener(w.fractional, &kFractionalListener, &w);
    }
    w.xdg = xdg_wm_base_get_xdg_surface(c.wm_base, w.surface);
    xdg_surface_add_listener(w.xdg, &kXdgSurfaceListener, &w);
    w.configured = false;
    w.server_side = false;
    w.suggested_width = w.suggested_height = 0;
    w.logical_width = w.logical_height = 0;
    w.committed_width = w.committed_height = 0;
    w.buffer_scale = 1;
}

}  // namespace

ShellWindow::~ShellWindow() { unmap(*this); }

void map_toplevel(ShellWindow& w, const std::string& title, ShellWindow* parent, bool decorated) {
    make_surface(w);
    WaylandConnection& c = w.c;
    w.toplevel = xdg_surface_get_toplevel(w.xdg);
    xdg_toplevel_add_listener(w.toplevel, &kToplevelListener, &w);
    xdg_toplevel_set_app_id(w.toplevel, "vorn");
    xdg_toplevel_set_title(w.toplevel, title.c_str());
    if (parent && parent->toplevel) xdg_toplevel_set_parent(w.toplevel, parent->toplevel);
    if (c.decoration_manager) {
        w.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(c.decoration_manager, w.toplevel);
        zxdg_toplevel_decoration_v1_add_listener(w.decoration, &kDecorationListener, &w);
        zxdg_toplevel_decoration_v1_set_mode(w.decoration, decorated ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                                     : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    // This first commit carries no buffer; it asks for the first configure, before which attaching
    // one is a protocol error.
    wl_surface_commit(w.surface);
}

void set_toplevel_title(ShellWindow& w, const std::string& title) {
    if (w.toplevel) xdg_toplevel_set_title(w.toplevel, title.c_str());
}

void set_toplevel_parent(ShellWindow& w, ShellWindow* parent) {
    if (w.toplevel) xdg_toplevel_set_parent(w.toplevel, parent && parent->toplevel ? parent->toplevel : nullptr);
}

void set_fixed_size(ShellWindow& w, int width, int height) {
    // Unchanged sizes send nothing. unmap zeroes the stored size, so a newly made toplevel gets
    // its limits again.
    if (!w.toplevel || (width == w.fixed_width && height == w.fixed_height)) return;
    w.fixed_width = width;
    w.fixed_height = height;
    xdg_toplevel_set_min_size(w.toplevel, width, height);
    xdg_toplevel_set_max_size(w.toplevel, width, height);
}

void set_minimized(ShellWindow& w) {
    if (w.toplevel) xdg_toplevel_set_minimized(w.toplevel);
}

void begin_interactive_move(ShellWindow& w, wl_seat* seat, uint32_t serial) {
    if (w.toplevel && seat) xdg_toplevel_move(w.toplevel, seat, serial);
}

void begin_interactive_resize(ShellWindow& w, wl_seat* seat, uint32_t serial, uint32_t edges) {
    if (w.toplevel && seat) xdg_toplevel_resize(w.toplevel, seat, serial, edges);
}

void map_popup(ShellWindow& w, ShellWindow& parent, int x, int y, int width, int height, wl_seat* seat,
               uint32_t grab_serial) {
    make_surface(w);
    xdg_positioner* p = xdg_wm_base_create_positioner(w.c.wm_base);
    xdg_positioner_set_size(p, std::max(width, 1), std::max(height, 1));
    // The popup grows down and right from the top left of this 1 x 1 rectangle: x 10, y 20 at 200
    // x 100 covers 10 to 210 and 20 to 120 in the parent's logical pixels.
    xdg_positioner_set_anchor_rect(p, x, y, 1, 1);
    xdg_positioner_set_anchor(p, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(p, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(p, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_NONE);
    w.popup = xdg_surface_get_popup(w.xdg, parent.xdg, p);
    xdg_positioner_destroy(p);
    xdg_popup_add_listener(w.popup, &kPopupListener, &w);
    // The grab must be requested before the popup is mapped; serial 0 means no grab.
    if (seat && grab_serial) xdg_popup_grab(w.popup, seat, grab_serial);
    wl_surface_commit(w.surface);
}

void unmap(ShellWindow& w) {
    if (!w.surface) return;
    // Order matters: the decoration goes before its toplevel, the role before the xdg_surface, and
    // that before the wl_surface, as the protocols demand. A pending frame callback goes too, so
    // that frame_done cannot run for an unmapped window.
    if (w.frame) wl_callback_destroy(w.frame);
    if (w.decoration) zxdg_toplevel_decoration_v1_destroy(w.decoration);
    if (w.popup) xdg_popup_destroy(w.popup);
    if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
    if (w.xdg) xdg_surface_destroy(w.xdg);
    if (w.fractional) wp_fractional_scale_v1_destroy(w.fractional);
    if (w.viewport) wp_viewport_destroy(w.viewport);
    wl_surface_destroy(w.surface);
    w.frame = nullptr;
    w.decoration = nullptr;
    w.popup = nullptr;
    w.toplevel = nullptr;
    w.xdg = nullptr;
    w.fractional = nullptr;
    w.viewport = nullptr;
    w.surface = nullptr;
    w.configured = false;
    w.fixed_width = w.fixed_height = 0;
    w.outputs.clear();
    w.buffers.drop_buffers();
}

bool commit(ShellWindow& w) {
    // These tests come before take, so a refused commit leaves the changes in w.buffers for a
    // later call. A set w.frame means the last commit's callback is still awaited.
    if (!w.surface || !w.configured || w.frame || !w.buffers.changed()) return false;
    std::vector<Rect> damage;
    wl_buffer* buffer = w.buffers.take(damage);
    if (!buffer) return false;
    wl_surface_attach(w.surface, buffer, 0, 0);
    if (w.viewport) {
        // The viewport alone sets the logical size, so the buffer scale stays 1: at scale 1.5 a
        // buffer 300 pixels wide is shown 200 wide. Without a viewport, buffer scale 2 shows 400
        // pixels as 200.
        wl_surface_set_buffer_scale(w.surface, 1);
        wp_viewport_set_destination(w.viewport, std::max(w.logical_width, 1), std::max(w.logical_height, 1));
    } else {
        wl_surface_set_buffer_scale(w.surface, w.buffer_scale);
    }
    for (const Rect& r : damage) wl_surface_damage_buffer(w.surface, r.left, r.top, r.width(), r.height());
    xdg_surface_set_window_geometry(w.xdg, 0, 0, std::max(w.logical_width, 1), std::max(w.logical_height, 1));
    w.committed_width = std::max(w.logical_width, 1);
    w.committed_height = std::max(w.logical_height, 1);
    // Must be requested before wl_surface_commit, since the callback belongs to the state that
    // commit applies.
    w.frame = wl_surface_frame(w.surface);
    wl_callback_add_listener(w.frame, &kFrameListener, &w);
    wl_surface_commit(w.surface);
    return true;
}

}  // namespace platform
