// The system colours of the chrome: GetSysColor's colours, as direct pixels.
#include "platform/gdi/gdi.h"
#include "platform/windows/chrome.h"

namespace platform::chrome {

Pixel sys_color(int index) {
    COLORREF c = GetSysColor(index);
    return direct_pixel(Rgb{GetRValue(c), GetGValue(c), GetBValue(c)});
}

}  // namespace platform::chrome
