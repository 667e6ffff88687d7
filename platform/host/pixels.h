// The pixels of the desktop hosts' usual format: eight bits a channel, red
// above green above blue in a 32-bit word (an X server's 24-bit true-colour
// visual, Wayland's XRGB8888), the top byte unused.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/pixel.h"

namespace platform {

// A pixel of a surface in the packed format: a direct colour as it stands,
// a palette slot through `slots`.
inline uint32_t packed_pixel(Pixel p, const std::array<uint32_t, 256>& slots) {
    return is_direct(p) ? p & 0xFFFFFFu : slots[pixel_slot(p)];
}

// One row of a surface, n pixels, in the packed format.
void convert_packed_row(const Pixel* src, int n, const std::array<uint32_t, 256>& slots, uint32_t* dst);

}  // namespace platform
