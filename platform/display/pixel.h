// What a surface stores per pixel on the emulated palette display.
//
// A pixel is either a hardware palette slot (0-255), whose colour is looked
// up in the hardware palette when the surface is presented and so follows
// palette animation, or a direct colour that never changes: the system
// colours of the chrome, and bitmaps and icons drawn in their own colours.
// On the true-colour display every pixel is direct.
#pragma once

#include <cstdint>

namespace platform {

using Pixel = uint32_t;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Pixel kDirectBit = 0x01000000u;

constexpr Pixel slot_pixel(uint8_t slot) { return slot; }
constexpr Pixel direct_pixel(Rgb c) { return kDirectBit | (Pixel(c.r) << 16) | (Pixel(c.g) << 8) | c.b; }
constexpr bool is_direct(Pixel p) { return (p & kDirectBit) != 0; }
constexpr uint8_t pixel_slot(Pixel p) { return static_cast<uint8_t>(p); }
constexpr Rgb pixel_rgb(Pixel p) { return Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }

}  // namespace platform
