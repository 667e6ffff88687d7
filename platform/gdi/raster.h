// Writing pixels through a device context: device coordinates are moved by
// the DC's origin, every write stays inside its clip, and mix modes combine
// what is drawn with what is there.
#pragma once

#include "platform/gdi/dc.h"

namespace platform {

// The outcome of drawing `pen` over `dest` in mix mode `rop2` (R2_*).
//
// Mix modes that ignore the destination give direct results where they can:
// R2_COPYPEN draws the pen's pixel as it is, R2_BLACK and R2_WHITE draw
// black and white. The others work bit by bit, as on real hardware, on what
// the destination holds:
//   - over a hardware slot they work on slot numbers. A direct pen colour
//     counts as the slot its nearest system colour has on a real 256-colour
//     display (the first ten at 0-9, the last ten at 246-255): black is 0,
//     white is 255. So XOR with black changes nothing and XOR with white
//     takes slot s to 255 - s.
//   - over a direct colour they work on the 24 bits of red, green and blue.
//     A slot pen counts as the colour its slot shows now. XOR with black
//     changes nothing and XOR with white inverts the colour.
// XOR drawn twice with the same pen therefore restores every pixel.
Pixel mix(int rop2, Pixel pen, Pixel dest);

// Where device (x, y) lies on the DC's surface, and whether it may be drawn.
inline bool to_surface(const DeviceContext& dc, int& x, int& y) {
    x += dc.origin_x;
    y += dc.origin_y;
    return dc.surface && dc.clip.contains(x, y);
}

// One pixel at device (x, y), mixed in `rop2`.
void plot(DeviceContext& dc, int x, int y, Pixel pen, int rop2);

// A rectangle in device coordinates (right and bottom excluded), mixed in
// `rop2`.
void fill_device_rect(DeviceContext& dc, Rect r, Pixel pen, int rop2);

// The pixel a brush paints with, or false for a hollow brush or a handle
// that names no brush.
bool brush_pixel(const DeviceContext& dc, HGDIOBJ brush, Pixel& out);

// A line from (x0, y0) up to but not including (x1, y1), in the DC's pen,
// mix mode and background. A styled pen's pattern continues from
// dc.style_pos and leaves it where the line ends.
void draw_line(DeviceContext& dc, int x0, int y0, int x1, int y1);

}  // namespace platform
