// The host: what stands between the platform and a real or virtual screen.
//
// A host is dumb. It is told which top-level windows exist, where they want
// to be, in which order they stack and whether they show; it is handed their
// surfaces with the hardware palette and the rectangles that changed; and it
// gives back input events and the time. Stacking, activation, invalidation,
// painting and palette realisation all live above it, so the headless host
// of the tests and the X11 host run exactly the same platform code.
//
// Which keys are down is the platform's to know, not the host's: a host
// reports each press and release as it comes, a key that repeats as
// further presses with no release between, and the keyboard going to
// another program as FocusLost.
//
// Each host is a folder of host/ with a library of its own. A program's
// main() calls start_program (start.h), which opens the host this build
// and its environment choose and runs the program on it through
// run_program (run.h). A host with no window manager
// to stand on, like the headless one, builds on the compositor
// (compositor.h), which composes the windows onto a screen of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/core/types.h"
#include "platform/display/pixel.h"
#include "platform/display/surface.h"

namespace platform {

using Millis = uint64_t;
constexpr Millis kWaitForever = ~Millis(0);

using HardwarePalette = std::array<Rgb, 256>;

// Widths of the four sides of a frame.
struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// What a top-level window looks like to the host.
struct HostWindow {
    enum class Kind : uint8_t { Main, Dialog, Popup };  // Popup: menus, which no window manager decorates
    HWND hwnd = nullptr;
    Kind kind = Kind::Main;
    HWND owner = nullptr;  // the window a dialog or pop-up belongs to
    Rect frame;            // on the screen, in emulated pixels
    bool visible = false;
    bool minimized = false;
    std::string title;     // in UTF-8
    std::string class_name;
    // The outer frame and the caption, around the menu bar and client area:
    // what a window manager draws in its own way when it decorates the window.
    Edges wm_frame;
    bool sizable = false;  // the user may change the frame's size
    HICON icon = nullptr;  // the class icon, for the window manager's task list
};

enum class HostEventKind : uint8_t {
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,    // vk, and ch when the key types a character; a key already down repeats
    KeyUp,
    Char,       // ch typed without a key of its own (an input method)
    Close,      // the user asked the window manager to close the window
    Destroyed,  // another program destroyed the window's host window: it shows no more
    Moved,      // the window manager moved the window to x, y
    Resized,    // the window manager gave the frame width x height
    Minimized,
    Restored,
    Activated,  // the window manager made this window the active one
    // The keyboard went to another program, or the page lost the focus;
    // hwnd is the window that had it, or null. Whatever keys were down come
    // up elsewhere: the platform lets go of them without a message.
    FocusLost,
    // The screen is now width x height: a resized page, an output that
    // changed its size or scale. The platform resizes its display itself.
    ScreenResized,
    Ended,      // no more events will ever come (the connection is lost, or a script is over)
};

enum MouseButton : uint8_t { kLeftButton = 1, kMiddleButton = 2, kRightButton = 3 };

// An edge or a corner of a frame, by which the user sizes a window.
enum class FrameEdge : uint8_t { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

struct HostEvent {
    HostEventKind kind = HostEventKind::MouseMove;
    HWND hwnd = nullptr;  // the top-level window the event belongs to; null: the one under the mouse
    int x = 0, y = 0;     // mouse: relative to the window's frame; may lie outside it
    int width = 0, height = 0;
    uint8_t button = 0;
    UINT vk = 0;          // virtual-key code
    uint32_t ch = 0;      // Unicode character, 0 for none
    Millis time = 0;
};

// The events a window manager (or a host that stands in for one) reports
// about a top-level window: `kind` alone (Close, Destroyed, Minimized, Restored,
// Activated), a move of its frame to x, y, and a new size of its frame.
HostEvent window_event(HostEventKind kind, HWND hwnd);
HostEvent moved_event(HWND hwnd, int x, int y);
HostEvent resized_event(HWND hwnd, int width, int height);
HostEvent screen_resized_event(int width, int height);

class Host {
public:
    virtual ~Host() = default;

    // The window set: created or changed (position, size, visibility, title),
    // and gone. Surfaces are the whole frame of each window.
    virtual void update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) = 0;
    virtual void destroy_window(HWND hwnd) = 0;
    // Bottom first.
    virtual void restack(std::span<const HWND> bottom_to_top) = 0;
    // Keyboard focus goes to this top-level window.
    virtual void activate(HWND hwnd) = 0;
    // While set, every mouse event goes to this window, wherever the mouse is.
    virtual void grab_mouse(HWND hwnd) = 0;

    // Shows the changed rectangles of a window's surface, looking slot
    // pixels up in the hardware palette. The palette's version changes
    // whenever any of its entries does (and every surface is then presented
    // whole), so a host compares the version, not the entries.
    virtual void present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                         std::span<const Rect> dirty) = 0;

    // Waits at most `timeout` for one input event. Returns false when none came.
    virtual bool wait_event(HostEvent& out, Millis timeout) = 0;
    virtual Millis now() = 0;

    // The screen, in emulated pixels: the size of the display the platform
    // sets up on this host. A later change comes as ScreenResized.
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;

    // Where nothing else decorates a window, the platform's own frame is
    // its decoration: a left press on its caption asks for the window
    // system's interactive move, and one on a sizing border of a sizable
    // window for its interactive resize by that edge. True when the host
    // has started it, going by the press it reported last: the outcome
    // comes back as Moved and Resized, and the press is the window
    // system's (no release of it is looked for). False when it cannot
    // (headless, a page, X11), and the platform does what it does without.
    virtual bool begin_move(HWND /*hwnd*/) { return false; }
    virtual bool begin_resize(HWND /*hwnd*/, FrameEdge /*edge*/) { return false; }

    // The keyboard focus went into a text field of the top-level window
    // `top`, which lies at `field` relative to the window's frame (as mouse
    // events are), or out of every field (nullopt, with the window that
    // held the last one): for a host that raises an on-screen keyboard or
    // places an input method's window.
    virtual void show_text_field(HWND /*top*/, std::optional<Rect> /*field*/) {}
};

// The host the platform runs on. Nothing of the platform that reaches a
// screen works without one: host() ends the process with a message that
// says so rather than guess which screen was meant.
Host& host();
bool has_host();

// Makes `next` the platform's host, or leaves it without one (null). The
// caller keeps the host alive while it is set. Returns the host it replaces.
Host* set_host(Host* next);

}  // namespace platform
