#include "platform/host/headless/headless_host.h"

#include <algorithm>

#include "platform/display/display.h"
#include "platform/display/png.h"
#include "platform/messages/internal.h"

namespace platform {

HeadlessHost::HeadlessHost(int width, int height)
    : width_(width > 0 ? width : display().width()), height_(height > 0 ? height : display().height()),
      screen_(size_t(width_) * size_t(height_)) {}

HeadlessHost* headless_host() { return has_host() ? dynamic_cast<HeadlessHost*>(&host()) : nullptr; }

void HeadlessHost::update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) {
    Entry& e = windows_[window.hwnd];
    Rect old = e.info.visible && !e.info.minimized ? e.info.frame : Rect{};
    e.info = window;
    e.surface = std::move(surface);
    if (std::find(order_.begin(), order_.end(), window.hwnd) == order_.end()) order_.push_back(window.hwnd);
    compose(old);
    if (window.visible && !window.minimized) compose(window.frame);
}

void HeadlessHost::destroy_window(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    Rect old = it->second.info.frame;
    windows_.erase(it);
    std::erase(order_, hwnd);
    if (grab_ == hwnd) grab_ = nullptr;
    if (active_ == hwnd) active_ = nullptr;
    compose(old);
}

void HeadlessHost::restack(std::span<const HWND> bottom_to_top) {
    order_.assign(bottom_to_top.begin(), bottom_to_top.end());
    compose(Rect{0, 0, width_, height_});
}

void HeadlessHost::present(HWND hwnd, const Surface&, const HardwarePalette& palette, std::span<const Rect> dirty) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    ++it->second.presents;
    if (palette != palette_) {
        palette_ = palette;
        compose(Rect{0, 0, width_, height_});
        return;
    }
    for (const Rect& r : dirty) compose(r.offset(it->second.info.frame.left, it->second.info.frame.top));
}

void HeadlessHost::compose(const Rect& area) {
    Rect a = area.intersect(Rect{0, 0, width_, height_});
    if (a.empty()) return;
    for (int y = a.top; y < a.bottom; ++y)
        std::fill(screen_.begin() + size_t(y) * width_ + a.left, screen_.begin() + size_t(y) * width_ + a.right,
                  Rgb{0, 128, 128});  // the desktop
    for (HWND h : order_) {
        auto it = windows_.find(h);
        if (it == windows_.end()) continue;
        const Entry& e = it->second;
        if (!e.info.visible || e.info.minimized || !e.surface) continue;
        Rect r = a.intersect(e.info.frame);
        const Surface& s = *e.surface;
        for (int y = r.top; y < r.bottom; ++y) {
            int sy = y - e.info.frame.top;
            if (sy >= s.height()) break;
            for (int x = r.left; x < r.right; ++x) {
                int sx = x - e.info.frame.left;
                if (sx >= s.width()) break;
                Pixel p = s.at(sx, sy);
                screen_[size_t(y) * width_ + x] = is_direct(p) ? pixel_rgb(p) : palette_[pixel_slot(p)];
            }
        }
    }
}

bool HeadlessHost::wait_event(HostEvent& out, Millis timeout) {
    if (events_.empty() && timeout > 0 && !ended_) {
        Millis before = clock_;
        if (!on_idle || !on_idle()) {
            ended_ = true;
        } else if (events_.empty() && clock_ == before) {
            // The script neither gave input nor moved time: ask again next wait.
            return false;
        }
    }
    if (events_.empty()) {
        if (!ended_) return false;
        out = HostEvent{};
        out.kind = HostEventKind::Ended;
        return true;
    }
    out = events_.front();
    events_.pop_front();
    if (out.time == 0) out.time = clock_;
    return true;
}

HWND HeadlessHost::window_at(int x, int y) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        auto w = windows_.find(*it);
        if (w != windows_.end() && w->second.info.visible && !w->second.info.minimized &&
            w->second.info.frame.contains(x, y))
            return *it;
    }
    return nullptr;
}

const HostWindow* HeadlessHost::window(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second.info;
}

