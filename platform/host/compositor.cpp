/*
 * Paints the host's screen memory from a stack of windows and the surfaces they share with the
 * platform. Window changes, presents and resizes all end in compose, which repaints one rectangle
 * from the stacking order and records it as changed. Surfaces are read at that moment, so an area
 * can be rebuilt whenever something above it moves or goes. Slot pixels are looked up in a palette
 * kept as ready screen words, which present refreshes when its version differs.
 */
#include "platform/host/compositor.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace platform {

namespace {

// A colour as a word of the screen: its bytes in memory are red, green,
// blue and an opaque alpha.
constexpr uint32_t screen_word(Rgb c) {
    // The shifts differ so that red is first in memory either way: Rgb{0, 128, 128} is 0xFF808000
    // on a little-endian machine and 0x008080FF on a big-endian one.
    if constexpr (std::endian::native == std::endian::little)
        return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | 0xFF000000u;
    else
        return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | 0xFFu;
}

constexpr uint32_t kDesktopWord = screen_word(Compositor::kDesktop);

Rgb colour_of(const uint8_t* bytes) { return Rgb{bytes[0], bytes[1], bytes[2]}; }

// The host's memory holds bytes: a word goes in as its four bytes.
void put(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

}  // namespace

Compositor::Compositor(int width, int height, uint8_t* pixels, size_t stride) {
    // Gives slot pixels composed before the first present an opaque word; the zeros the array
    // starts with would have an alpha of 0.
    palette_.fill(screen_word(Rgb{}));
    resize(width, height, pixels, stride);
}

void Compositor::resize(int width, int height, uint8_t* pixels, size_t stride) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Null memory is accepted only for a screen without area, where compose returns before it
    // touches a row.
    assert((pixels && stride >= size_t(width_) * 4) || width_ == 0 || height_ == 0);
    pixels_ = pixels;
    stride_ = stride;
    // Changes noted for the old size may lie outside the new one; the compose below records the
    // whole new screen instead.
    changed_.clear();
    compose(Rect{0, 0, width_, height_});
}

void Compositor::update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) {
    // The old frame and surface are noted before put stores the new ones. The old surface's
    // address is only compared, never followed, as put may release the last reference to it.
    const auto* before = windows_.find(window.hwnd);
    Rect old = before && before->shown() ? before->info.frame : Rect{};
    const Surface* old_surface = before ? before->surface.get() : nullptr;
    bool fresh = false;
    auto& e = windows_.put(window, std::move(surface), fresh);
    if (fresh) windows_.stack_on_top(window.hwnd);
    Rect now = e.shown() ? window.frame : Rect{};
    // A new title or owner changes nothing on the screen.
    if (!fresh && now == old && e.surface.get() == old_surface) return;
    // The old place is repainted to show what the window hid, the new one to show the window. A
    // hidden window's rectangle is empty, so that call does nothing.
    compose(old);
    compose(now);
}

void Compositor::destroy_window(HWND hwnd) {
    const auto* e = windows_.find(hwnd);
    if (!e) return;
    // Copied, because the entry is gone after remove, and compose must run after it so as not to
    // draw the window again.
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
    // Any window may hold slot pixels, so a new palette repaints the whole screen, which takes in
    // the dirty parts too. A present for an unknown window returns earlier and leaves the version
    // as it was, so the next valid one still loads the palette.
    if (palette_version != palette_version_) {
        palette_version_ = palette_version;
        for (size_t i = 0; i < palette_.size(); ++i) palette_[i] = screen_word(palette[i]);
        compose(Rect{0, 0, width_, height_});
        return;
    }
    // Dirty rectangles count from the surface's top left corner and are moved to the frame's place
    // on the screen.
    for (const Rect& r : dirty) compose(r.offset(e->info.frame.left, e->info.frame.top));
}

void Compositor::compose(const Rect& area) {
    Rect a = area.intersect(Rect{0, 0, width_, height_});
    if (a.empty()) return;
    changed_.add(a);
    // The part of a shown window that its surface covers: a frame larger
    // than its surface leaves the rest to what lies below.
    auto covered = [](const auto& e) {
        const Rect& f = e.info.frame;
        return Rect{f.left, f.top, f.left + e.surface->width(), f.top + e.surface->height()}.intersect(f);
    };
    auto drawn = [this](HWND h) {
        const auto* e = windows_.find(h);
        return e && e->shown() && e->surface ? e : nullptr;
    };
    // Windows are drawn bottom to top, from the highest one that covers the
    // whole area; the desktop only where none does.
    const std::vector<HWND>& order = windows_.order();
    // Ends as one more than the index of the covering window, or 0 for none. With three windows
    // and the middle one covering, it stops at 2, and the decrement below starts the drawing at
    // index 1.
    size_t first = order.size();
    while (first > 0) {
        const auto* e = drawn(order[first - 1]);
        if (e && covered(*e).intersect(a) == a) break;
        --first;
    }
    if (first == 0) {
        for (int y = a.top; y < a.bottom; ++y) {
            uint8_t* out = row(y) + size_t(a.left) * 4;
            for (int i = 0, n = a.width(); i < n; ++i) put(out + size_t(i) * 4, kDesktopWord);
        }
    } else {
        --first;
    }
    for (size_t k = first; k < order.size(); ++k) {
        const auto* e = drawn(order[k]);
        if (!e) continue;
        const Surface& s = *e->surface;
        const Rect& f = e->info.frame;
        Rect r = a.intersect(covered(*e));
        for (int y = r.top; y < r.bottom; ++y) {
            // Here r lies within both the frame and the surface, so the row and column offsets
            // stay inside the surface.
            const Pixel* in = s.row(y - f.top) + (r.left - f.left);
            uint8_t* out = row(y) + size_t(r.left) * 4;
            for (int i = 0, n = r.width(); i < n; ++i) {
                Pixel p = in[i];
                put(out + size_t(i) * 4, is_direct(p) ? screen_word(pixel_rgb(p)) : palette_[pixel_slot(p)]);
            }
        }
    }
}

// The point must lie on the screen, as nothing checks it here.
Rgb Compositor::at(int x, int y) const { return colour_of(row(y) + size_t(x) * 4); }

std::vector<uint8_t> Compositor::rgb() const {
    std::vector<uint8_t> out;
    out.reserve(size_t(width_) * size_t(height_) * 3);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const uint8_t* p = row(y) + size_t(x) * 4;
            out.insert(out.end(), {p[0], p[1], p[2]});
        }
    return out;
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
    // A grab wins even when the point is outside its window, so positions can be negative: x 90
    // with a frame starting at 100 gives -10. Without a known window they stay screen positions.
    ev.hwnd = windows_.grab ? windows_.grab : windows_.at(x, y);
    const HostWindow* w = window(ev.hwnd);
    ev.x = x - (w ? w->frame.left : 0);
    ev.y = y - (w ? w->frame.top : 0);
    return ev;
}

}  // namespace platform
