#include "platform/display/surface.h"

namespace platform {

namespace {
// Beyond this many separate rectangles the dirty list collapses into one.
constexpr size_t kMaxDirtyRects = 16;
}  // namespace

void Surface::resize(int width, int height, Pixel fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<Pixel> next(size_t(width) * size_t(height), fill);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(row(y), std::min(width, width_), next.data() + size_t(y) * size_t(width));
    px_.swap(next);
    width_ = width;
    height_ = height;
    dirty_.clear();
    mark_all_dirty();
}

void Surface::fill(const Rect& r, Pixel p) {
    Rect c = r.intersect(bounds());
    if (c.empty()) return;
    for (int y = c.top; y < c.bottom; ++y) std::fill(row(y) + c.left, row(y) + c.right, p);
    mark_dirty(c);
}

void DirtyRects::add(const Rect& c) {
    if (c.empty()) return;
    for (Rect& d : rects_) {
        // Touching or overlapping rectangles grow into one, which keeps the
        // row-by-row growth of a render to a single rectangle.
        Rect grown{d.left, d.top - 1, d.right, d.bottom + 1};
        if (!grown.intersect(c).empty() && c.left >= d.left && c.right <= d.right) {
            d = d.unite(c);
            return;
        }
        if (!d.intersect(c).empty() || d == d.unite(c)) {
            d = d.unite(c);
            return;
        }
    }
    if (rects_.size() >= kMaxDirtyRects) {
        Rect all = c;
        for (const Rect& d : rects_) all = all.unite(d);
        rects_.assign(1, all);
        return;
    }
    rects_.push_back(c);
}

std::vector<Rect> DirtyRects::take() {
    std::vector<Rect> out;
    out.swap(rects_);
    return out;
}

}  // namespace platform