int HeadlessHost::presents(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? 0 : it->second.presents;
}

HostEvent HeadlessHost::mouse_event(HostEventKind kind, int x, int y, uint8_t button) {
    HostEvent ev;
    ev.kind = kind;
    ev.button = button;
    ev.hwnd = grab_ ? grab_ : window_at(x, y);
    const HostWindow* w = window(ev.hwnd);
    ev.x = x - (w ? w->frame.left : 0);
    ev.y = y - (w ? w->frame.top : 0);
    return ev;
}

// Mouse events are resolved to a window as they happen, as a real screen
// would: the grab in force at that moment decides.
void HeadlessHost::mouse_move(int x, int y) { queue(mouse_event(HostEventKind::MouseMove, x, y, 0)); }
void HeadlessHost::mouse_down(int x, int y, uint8_t button) { queue(mouse_event(HostEventKind::MouseDown, x, y, button)); }
void HeadlessHost::mouse_up(int x, int y, uint8_t button) { queue(mouse_event(HostEventKind::MouseUp, x, y, button)); }
void HeadlessHost::click(int x, int y, uint8_t button) {
    mouse_down(x, y, button);
    mouse_up(x, y, button);
}

void HeadlessHost::key_down(UINT vk, uint32_t ch) {
    HostEvent ev;
    ev.kind = HostEventKind::KeyDown;
    ev.vk = vk;
    ev.ch = ch == 0xFFFFFFFF ? key_char(vk, shift_, false) : ch;
    if (vk == VK_SHIFT) shift_ = true;
    ev.hwnd = active_;
    queue(ev);
}

void HeadlessHost::key_up(UINT vk) {
    HostEvent ev;
    ev.kind = HostEventKind::KeyUp;
    ev.vk = vk;
    if (vk == VK_SHIFT) shift_ = false;
    ev.hwnd = active_;
    queue(ev);
}

void HeadlessHost::press(UINT vk) {
    key_down(vk);
    key_up(vk);
}

void HeadlessHost::press_with_alt(UINT vk) {
    key_down(VK_MENU);
    press(vk);
    key_up(VK_MENU);
}

void HeadlessHost::type(std::string_view text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            bool upper = std::isupper(u);
            if (upper) key_down(VK_SHIFT);
            key_down(static_cast<UINT>(std::toupper(u)), u);
            key_up(static_cast<UINT>(std::toupper(u)));
            if (upper) key_up(VK_SHIFT);
        } else if (std::isdigit(u) || c == ' ') {
            press(u);
        } else {
            HostEvent ev;
            ev.kind = HostEventKind::Char;
            ev.ch = u;
            queue(ev);
        }
    }
}

void HeadlessHost::close(HWND hwnd) {
    HostEvent ev;
    ev.kind = HostEventKind::Close;
    ev.hwnd = hwnd;
    queue(ev);
}

void HeadlessHost::resize(HWND hwnd, int width, int height) {
    HostEvent ev;
    ev.kind = HostEventKind::Resized;
    ev.hwnd = hwnd;
    ev.width = width;
    ev.height = height;
    queue(ev);
}

void HeadlessHost::move(HWND hwnd, int x, int y) {
    HostEvent ev;
    ev.kind = HostEventKind::Moved;
    ev.hwnd = hwnd;
    ev.x = x;
    ev.y = y;
    queue(ev);
}

void HeadlessHost::minimize(HWND hwnd) {
    HostEvent ev;
    ev.kind = HostEventKind::Minimized;
    ev.hwnd = hwnd;
    queue(ev);
}

void HeadlessHost::restore(HWND hwnd) {
    HostEvent ev;
    ev.kind = HostEventKind::Restored;
    ev.hwnd = hwnd;
    queue(ev);
}

void HeadlessHost::end_input() { ended_ = true; }

bool HeadlessHost::screenshot(const std::string& path) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(screen_.size() * 3);
    for (const Rgb& c : screen_) rgb.insert(rgb.end(), {c.r, c.g, c.b});
    return write_png_rgb(path, width_, height_, rgb.data());
}

}  // namespace platform
