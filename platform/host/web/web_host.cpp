// The web host's window set, presentation and clock.
#include "platform/host/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

WebHost::WebHost() : screen_(page_.screen_width(), page_.screen_height()) { show_changes(); }

Millis WebHost::now() { return static_cast<Millis>(emscripten_get_now()) + 1; }

// Every part of the screen that changed goes to the page in one frame.
void WebHost::show_changes() {
    std::vector<Rect> changed = screen_.take_changes();
    if (changed.empty()) return;
    Rect area;
    for (const Rect& r : changed) area = area.unite(r);
    rgba_.resize(size_t(area.width()) * size_t(area.height()) * 4);
    screen_.read_rgba(area, rgba_.data(), size_t(area.width()) * 4);
    page_.put_screen(rgba_.data(), screen_.width(), screen_.height(), area);
}

void WebHost::queue(HostEvent ev) {
    ev.time = now();
    events_.push_back(ev);
}

// The main window's frame reaches beyond the page by its caption and outer
// frame, so that the page shows its menu bar and client area.
void WebHost::fill_page(const HostWindow& main) {
    if (main.minimized) {
        // A page cannot hide its one window: it comes straight back.
        HostEvent r;
        r.kind = HostEventKind::Restored;
        r.hwnd = main.hwnd;
        queue(r);
        return;
    }
    const Edges& f = main.wm_frame;
    Rect want{-f.left, -f.top, screen_.width() + f.right, screen_.height() + f.bottom};
    if (main.frame == want) {
        asked_ = Rect{};  // reached: asked again should anything move it
        return;
    }
    if (asked_ == want) return;  // on its way
    asked_ = want;
    HostEvent m;
    m.kind = HostEventKind::Moved;
    m.hwnd = main.hwnd;
    m.x = want.left;
    m.y = want.top;
    queue(m);
    HostEvent r;
    r.kind = HostEventKind::Resized;
    r.hwnd = main.hwnd;
    r.width = want.width();
    r.height = want.height();
    queue(r);
}

void WebHost::update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) {
    const HostWindow* before = screen_.window(window.hwnd);
    bool retitled = !before || before->title != window.title;
    screen_.update_window(window, std::move(surface));
    show_changes();
    if (window.kind != HostWindow::Kind::Main) return;
    main_ = window.hwnd;
    if (retitled) page_.set_title(window.title);
    if (window.visible) fill_page(window);
}

void WebHost::destroy_window(HWND hwnd) {
    screen_.destroy_window(hwnd);
    if (main_ == hwnd) main_ = nullptr;
    show_changes();
}

void WebHost::restack(std::span<const HWND> bottom_to_top) {
    screen_.restack(bottom_to_top);
    show_changes();
}

void WebHost::present(HWND hwnd, const Surface& surface, const HardwarePalette& palette,
                      uint64_t palette_version, std::span<const Rect> dirty) {
    screen_.present(hwnd, surface, palette, palette_version, dirty);
    show_changes();
}

// A new size of the page: the screen takes it, the platform hears of it,
// and the main window is made to fill it.
void WebHost::resize_screen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == screen_.width() && height == screen_.height()) return;
    screen_.resize(width, height);
    queue(screen_resized_event(width, height));
    show_changes();
    if (const HostWindow* main = screen_.window(main_); main && main->visible) fill_page(*main);
}

bool WebHost::wait_event(HostEvent& out, Millis timeout) {
    double deadline = emscripten_get_now() + (timeout == kWaitForever ? 0.0 : double(timeout));
    for (;;) {
        if (!events_.empty()) {
            out = events_.front();
            events_.pop_front();
            return true;
        }
        double left = timeout == kWaitForever ? -1.0 : std::max(0.0, deadline - emscripten_get_now());
        PageEvent ev;
        if (!page_.next_event(ev, left)) return false;
        translate(ev);
    }
}

}  // namespace platform
