// The backing store of one X window: the window's whole surface in the X
// server's pixel format, each emulated pixel a scale x scale block. It is
// kept up to date as the surface is presented, so that an expose from the
// server is answered from it without the program repainting.
//
// The image lives in memory shared with the server (MIT-SHM) when the
// server offers it and the attach works; otherwise (a forwarded connection,
// say) it is sent with XPutImage.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>

#include "platform/display/surface.h"

namespace platform {

// How colours become pixel values of a true-colour visual.
struct PixelFormat {
    unsigned long red_mask = 0, green_mask = 0, blue_mask = 0;
    unsigned long rgb(Rgb c) const;
    // Eight bits a channel, red above green above blue: the low 24 bits of
    // a direct pixel are then the server's pixel as they stand.
    bool packed_rgb() const { return red_mask == 0xFF0000 && green_mask == 0xFF00 && blue_mask == 0xFF; }
};

class BackingImage {
public:
    BackingImage(::Display* display, Visual* visual, int depth, bool try_shm);
    ~BackingImage();
    BackingImage(const BackingImage&) = delete;
    BackingImage& operator=(const BackingImage&) = delete;

    // Makes the image width x height physical pixels; false when it cannot.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    bool shared() const { return shm_attached_; }

    // Writes a rectangle of the surface (in its own pixels) into the image,
    // looking slot pixels up in `slots`.
    void convert(const Surface& surface, const Rect& area, int scale, const std::array<unsigned long, 256>& slots,
                 const PixelFormat& format);
    // Sends a part of the image to the window.
    void put(Drawable target, GC gc, int src_x, int src_y, int dst_x, int dst_y, int width, int height);

    // Whether MIT-SHM failed once on this display, so that no later image tries it.
    static bool shm_broken;

private:
    void release();

    ::Display* display_;
    Visual* visual_;
    int depth_;
    bool try_shm_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shm_attached_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
