// What the display says of itself. The palette display reports 8 bits per
// pixel, a 256-entry hardware palette of which 20 are the system colours,
// and palette support; the true-colour display reports 24 bits and no
// palette.
#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

using namespace platform;

// 0 for a bad DC or a capability the display does not describe.
int GetDeviceCaps(HDC hdc, int index) {
    if (!find_dc(hdc)) return 0;
    const Display& d = display();
    bool pal = d.palettized();
    switch (index) {
    case HORZRES: return d.width();
    case VERTRES: return d.height();
    case BITSPIXEL: return d.bits_per_pixel();
    case PLANES: return 1;
    case NUMCOLORS: return pal ? 20 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | (pal ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return pal ? 256 : 0;
    case NUMRESERVED: return pal ? 20 : 0;
    default: return 0;
    }
}
