// The X11 host: the platform's top-level windows as real X windows on the
// display named by DISPLAY.
//
// How the emulated frame meets the window manager: the platform draws the
// whole frame of every window into its surface, but a main window or a
// dialog shows only its menu bar and client area in its X window, and the
// window manager decorates it with a frame and caption of its own (title,
// close button, moving, sizing, minimising). Host resizes come back as the
// frame size the platform would have: the X window's size plus the
// emulated frame and caption. Without a window manager (a bare Xvfb) the
// windows stand undecorated where the platform puts their client part.
// Pop-up menus are override-redirect windows showing their whole surface,
// placed exactly where the platform asks.
//
// A main window or dialog that the program places where it would not lie
// wholly on the work area (placement.h) is moved onto it by the least
// distance, and the platform hears of that as of a window manager's move.
// A window that another program destroys is reported as Destroyed; the
// platform decides what becomes of it.
//
// Every emulated pixel is a scale x scale block of physical pixels: Xft.dpi
// of 192 or more gives 2, and mouse positions are scaled back.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/x11/backing.h"
#include "platform/host/x11/connection.h"
#include "platform/host/window_set.h"

namespace platform {

class X11Host : public Host {
public:
    // Opens the display; null, with one line naming DISPLAY in `error`,
    // when it cannot.
    static std::unique_ptr<X11Host> open(std::string& error);
    ~X11Host() override;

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
    // Every emulated pixel is a scale x scale block of physical pixels.
    int scale() const { return c_.scale; }
    // True once the server has gone.
    bool lost() const { return c_.lost; }
    ::Display* display() const { return c_.display; }

    // Waits up to `timeout` for the server and takes what it has sent, as
    // wait_event does, but keeps the host events it makes for wait_event:
    // for a wait inside the handling of one event (a paste that waits for
    // another program's text), during which event_hook still answers and
    // windows are still redrawn. False once the server has gone.
    bool serve_events(Millis timeout);

    // Offered every event first (the clipboard's selection owner answers
    // other programs' requests this way, even while the program renders).
    // Returns true when it has taken the event.
    std::function<bool(XEvent&)> event_hook;

private:
    // What the host keeps beside each window's description and surface.
    struct XWindow {
        ::Window xwin = 0;
        XIC xic = nullptr;
        std::unique_ptr<BackingImage> image;
        Rect known;                  // the frame as the server has it
        Rect moved_to;               // where the host last moved the window onto the work area
        bool mapped = false;         // asked to be mapped, and not unmapped since
        bool viewable = false;       // mapped as far as the server has said
        bool gone = false;           // destroyed by another program; nothing more is asked of it
        int expected_unmaps = 0;     // unmaps the host asked for itself
        unsigned long configure_serial = 0;  // configure events before this one are stale
    };
    using Entry = WindowSet<XWindow>::Entry;

    X11Host() = default;
    bool managed(const Entry& e) const;
    Rect shown_part(const Entry& e) const;  // on the surface, in emulated pixels
    void x_geometry(const Entry& e, const Rect& frame, int& x, int& y, int& w, int& h) const;
    Rect placed(const Entry& e, const Rect& frame) const;
    void create_window(Entry& e, const Rect& frame);
    void configure(Entry& e, const Rect& frame);
    void sync_mapping(Entry& e);
    void redraw(Entry& e, const Rect& surface_area);
    void request_focus(Entry& e);
    void try_grab();
    void set_palette(const HardwarePalette& palette, uint64_t version);
    void learn_server_time();

    // Takes the events the server has sent, without waiting. Reading the
    // connection costs a system call even when nothing has come, and a
    // render looks for input between every two rows: unless `read` asks
    // for it, the connection is read at most once every kReadEvery, and
    // otherwise only the events already read are taken.
    void pump(bool read);
    static constexpr std::chrono::microseconds kReadEvery{1000};
    void translate(XEvent& ev);
    void on_key(Entry& e, XKeyEvent& ev);
    void on_button(Entry& e, const XEvent& ev);
    void on_configure(Entry& e, const XConfigureEvent& ev);
    void on_map(Entry& e, bool mapped);
    void on_focus(Entry& e, const XFocusChangeEvent& ev);
    void settle_focus_out(const XEvent* next);
    void on_destroyed(Entry& e);
    Entry* entry_of(::Window xwin);
    void queue(HostEventKind kind, HWND hwnd);

    X11Connection c_;
    GC gc_ = nullptr;
    XIM xim_ = nullptr;
    PixelFormat format_;
    std::array<unsigned long, 256> slots_{};  // the hardware palette as pixel values of the visual
    uint64_t palette_version_ = 0;
    bool palette_known_ = false;
    bool shm_ = false;
    WindowSet<XWindow> windows_;  // its active window is the one last activated, its grab the one asked for
    std::map<::Window, HWND> by_xwin_;
    std::deque<HostEvent> events_;
    HWND focus_pending_ = nullptr;
    bool grab_pending_ = false;
    unsigned long focus_serial_ = 0;
    // A window of the program that the focus left, until the next event
    // tells whether it went to another of the program's windows.
    std::optional<HWND> focus_out_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point next_read_{};
    Millis server_base_ = 1;  // the server's time at start_
};

}  // namespace platform
