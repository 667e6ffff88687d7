// The web host: the platform's top-level windows on a canvas that fills the
// browser window, composed there by the compositor, with no window manager.
//
// The browser window is the main window's window manager: the main window
// always fills the page, as a maximized window fills a screen, with its
// caption and outer frame beyond the page's edges, and follows the page's
// size (the host reports the moves and resizes that make it so). Its caption
// is the page's title. Dialogs, message boxes and menus stand on the page
// with the platform's own frames.
//
// Everything the host knows is in program pixels: the page's shell scales
// the canvas for the screen's pixel density and maps the mouse back.
#pragma once

#include <deque>

#include "platform/host/compositor.h"
#include "platform/host/host.h"
#include "platform/host/web/page_link.h"

namespace platform {

class WebHost : public Host {
public:
    // Attaches to the page, which tells the screen's size.
    WebHost();

    void update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) override;
    void destroy_window(HWND hwnd) override;
    void restack(std::span<const HWND> bottom_to_top) override;
    void activate(HWND hwnd) override { screen_.activate(hwnd); }
    void grab_mouse(HWND hwnd) override { screen_.grab_mouse(hwnd); }
    void present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                 std::span<const Rect> dirty) override;
    bool wait_event(HostEvent& out, Millis timeout) override;
    Millis now() override;
    int screen_width() const override { return screen_.width(); }
    int screen_height() const override { return screen_.height(); }
    void show_text_field(HWND top, std::optional<Rect> field) override;

    PageLink& page() { return page_; }

private:
    void fill_page(const HostWindow& main);
    template <class Compose>
    void compose(Compose&& step);
    void compose_screen(int width, int height);
    void resize_screen(int width, int height);
    void translate(const PageEvent& ev);
    void on_mouse(const PageEvent& ev);
    void on_key(const PageEvent& ev);
    void on_pasted(const PageEvent& ev);
    void queue(HostEvent ev);

    PageLink page_;
    Compositor screen_;
    std::deque<HostEvent> events_;
    HWND main_ = nullptr;
    Rect asked_;          // the main window's frame last asked for
    std::string pasted_;  // the pieces of a pasted text so far
};

}  // namespace platform
