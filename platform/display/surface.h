// A rectangle of pixels in memory: the backing store of a top-level window,
// or the pixels of a bitmap. Surfaces remember which parts changed since the
// host last presented them.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "platform/display/pixel.h"

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect intersect(const Rect& o) const {
        return Rect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    Rect unite(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return Rect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    Rect offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A changed area as a short list of rectangles: touching changes grow into
// one, and beyond a few separate ones the list becomes their union.
class DirtyRects {
public:
    void add(const Rect& r);
    // The rectangles since the last take, and none afterwards.
    std::vector<Rect> take();
    bool empty() const { return rects_.empty(); }
    void clear() { rects_.clear(); }

private:
    std::vector<Rect> rects_;
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0) { resize(width, height, fill); }

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }

    // Resizing keeps the pixels that still fit and fills the rest.
    void resize(int width, int height, Pixel fill = 0);

    Pixel at(int x, int y) const { return px_[size_t(y) * size_t(width_) + size_t(x)]; }
    Pixel* row(int y) { return px_.data() + size_t(y) * size_t(width_); }
    const Pixel* row(int y) const { return px_.data() + size_t(y) * size_t(width_); }

    // Writes that stay inside the surface and mark what they touch dirty.
    void set(int x, int y, Pixel p) {
        if (!bounds().contains(x, y)) return;
        px_[size_t(y) * size_t(width_) + size_t(x)] = p;
        mark_dirty(Rect{x, y, x + 1, y + 1});
    }
    void fill(const Rect& r, Pixel p);

    // The changed area since the last take_dirty, as a list of rectangles.
    void mark_dirty(const Rect& r) { dirty_.add(r.intersect(bounds())); }
    void mark_all_dirty() { mark_dirty(bounds()); }
    std::vector<Rect> take_dirty() { return dirty_.take(); }
    bool has_dirty() const { return !dirty_.empty(); }

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel> px_;
    DirtyRects dirty_;
};

}  // namespace platform
