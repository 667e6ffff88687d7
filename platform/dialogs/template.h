// Dialog templates: the binary form in which the program's resources
// describe a dialog box, and its reader.
//
// All numbers are little-endian; strings are bytes ending in a zero.
//
//   header   DWORD style, WORD item count, SHORT x, y, cx, cy (dialog units),
//            string menu ("" for none), string class ("" for the standard
//            dialog class), string caption, and with DS_SETFONT in the
//            style: WORD point size, string face name
//   item     SHORT x, y, cx, cy, WORD id (0xFFFF is -1), DWORD style,
//            BYTE class (0x80 button, 0x81 edit, 0x82 static), string text
//
// The items follow the header in template order, which is also the order of
// the keyboard's tab stops. Nothing may follow the last item.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace platform {

enum class ControlClass : uint8_t { Button = 0x80, Edit = 0x81, Static = 0x82 };

struct DialogItem {
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;  // -1 for controls the program never addresses
    DWORD style = 0;
    ControlClass control = ControlClass::Static;
    std::string text;
};

struct DialogTemplate {
    DWORD style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;        // empty: no menu
    std::string class_name;  // empty: the standard dialog class
    std::string caption;
    uint16_t point_size = 0;  // 0 and an empty face without DS_SETFONT
    std::string face;
    std::vector<DialogItem> items;
};

// The template in `bytes`, or nothing when the bytes are not one whole
// well-formed template: cut short, a string without its zero, an unknown
// control class, a negative width or height, DS_SETFONT with a point size
// of 0 or no face name, or bytes left over after the last item. Never reads
// outside `bytes`.
std::optional<DialogTemplate> parse_dialog_template(std::span<const uint8_t> bytes);

}  // namespace platform
