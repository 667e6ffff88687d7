#include "platform/host/compositor.h"

#include <algorithm>

namespace platform {

Compositor::Compositor(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), screen_(size_t(width_) * size_t(height_), kDesktop) {}

void Compositor::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    screen_.assign(size_t(width_) * size_t(height_), kDesktop);
    changed_.clear();
    compose(Rect{0, 0, width_, height_});
}

void Compositor::update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) {
    const auto* before = windows_.find(window.hwnd);
    Rect old = before && before->shown() ? before->info.frame : Rect{};
    const Surface* old_surface = before ? before->surface.get() : nullptr;
    bool fresh = false;
    auto& e = windows_.put(window, std::move(surface), fresh);
    if (fresh) windows_.stack_on_top(window.hwnd);
    Rect now = e.shown() ? window.frame : Rect{};
    // A new title or owner changes nothing on the screen.
    if (!fresh && now == old && e.surface.get() == old_surface) return;
    compose(old);
    compose(now);
}

void Compositor::destroy_window(HWND hwnd) {
    const auto* e = windows_.find(hwnd);
    if (!e) return;
    Rect old = e->info.frame;
    windows_.remove(hwnd);
    compose(old);
}

void Compositor::restack(std::span<const HWND> bottom_to_top) {
    if (windows_.restack(bottom_to_top)) compose(Rect{0, 0, width_, height_});
}

void Compositor::present(HWND hwnd, const Surface&, const HardwarePalette& palette, uint64_t palette_version,
                         std::span<const Rect> dirty) {
    auto* e = windows_.find(hwnd);
    if (!e) return;
    ++e->presents;
    if (palette_version != palette_version_) {
        palette_version_ = palette_version;
        palette_ = palette;
        compose(Rect{0, 0, width_, height_});
        return;
    }
    for (const Rect& r : dirty) compose(r.offset(e->info.frame.left, e->info.frame.top));
}

void Compositor::compose(const Rect& area) {
    Rect a = area.intersect(Rect{0, 0, width_, height_});
    if (a.empty()) return;
    changed_.add(a);
    for (int y = a.top; y < a.bottom; ++y)
        std::fill(screen_.begin() + ptrdiff_t(size_t(y) * width_ + a.left),
                  screen_.begin() + ptrdiff_t(size_t(y) * width_ + a.right), kDesktop);
    for (HWND h : windows_.order()) {
        const auto* e = windows_.find(h);
        if (!e || !e->shown() || !e->surface) continue;
        const Surface& s = *e->surface;
        const Rect& f = e->info.frame;
        // The part of the area the window's surface covers: a frame larger
        // than its surface leaves the rest to what lies below.
        Rect r = a.intersect(Rect{f.left, f.top, f.left + s.width(), f.top + s.height()}).intersect(f);
        for (int y = r.top; y < r.bottom; ++y) {
            const Pixel* in = s.row(y - f.top) + (r.left - f.left);
            Rgb* out = screen_.data() + size_t(y) * width_ + r.left;
            for (int i = 0, n = r.width(); i < n; ++i) {
                Pixel p = in[i];
                out[i] = is_direct(p) ? pixel_rgb(p) : palette_[pixel_slot(p)];
            }
        }
    }
}

void Compositor::read_rgba(const Rect& area, uint8_t* out, size_t stride) const {
    Rect a = area.intersect(Rect{0, 0, width_, height_});
    for (int y = a.top; y < a.bottom; ++y) {
        uint8_t* o = out + size_t(y - area.top) * stride + size_t(a.left - area.left) * 4;
        for (int x = a.left; x < a.right; ++x, o += 4) {
            Rgb c = at(x, y);
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = 255;
        }
    }
}

const HostWindow* Compositor::window(HWND hwnd) const {
    const auto* e = windows_.find(hwnd);
    return e ? &e->info : nullptr;
}

int Compositor::presents(HWND hwnd) const {
    const auto* e = windows_.find(hwnd);
    return e ? e->presents : 0;
}

HostEvent Compositor::mouse_event(HostEventKind kind, int x, int y, uint8_t button) const {
    HostEvent ev;
    ev.kind = kind;
    ev.button = button;
    ev.hwnd = windows_.grab ? windows_.grab : windows_.at(x, y);
    const HostWindow* w = window(ev.hwnd);
    ev.x = x - (w ? w->frame.left : 0);
    ev.y = y - (w ? w->frame.top : 0);
    return ev;
}

}  // namespace platform
