/*
 * CYCLE.H -- one step of colour cycling.
 */
#pragma once

#include "platform/win.h"

/* Moves the colours of entries 1 to 255 of palScratch one place toward
 * lower indices, entry 1's colour going to 255, and hands all 256 entries
 * to AnimatePalette. Entry 0 and every peFlags stay as they are. */
void RotateColors(HPALETTE hPal, PALETTEENTRY* palScratch);
