/*
 * Keeps a window's converted picture in copy_ and feeds it to the Wayland compositor through at
 * most two shared-memory buffers. convert writes changed pixels into copy_ and marks them in two
 * ways: as damage since the last commit, and as stale in each buffer. take then brings a free
 * buffer up to date from copy_ and hands it out with the damage. resize comes first, and when it
 * returns false the picture has to be converted again whole.
 */
#include "platform/host/wayland/buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/host/pixels.h"

namespace platform {

const wl_buffer_listener SurfaceBuffers::kListener = {on_release};

SurfaceBuffers::~SurfaceBuffers() {
    // The compositor may still read a buffer it holds; the memory stays
    // mapped by it, and the objects go with the connection.
    drop_buffers();
}

void SurfaceBuffers::destroy(Buffer* b) {
    if (b->buffer) wl_buffer_destroy(b->buffer);
    if (b->pixels) munmap(b->pixels, b->bytes);
    delete b;
}

void SurfaceBuffers::on_release(void* data, wl_buffer*) {
    auto* b = static_cast<Buffer*>(data);
    b->busy = false;
    // A retired buffer has already left buffers_, so this is the last chance to free it.
    if (b->retired) destroy(b);
}

bool SurfaceBuffers::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return true;
    // The new size is stored before drop_buffers, which marks a rectangle of that size as damaged.
    width_ = width;
    height_ = height;
    copy_.assign(size_t(width) * size_t(height), 0xFF000000u);
    drop_buffers();
    return false;
}

void SurfaceBuffers::drop_buffers() {
    for (Buffer* b : buffers_) {
        // The compositor may still be reading a busy buffer, so it is left for on_release to free.
        if (b->busy) {
            b->retired = true;
            b->owner = nullptr;
        } else {
            destroy(b);
        }
    }
    buffers_.clear();
    since_commit_.clear();
    since_commit_.add(Rect{0, 0, width_, height_});
}

void SurfaceBuffers::convert(const Surface& surface, const Rect& area, const Rect& shown, int block,
                             const std::array<uint32_t, 256>& slots) {
    Rect a = area.intersect(surface.bounds()).intersect(shown);
    // What of it fits the copy.
    a = a.intersect(Rect{shown.left, shown.top, shown.left + width_ / block, shown.top + height_ / block});
    if (a.empty()) return;
    int w = a.width();
    for (int y = a.top; y < a.bottom; ++y) {
        const Pixel* src = surface.row(y) + a.left;
        uint32_t* dst = copy_.data() + size_t((y - shown.top) * block) * size_t(width_) + size_t((a.left - shown.left) * block);
        if (block == 1) {
            convert_packed_row(src, w, slots, dst);
            continue;
        }
        for (int x = 0; x < w; ++x) std::fill_n(dst + x * block, block, packed_pixel(src[x], slots));
        // The other rows of the block are copies of the first.
        for (int r = 1; r < block; ++r) std::memcpy(dst + size_t(r) * size_t(width_), dst, size_t(w * block) * 4);
    }
    Rect device{(a.left - shown.left) * block, (a.top - shown.top) * block, (a.right - shown.left) * block,
                (a.bottom - shown.top) * block};
    since_commit_.add(device);
    // The buffers take turns, so each keeps its own list: one that sat out a frame needs that
    // frame's changes as well as the newest.
    for (Buffer* b : buffers_) b->stale.add(device);
}

SurfaceBuffers::Buffer* SurfaceBuffers::make_buffer() {
    size_t stride = size_t(width_) * 4;
    size_t bytes = stride * size_t(height_);
    int fd = memfd_create("vorn-buffer", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, off_t(bytes)) < 0) {
        close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int32_t(bytes));
    // The mapping and the pool outlast the descriptor, and further down the buffer outlasts the
    // pool.
    close(fd);
    auto* b = new Buffer;
    b->owner = this;
    b->pixels = static_cast<uint32_t*>(data);
    b->bytes = bytes;
    b->width = width_;
    b->height = height_;
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, int32_t(stride), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(b->buffer, &kListener, b);
    b->stale.add(Rect{0, 0, width_, height_});
    buffers_.push_back(b);
    return b;
}

wl_buffer* SurfaceBuffers::take(std::vector<Rect>& damage) {
    Buffer* b = nullptr;
    for (Buffer* c : buffers_)
        if (!c->busy) b = c;
    if (!b && buffers_.size() < 2) b = make_buffer();
    // With both buffers busy, or none to be made, the stale and damage lists stay as they are, so
    // a later call still delivers the changes.
    if (!b) return nullptr;
    for (const Rect& r : b->stale.take()) {
        Rect a = r.intersect(Rect{0, 0, width_, height_});
        for (int y = a.top; y < a.bottom; ++y)
            std::memcpy(b->pixels + size_t(y) * size_t(width_) + size_t(a.left),
                        copy_.data() + size_t(y) * size_t(width_) + size_t(a.left), size_t(a.width()) * 4);
    }
    // Only the compositor's release clears this, so the caller has to attach and commit what it
    // takes.
    b->busy = true;
    damage = since_commit_.take();
    return b->buffer;
}

}  // namespace platform
