// The look of the chrome: system colours as direct pixels (so that no
// palette realisation or animation ever changes a frame or a menu), the
// non-client metrics, and the one text routine that frames and menus use.
#pragma once

#include <string_view>

#include "platform/display/pixel.h"
#include "platform/display/surface.h"
#include "platform/gdi/gdi.h"

namespace platform::chrome {

// The colours of the standard scheme, by COLOR_ index.
Pixel sys_color(int index);

// Non-client metrics. A sizing frame of 4 pixels a side, a caption of 24
// rows and a menu bar of 22 rows turn a 400 x 400 frame into a 392 x 346
// client area.
constexpr int kFrame = 4;       // sizing frame and dialog frame
constexpr int kBorder = 1;      // a thin border
constexpr int kCaption = 24;    // caption rows, its bottom line included
constexpr int kMenuBar = 22;    // a menu bar of one line of titles, its bottom line included
constexpr int kMenuItemHeight = 18;
constexpr int kMenuSeparatorHeight = 9;

// Chrome text: the width of a label (an '&' marks the next letter as the
// mnemonic and is not drawn; "&&" is one '&'), the height of a line, and
// drawing a label with its top left corner at (x, y), clipped, with the
// mnemonic underlined.
int text_width(std::string_view label);
int text_height();
void draw_text(Surface& s, int x, int y, std::string_view label, Pixel colour, const Rect& clip);

// The mnemonic letter of a label, lower-cased, or 0.
char mnemonic(std::string_view label);

}  // namespace platform::chrome
