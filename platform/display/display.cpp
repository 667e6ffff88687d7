/*
 * Keeps one display for the whole process, whose palette version rises on configure and on a slot
 * write that alters a colour; resizing and equal writes leave it alone.
 */
#include "platform/display/display.h"

namespace platform {

Display& display() {
    static Display d;
    return d;
}

void Display::configure(const DisplayConfig& config) {
    config_ = config;
    hardware_.fill(Rgb{});
    realized_palette_ = 0;
    ++palette_version_;
}

void Display::resize(int width, int height) {
    config_.width = width;
    config_.height = height;
}

void Display::set_slot(uint8_t index, Rgb colour) {
    if (hardware_[index] == colour) return;
    hardware_[index] = colour;
    ++palette_version_;
}

}  // namespace platform
