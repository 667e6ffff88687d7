// The headless host: the compositor's virtual screen in memory, on which the
// visible top-level windows are composed where they ask to be, in their
// stacking order, with no window manager; scripted mouse and keyboard input;
// and a virtual clock that moves only when the test says so, so timers are
// exact and nothing ever sleeps.
//
// When the program waits for input and none is queued, the host calls the
// test's idle script, which may queue input or advance the clock. When there
// is no script, or it says it is finished, the host reports that no more
// input will come, and the program's loops end as they would on a lost
// connection.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/compositor.h"
#include "platform/host/host.h"

namespace platform {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(int width = 0, int height = 0);

    void update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) override {
        screen_.update_window(window, std::move(surface));
    }
    void destroy_window(HWND hwnd) override { screen_.destroy_window(hwnd); }
    void restack(std::span<const HWND> bottom_to_top) override { screen_.restack(bottom_to_top); }
    void activate(HWND hwnd) override { screen_.activate(hwnd); }
    void grab_mouse(HWND hwnd) override { screen_.grab_mouse(hwnd); }
    void present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                 std::span<const Rect> dirty) override {
        screen_.present(hwnd, surface, palette, palette_version, dirty);
    }
    bool wait_event(HostEvent& out, Millis timeout) override;
    Millis now() override { return clock_; }
    int screen_width() const override { return screen_.width(); }
    int screen_height() const override { return screen_.height(); }

    // The clock.
    void advance(Millis ms) { clock_ += ms; }

    // Scripted input, in screen coordinates. Mouse events go to the window
    // under the point, or to the window that has grabbed the mouse.
    void mouse_move(int x, int y);
    void mouse_down(int x, int y, uint8_t button = kLeftButton);
    void mouse_up(int x, int y, uint8_t button = kLeftButton);
    void click(int x, int y, uint8_t button = kLeftButton);
    // A key goes down and up; the character it types (a code point) is
    // worked out from the key and the Shift key, as an ordinary US layout
    // would, unless it is given. type() takes UTF-8: letters, digits and
    // spaces come as their keys, anything else as an input method's
    // characters.
    void key_down(UINT vk, uint32_t ch = 0xFFFFFFFF);
    void key_up(UINT vk);
    void press(UINT vk);
    void press_with_alt(UINT vk);
    void type(std::string_view text);
    // What a window manager would report.
    void close(HWND hwnd);
    void resize(HWND hwnd, int width, int height);
    void move(HWND hwnd, int x, int y);
    void minimize(HWND hwnd);
    void restore(HWND hwnd);
    // What another program can do: destroy a window's host window, or take
    // the keyboard (whatever keys are down then come up there, unseen).
    void destroy_from_outside(HWND hwnd);
    void take_focus_away();
    void end_input();
    void queue(const HostEvent& ev) { events_.push_back(ev); }
    bool has_queued() const { return !events_.empty(); }

    // Called when the program waits and nothing is queued. Returns false
    // when the script is over.
    std::function<bool()> on_idle;

    // The composed screen, as colours; what the host was last given.
    const Compositor& compositor() const { return screen_; }
    int width() const { return screen_.width(); }
    int height() const { return screen_.height(); }
    Rgb screen_at(int x, int y) const { return screen_.at(x, y); }
    std::vector<uint8_t> screen_rgb() const { return screen_.rgb(); }
    // Writes the composed screen as a PNG file; false when it cannot.
    bool screenshot(const std::string& path) const;
    // How often each window was presented.
    int presents(HWND hwnd) const { return screen_.presents(hwnd); }
    HWND active() const { return screen_.active(); }
    HWND grab() const { return screen_.grab(); }
    const HostWindow* window(HWND hwnd) const { return screen_.window(hwnd); }
    std::vector<HWND> stacking() const { return screen_.stacking(); }
    // The topmost visible window under a screen point.
    HWND window_at(int x, int y) const { return screen_.window_at(x, y); }

private:
    std::vector<uint8_t> memory_;  // the screen, which the compositor composes into
    Compositor screen_;
    std::deque<HostEvent> events_;
    Millis clock_ = 0;
    bool shift_ = false;
    bool ended_ = false;
};

}  // namespace platform
