// The pixels of one window for the compositor: wl_shm buffers, two of them,
// reused, behind a copy of the window's shown part in device pixels.
//
// A present converts the changed rectangles of the platform's surface into
// the copy, each program pixel a block x block square of device pixels.
// When the window may commit (its last frame has been shown), a buffer the
// compositor is not reading is brought up to date by copying in only what
// changed since that buffer was last shown, and the rectangles changed
// since the last commit are its damage. A buffer the compositor still holds
// is never written.
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/surface.h"

namespace platform {

class SurfaceBuffers {
public:
    explicit SurfaceBuffers(wl_shm* shm) : shm_(shm) {}
    ~SurfaceBuffers();
    SurfaceBuffers(const SurfaceBuffers&) = delete;
    SurfaceBuffers& operator=(const SurfaceBuffers&) = delete;

    // Makes the copy width x height device pixels, all of it changed, when
    // it is not that size already; returns whether it was.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes a rectangle of the surface (in its own pixels) into the copy:
    // the part of it inside `shown`, the part of the surface that the
    // window shows, whose top left corner is the copy's. Slot pixels are
    // looked up in `slots`, the hardware palette as XRGB words.
    void convert(const Surface& surface, const Rect& area, const Rect& shown, int block,
                 const std::array<uint32_t, 256>& slots);
    // Lets go of both buffers, for a surface made anew: the next commit
    // sends the whole copy.
    void drop_buffers();
    // Whether anything changed since the last commit.
    bool changed() const { return !since_commit_.empty(); }

    // A buffer brought up to date, and the rectangles (device pixels) that
    // changed since the last commit, for a commit now; null when both
    // buffers are still the compositor's, or no memory can be had.
    wl_buffer* take(std::vector<Rect>& damage);

private:
    struct Buffer {
        SurfaceBuffers* owner = nullptr;
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;
        size_t bytes = 0;
        int width = 0, height = 0;
        bool busy = false;     // attached and committed, not yet released by the compositor
        bool retired = false;  // of an older size: destroyed once released
        DirtyRects stale;      // what changed in the copy since this buffer was last brought up to date
    };
    static void on_release(void* data, wl_buffer* buffer);
    static const wl_buffer_listener kListener;
    Buffer* make_buffer();
    static void destroy(Buffer* b);

    wl_shm* shm_;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> copy_;
    DirtyRects since_commit_;
    std::vector<Buffer*> buffers_;  // of the current size, at most two
};

}  // namespace platform
