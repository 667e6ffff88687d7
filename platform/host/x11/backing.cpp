/*
 * Holds a window's pixels in an XImage and sends them to a drawable. resize has to succeed first,
 * since it creates the image, either in a shared memory segment or in ordinary heap memory;
 * convert then writes surface pixels into it, and put sends a part of it to the server.
 * shm_attached_ records which kind of memory is in use, and both release and put choose their
 * calls by it. Without an image, convert and put do nothing.
 */
#include "platform/host/x11/backing.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <bit>
#include <cstdlib>

#include "platform/host/pixels.h"
#include "platform/host/x11/connection.h"

namespace platform {

bool BackingImage::shm_broken = false;

namespace {

// Places an 8-bit channel under a mask of any width.
unsigned long channel(uint8_t value, unsigned long mask) {
    // A zero mask has no lowest set bit to shift to, so it yields 0 at once. Masks narrower than 8
    // bits drop the value's low bits: with 0xF800, shift is 11 and bits is 5, so 200 becomes 200
    // >> 3 = 25, then 25 << 11 = 0xC800.
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    unsigned long v = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (v << shift) & mask;
}

}  // namespace

unsigned long PixelFormat::rgb(Rgb c) const {
    return channel(c.r, red_mask) | channel(c.g, green_mask) | channel(c.b, blue_mask);
}

BackingImage::BackingImage(::Display* display, Visual* visual, int depth, bool try_shm)
    : display_(display), visual_(visual), depth_(depth), try_shm_(try_shm) {}

BackingImage::~BackingImage() { release(); }

void BackingImage::release() {
    if (!image_) return;
    // The pixels belong to the segment here, so data is cleared before the XImage goes and shmdt
    // gives the memory back, after the server has been asked to detach.
    if (shm_attached_) {
        XShmDetach(display_, &shm_);
        image_->data = nullptr;
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    } else {
        XDestroyImage(image_);  // frees the pixels too
    }
    image_ = nullptr;
    shm_attached_ = false;
    width_ = height_ = 0;
}

bool BackingImage::resize(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // An unchanged size keeps the image and its pixels. Any other size starts a new image with
    // nothing carried over, so the surface has to be converted again.
    if (image_ && width == width_ && height == height_) return true;
    release();
    if (try_shm_ && !shm_broken) {
        image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image_) {
            size_t bytes = size_t(image_->bytes_per_line) * size_t(height);
            shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            void* addr = shm_.shmid >= 0 ? shmat(shm_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (addr != reinterpret_cast<void*>(-1)) {
                shm_.shmaddr = image_->data = static_cast<char*>(addr);
                shm_.readOnly = False;
                // XShmAttach only sends a request, so a refusal by the server arrives later as a
                // protocol error. x_requests_fail syncs before and after it and compares the error
                // counts, which also ensures that the server has handled the attach before the
                // segment is marked for removal.
                bool failed = x_requests_fail(display_, [&] { XShmAttach(display_, &shm_); });
                // Once both sides are attached the segment goes when both let go.
                shmctl(shm_.shmid, IPC_RMID, nullptr);
                if (!failed) {
                    shm_attached_ = true;
                } else {
                    shmdt(addr);
                    shm_broken = true;
                }
            } else {
                if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
                shm_broken = true;
            }
            // Dropping the image here leaves image_ null, so a failed shared attempt goes on to
            // the XCreateImage branch within the same call.
            if (!shm_attached_) {
                image_->data = nullptr;
                XDestroyImage(image_);
                image_ = nullptr;
            }
        } else {
            shm_broken = true;
        }
    }
    if (!image_) {
        image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image_) return false;
        // Rows are padded to 32 bits, so the size comes from bytes_per_line: three 16-bit pixels
        // fill 6 bytes but take 8. The memory comes from the C allocator because XDestroyImage
        // releases it with free.
        image_->data = static_cast<char*>(std::calloc(size_t(image_->bytes_per_line), size_t(height)));
        if (!image_->data) {
            XDestroyImage(image_);
            image_ = nullptr;
            return false;
        }
    }
    width_ = width;
    height_ = height;
    return true;
}

void BackingImage::convert(const Surface& surface, const Rect& area, int scale,
                           const std::array<unsigned long, 256>& slots, const PixelFormat& format) {
    if (!image_) return;
    Rect a = area.intersect(surface.bounds());
    // Only whole blocks are written: an image 101 wide at scale 2 takes 50 surface pixels, and its
    // last column is left alone.
    a = a.intersect(Rect{0, 0, width_ / scale, height_ / scale});
    if (a.empty()) return;
    // Storing whole uint32_t values is right only when the image has this machine's byte order;
    // otherwise XPutPixel arranges the bytes.
    bool fast = image_->bits_per_pixel == 32 && image_->byte_order == (std::endian::native == std::endian::little
                                                                           ? LSBFirst
                                                                           : MSBFirst);
    // The common case, a 32-bit image of the usual true-colour visual at
    // scale 1, takes each pixel in one step: a present converts every
    // pixel drawn since the last one, a whole picture at the end of a
    // render.
    if (fast && scale == 1 && format.packed_rgb()) {
        std::array<uint32_t, 256> slot32;
        for (size_t i = 0; i < slot32.size(); ++i) slot32[i] = static_cast<uint32_t>(slots[i]);
        for (int y = a.top; y < a.bottom; ++y) {
            const Pixel* src = surface.row(y);
            auto* dst = reinterpret_cast<uint32_t*>(image_->data + size_t(y) * size_t(image_->bytes_per_line));
            convert_packed_row(src + a.left, a.width(), slot32, dst + a.left);
        }
        return;
    }
    for (int y = a.top; y < a.bottom; ++y) {
        const Pixel* src = surface.row(y);
        for (int sy = 0; sy < scale; ++sy) {
            // At scale 2, surface row 3 fills image rows 6 and 7.
            int py = y * scale + sy;
            if (fast) {
                auto* dst = reinterpret_cast<uint32_t*>(image_->data + size_t(py) * size_t(image_->bytes_per_line));
                for (int x = a.left; x < a.right; ++x) {
                    Pixel p = src[x];
                    auto v = static_cast<uint32_t>(is_direct(p) ? format.rgb(pixel_rgb(p)) : slots[pixel_slot(p)]);
                    for (int sx = 0; sx < scale; ++sx) dst[x * scale + sx] = v;
                }
            } else {
                for (int x = a.left; x < a.right; ++x) {
                    Pixel p = src[x];
                    unsigned long v = is_direct(p) ? format.rgb(pixel_rgb(p)) : slots[pixel_slot(p)];
                    for (int sx = 0; sx < scale; ++sx) XPutPixel(image_, x * scale + sx, py, v);
                }
            }
        }
    }
}

void BackingImage::put(Drawable target, GC gc, int src_x, int src_y, int dst_x, int dst_y, int width, int height) {
    if (!image_ || width <= 0 || height <= 0) return;
    if (shm_attached_)
        XShmPutImage(display_, target, gc, image_, src_x, src_y, dst_x, dst_y, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), False);
    else
        XPutImage(display_, target, gc, image_, src_x, src_y, dst_x, dst_y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
}

}  // namespace platform
