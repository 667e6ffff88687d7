// The web host's window set, composition, presentation and clock.
#include "platform/host/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

WebHost::WebHost()
    : width_(page_.screen_width()), height_(page_.screen_height()),
      screen_(std::make_unique<HeadlessHost>(width_, height_)) {
    show(Rect{0, 0, width_, height_});
}

Millis WebHost::now() { return static_cast<Millis>(emscripten_get_now()) + 1; }

void WebHost::show(const Rect& screen_area) {
    Rect a = screen_area.intersect(Rect{0, 0, width_, height_});
    if (a.empty()) return;
    page_.put_screen(screen_->screen().data(), width_, height_, a);
}

void WebHost::queue(HostEvent ev) {
    ev.time = now();
    events_.push_back(ev);
}

// The main window's frame reaches beyond the page by its caption and outer
// frame, so that the page shows its menu bar and client area.
void WebHost::fill_page(const HostWindow& main) {
    const Edges& f = main.wm_frame;
    Rect want{-f.left, -f.top, width_ + f.right, height_ + f.bottom};
    if (main.minimized) {
        // A page cannot hide its one window: it comes straight back.
        HostEvent r;
        r.kind = HostEventKind::Restored;
        r.hwnd = main.hwnd;
        queue(r);
        return;
    }
    if (main.frame == want || asked_ == want) return;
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
    bool fresh = windows_.find(window.hwnd) == windows_.end();
    Entry& e = windows_[window.hwnd];
    Rect old = e.info.visible && !e.info.minimized ? e.info.frame : Rect{};
    std::string old_title = e.info.title;
    e.info = window;
    e.surface = surface;
    if (std::find(order_.begin(), order_.end(), window.hwnd) == order_.end()) order_.push_back(window.hwnd);
    screen_->update_window(window, std::move(surface));
    show(old.unite(window.visible && !window.minimized ? window.frame : Rect{}));
    if (window.kind != HostWindow::Kind::Main) return;
    main_ = window.hwnd;
    if (fresh || old_title != window.title) page_.set_title(window.title);
    if (window.visible) fill_page(window);
}

void WebHost::destroy_window(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    Rect old = it->second.info.frame;
    windows_.erase(it);
    std::erase(order_, hwnd);
    if (grab_ == hwnd) grab_ = nullptr;
    if (active_ == hwnd) active_ = nullptr;
    if (main_ == hwnd) main_ = nullptr;
    screen_->destroy_window(hwnd);
    show(old);
}

void WebHost::restack(std::span<const HWND> bottom_to_top) {
    if (std::equal(order_.begin(), order_.end(), bottom_to_top.begin(), bottom_to_top.end())) return;
    order_.assign(bottom_to_top.begin(), bottom_to_top.end());
    screen_->restack(bottom_to_top);
    show(Rect{0, 0, width_, height_});
}

void WebHost::grab_mouse(HWND hwnd) {
    grab_ = hwnd;
    screen_->grab_mouse(hwnd);
}

void WebHost::present(HWND hwnd, const Surface& surface, const HardwarePalette& palette,
                      std::span<const Rect> dirty) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    bool all = palette != palette_;
    palette_ = palette;
    screen_->present(hwnd, surface, palette, dirty);
    if (all) {
        show(Rect{0, 0, width_, height_});
        return;
    }
    Rect area;
    for (const Rect& r : dirty) area = area.unite(r.offset(it->second.info.frame.left, it->second.info.frame.top));
    show(area);
}

// A new size of the page: a screen of that size, with every window on it
// again, and the main window made to fill it.
void WebHost::resize_screen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    screen_ = std::make_unique<HeadlessHost>(width_, height_);
    for (HWND h : order_) {
        auto it = windows_.find(h);
        if (it == windows_.end()) continue;
        screen_->update_window(it->second.info, it->second.surface);
        if (it->second.surface) screen_->present(h, *it->second.surface, palette_, {});
    }
    screen_->restack(order_);
    screen_->grab_mouse(grab_);
    show(Rect{0, 0, width_, height_});
    auto main = windows_.find(main_);
    if (main != windows_.end() && main->second.info.visible) fill_page(main->second.info);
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
