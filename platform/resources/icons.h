// Icons inside the platform: decoded images in a checked handle table, and
// what the hosts need of them (the window icon of the X11 host, the icon
// files of the installed program).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/types.h"
#include "platform/display/pixel.h"

namespace platform {

// One icon image. Each pixel is drawn in its colour, leaves the screen as
// it is (transparent), or inverts what is there, as its AND mask and colour
// say.
struct IconImage {
    enum class Kind : uint8_t { Opaque, Transparent, Invert };
    int width = 0, height = 0;
    std::vector<Rgb> colour;  // top row first
    std::vector<Kind> kind;

    Kind kind_at(int x, int y) const { return kind[size_t(y) * size_t(width) + size_t(x)]; }
    Rgb colour_at(int x, int y) const { return colour[size_t(y) * size_t(width) + size_t(x)]; }
};

HandleTable<IconImage>& icons();
const IconImage* find_icon(HICON icon);

// The image of an ICO file: its 32 x 32 entry if it has one, else its
// first. Images of 1, 4, 8, 24 and 32 bits a pixel are read. Nothing for
// a file that is malformed or cut short.
std::optional<IconImage> decode_icon(std::span<const uint8_t> ico);

// The icon as 0xAARRGGBB pixels, top row first, scaled to size x size by
// nearest neighbour; transparent and inverting pixels have alpha 0. Empty
// for a handle that names no icon or a size below 1.
std::vector<uint32_t> icon_argb(HICON icon, int size);

}  // namespace platform
