// The system colours of the chrome.
#include "platform/gdi/gdi.h"
#include "platform/windows/chrome.h"

namespace platform::chrome {

Pixel sys_color(int index) {
    static constexpr Rgb kColors[] = {
        {192, 192, 192},  // COLOR_SCROLLBAR
        {192, 192, 192},  // COLOR_BACKGROUND
        {0, 0, 128},      // COLOR_ACTIVECAPTION
        {255, 255, 255},  // COLOR_INACTIVECAPTION
        {255, 255, 255},  // COLOR_MENU
        {255, 255, 255},  // COLOR_WINDOW
        {0, 0, 0},        // COLOR_WINDOWFRAME
        {0, 0, 0},        // COLOR_MENUTEXT
        {0, 0, 0},        // COLOR_WINDOWTEXT
        {255, 255, 255},  // COLOR_CAPTIONTEXT
        {192, 192, 192},  // COLOR_ACTIVEBORDER
        {192, 192, 192},  // COLOR_INACTIVEBORDER
        {255, 255, 255},  // COLOR_APPWORKSPACE
        {0, 0, 128},      // COLOR_HIGHLIGHT
        {255, 255, 255},  // COLOR_HIGHLIGHTTEXT
        {192, 192, 192},  // COLOR_BTNFACE
        {128, 128, 128},  // COLOR_BTNSHADOW
        {128, 128, 128},  // COLOR_GRAYTEXT
        {0, 0, 0},        // COLOR_BTNTEXT
        {0, 0, 0},        // COLOR_INACTIVECAPTIONTEXT
        {255, 255, 255},  // COLOR_BTNHIGHLIGHT
    };
    if (index < 0 || index > COLOR_BTNHIGHLIGHT) return direct_pixel(Rgb{});
    return direct_pixel(kColors[index]);
}

}  // namespace platform::chrome
