// The Wayland host: the platform's top-level windows as xdg-shell surfaces
// of the compositor named by WAYLAND_DISPLAY.
//
// How the emulated frame meets the compositor: the platform draws the whole
// frame of every window into its surface. Where the compositor decorates a
// toplevel (xdg-decoration, server side), the surface shows only the menu
// bar and the client area, as on X11 with a window manager; where it does
// not, the surface is the whole frame, and the platform's own caption and
// borders are the decoration. Host resizes come back as the frame size the
// platform would have. Pop-up menus show their whole surface.
//
// Wayland lets no client place its windows or learn where they are. The
// platform keeps its own notion of every frame; the compositor places the
// toplevels, and pop-ups are placed relative to the window they belong to,
// by the difference of the two frames in the platform's notion.
//
// Every program pixel is a block x block square of device pixels: the
// output's integer scale, or, where the compositor offers fractional-scale-v1
// and viewporter, the preferred fractional scale rounded to the nearest
// whole number (halves up), shown one buffer pixel to one device pixel, so
// that the compositor never scales the window (PixelScale, outputs.h). The
// program's screen is the output's size in device pixels divided by the
// block, and follows the output.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/wayland/connection.h"
#include "platform/host/wayland/outputs.h"
#include "platform/host/wayland/seat.h"
#include "platform/host/wayland/shell.h"
#include "platform/host/window_set.h"

namespace platform {

class DataDevice;

class WaylandHost : public Host, private ShellEvents, private SeatEvents {
public:
    // Connects; null, with one line in `error`, when it cannot.
    static std::unique_ptr<WaylandHost> open(std::string& error);
    ~WaylandHost() override;

    void update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) override;
    void destroy_window(HWND hwnd) override;
    void restack(std::span<const HWND> bottom_to_top) override;
    void activate(HWND hwnd) override;
    void grab_mouse(HWND hwnd) override;
    void present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                 std::span<const Rect> dirty) override;
    bool wait_event(HostEvent& out, Millis timeout) override;
    Millis now() override;
    int screen_width() const override;
    int screen_height() const override;
    // The compositor's own interactive move or resize of a toplevel, for
    // the last button press; false for a pop-up, or before any press.
    bool begin_move(HWND hwnd) override;
    bool begin_resize(HWND hwnd, FrameEdge edge) override;

    // Device pixels each way of one program pixel.
    int block() const { return scale_.block; }
    // True once the connection is lost.
    bool lost() const { return c_.lost; }

private:
    struct WaylandWindow {
        std::unique_ptr<ShellWindow> shell;
        bool minimize_asked = false;   // set_minimized sent for the minimising the platform knows of
        int last_suggested_w = 0, last_suggested_h = 0;  // the toplevel's previous suggestion
        Rect popup_at;                 // a pop-up's frame relative to its parent's surface, as mapped
        bool whole = true;             // the copy must be converted whole at the next present
    };
    using Entry = WindowSet<WaylandWindow>::Entry;

    WaylandHost() = default;

    // ShellEvents
    void configured(ShellWindow& w, int width, int height) override;
    void close_requested(ShellWindow& w) override;
    void popup_dismissed(ShellWindow& w) override;
    void frame_shown(ShellWindow& w) override;
    void scale_changed(ShellWindow& w) override;
    // SeatEvents
    HWND window_of(wl_surface* surface, double x, double y, int& frame_x, int& frame_y) override;
    void input(const HostEvent& ev) override;
    void keyboard_entered(wl_surface* surface) override;
    void keyboard_left(wl_surface* surface) override;
    int cursor_scale(wl_surface* surface) override;

    Entry* entry_of(const ShellWindow& w);
    Entry* entry_of(wl_surface* surface);
    bool decorated(const Entry& e) const;
    Rect shown_part(const Entry& e) const;  // on the surface, in program pixels
    void sync_shell(Entry& e, const HostWindow& old, bool fresh);
    void map(Entry& e);
    void unmap_children(HWND hwnd);
    void fit_buffers(Entry& e);
    void convert(Entry& e, std::span<const Rect> dirty);
    void queue(HostEventKind kind, HWND hwnd);
    void update_scale();
    void follow_screen();
    void output_removed(uint32_t name);
    void pump(int timeout_ms);

    WaylandConnection c_;
    Outputs outputs_;
    std::unique_ptr<Seat> seat_;
    std::unique_ptr<DataDevice> data_;
    WindowSet<WaylandWindow> windows_;
    std::deque<HostEvent> events_;
    std::array<uint32_t, 256> slots_{};  // the hardware palette as XRGB words
    uint64_t palette_version_ = 0;
    bool palette_known_ = false;
    bool decline_decorations_ = false;  // a test's setting: the platform's frame is the decoration
    PixelScale scale_;
    int screen_w_ = 0, screen_h_ = 0;   // the screen size the platform was last told of
    wl_surface* keyboard_surface_ = nullptr;
    bool focus_left_ = false;           // the keyboard left, and has come to none of the windows since
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point next_read_{};
};

}  // namespace platform
