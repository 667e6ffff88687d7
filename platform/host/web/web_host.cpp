// The web host's window set, presentation and clock.
#include "platform/host/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

WebHost::WebHost() : screen_(0, 0, nullptr, 0) { compose_screen(page_.screen_width(), page_.screen_height()); }

Millis WebHost::now() { return static_cast<Millis>(emscripten_get_now()) + 1; }

// The compositor composes into the page's frame, under its lock, and the
// page copies what changed.
template <class Compose>
void WebHost::compose(Compose&& step) {
    page_.lock_frame();
    step();
    page_.unlock_frame(screen_.take_changes());
}

// A screen of a new size, in a frame of that size, composed whole.
void WebHost::compose_screen(int width, int height) {
    compose([&] { screen_.resize(width, height, page_.frame(width, height), size_t(width) * 4); });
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
    compose([&] { screen_.update_window(window, std::move(surface)); });
    if (window.kind != HostWindow::Kind::Main) return;
    main_ = window.hwnd;
    if (retitled) page_.set_title(window.title);
    if (window.visible) fill_page(window);
}

void WebHost::destroy_window(HWND hwnd) {
    compose([&] { screen_.destroy_window(hwnd); });
    if (main_ == hwnd) main_ = nullptr;
}

void WebHost::restack(std::span<const HWND> bottom_to_top) {
    compose([&] { screen_.restack(bottom_to_top); });
}

void WebHost::present(HWND hwnd, const Surface& surface, const HardwarePalette& palette,
                      uint64_t palette_version, std::span<const Rect> dirty) {
    compose([&] { screen_.present(hwnd, surface, palette, palette_version, dirty); });
}

// A new size of the page: the screen takes it, the platform hears of it,
// and the main window is made to fill it.
void WebHost::resize_screen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == screen_.width() && height == screen_.height()) return;
    compose_screen(width, height);
    queue(screen_resized_event(width, height));
    if (const HostWindow* main = screen_.window(main_); main && main->visible) fill_page(*main);
}

// The page's text input follows the field, on the screen.
void WebHost::show_text_field(HWND top, std::optional<Rect> field) {
    const HostWindow* w = screen_.window(top);
    if (field && w) field = field->offset(w->frame.left, w->frame.top);
    page_.show_text_field(w ? field : std::nullopt);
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
