/*
 * CYCLE.CPP -- the colour-cycling step. The step touches only the working
 * copy of the colours and the palette; the picture is never redrawn, the
 * hardware palette shows the change.
 */
#include "colour/cycle.h"

void RotateColors(HPALETTE hPal, PALETTEENTRY* palScratch)
{
    PALETTEENTRY palTemp;
    int i;

    palTemp = palScratch[1];
    for (i = 1; i < 255; i++) {
        palScratch[i].peRed = palScratch[i + 1].peRed;
        palScratch[i].peGreen = palScratch[i + 1].peGreen;
        palScratch[i].peBlue = palScratch[i + 1].peBlue;
    }
    palScratch[255].peRed = palTemp.peRed;
    palScratch[255].peGreen = palTemp.peGreen;
    palScratch[255].peBlue = palTemp.peBlue;

    AnimatePalette(hPal, 0, 256, palScratch);
}
