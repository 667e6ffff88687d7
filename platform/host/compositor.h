// The compositor: the screen of a host that has no window manager of its
// own to put windows on, such as the headless host of the tests or a page
// in a browser. It keeps the top-level windows it is told about, composes
// the shown ones in their stacking order onto a screen of colours, looking
// slot pixels up in the hardware palette, and remembers which parts of the
// screen changed, so that a host shows only those. It also answers which
// window is under a point and which holds the mouse, so that a host can
// send its mouse events to the right window.
//
// The screen is memory the host owns and hands over, laid out as a page
// shows it: four bytes a pixel, red, green, blue and an opaque alpha, rows
// of `stride` bytes. The compositor writes into it during the calls below
// and at no other time, so a host whose memory is shared (the web page's
// frame) makes those calls under its lock, and nothing is copied again.
//
// A host built on it forwards the window set and the presents of the Host
// interface to it, and adds its input, its clock and its way of showing
// the screen. The screen may be larger than what the host shows of it. The
// user's moves and resizes of a window come to the platform as the Moved
// and Resized events of the host, and reach the compositor as the window's
// new frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/window_set.h"

namespace platform {

class Compositor {
public:
    static constexpr Rgb kDesktop{0, 128, 128};  // where no window is

    // Composes a screen of width x height pixels into `pixels`, whole.
    Compositor(int width, int height, uint8_t* pixels, size_t stride);

    // The window set and the presents, as a host is given them.
    void update_window(const HostWindow& window, std::shared_ptr<const Surface> surface);
    void destroy_window(HWND hwnd);
    void restack(std::span<const HWND> bottom_to_top);
    void activate(HWND hwnd) { windows_.active = hwnd; }
    void grab_mouse(HWND hwnd) { windows_.grab = hwnd; }
    void present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                 std::span<const Rect> dirty);

    // A screen of another size (a page the user resized), in memory the
    // host has made for it, composed afresh whole. The old memory is no
    // longer written.
    void resize(int width, int height, uint8_t* pixels, size_t stride);

    // The composed screen.
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;
    // The whole screen as 8-bit red, green and blue, a row after another.
    std::vector<uint8_t> rgb() const;
    // The parts of the screen that changed since this was last asked.
    std::vector<Rect> take_changes() { return changed_.take(); }

    // The topmost shown window under a screen point, null for none.
    HWND window_at(int x, int y) const { return windows_.at(x, y); }
    HWND active() const { return windows_.active; }
    HWND grab() const { return windows_.grab; }
    const HostWindow* window(HWND hwnd) const;
    const std::vector<HWND>& stacking() const { return windows_.order(); }
    // How often a window was presented.
    int presents(HWND hwnd) const;

    // A mouse event at a screen point, for the window that holds the mouse
    // or else the one under the point, at a position relative to its frame.
    HostEvent mouse_event(HostEventKind kind, int x, int y, uint8_t button) const;

private:
    struct Composed {
        int presents = 0;
    };
    void compose(const Rect& screen_area);

    uint8_t* row(int y) const { return pixels_ + size_t(y) * stride_; }

    int width_ = 0, height_ = 0;
    uint8_t* pixels_ = nullptr;  // the host's
    size_t stride_ = 0;
    DirtyRects changed_;
    std::array<uint32_t, 256> palette_{};  // the hardware palette as screen words
    uint64_t palette_version_ = ~uint64_t(0);  // none yet
    WindowSet<Composed> windows_;
};

}  // namespace platform
