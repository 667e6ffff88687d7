// The emulated display: its size, its depth, and on the palette display the
// 256-entry hardware palette that slot pixels are looked up in.
//
// The hardware palette has all 256 slots free for the program's palettes;
// the system colours of the chrome live outside it as direct colours, so
// no realized or animated palette can change them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/pixel.h"

namespace platform {

struct DisplayConfig {
    int width = 1280;
    int height = 1024;
    int bits_per_pixel = 8;  // 8: palette display; 24: true colour, no palette
};

class Display {
public:
    void configure(const DisplayConfig& config);
    // The same display at another size (its host's screen changed size),
    // with the hardware palette as it is.
    void resize(int width, int height);
    const DisplayConfig& config() const { return config_; }
    int width() const { return config_.width; }
    int height() const { return config_.height; }
    int bits_per_pixel() const { return config_.bits_per_pixel; }
    bool palettized() const { return config_.bits_per_pixel == 8; }

    Rgb slot(uint8_t index) const { return hardware_[index]; }
    void set_slot(uint8_t index, Rgb colour);
    const std::array<Rgb, 256>& hardware() const { return hardware_; }

    // Bumped at every change of the hardware palette, so that a host knows
    // to present whole surfaces again.
    uint64_t palette_version() const { return palette_version_; }

    // The palette whose entries own the hardware slots (its handle value),
    // 0 when none has been realized.
    uint32_t realized_palette() const { return realized_palette_; }
    void set_realized_palette(uint32_t handle) { realized_palette_ = handle; }

    Rgb resolve(Pixel p) const { return is_direct(p) ? pixel_rgb(p) : hardware_[pixel_slot(p)]; }

private:
    DisplayConfig config_;
    std::array<Rgb, 256> hardware_{};
    uint64_t palette_version_ = 0;
    uint32_t realized_palette_ = 0;
};

Display& display();

}  // namespace platform
