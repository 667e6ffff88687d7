/*
 * SCHEMES.H -- the six colour schemes. Each overwrites all 256 entries of
 * the picture's colour table and puts 1 (PC_RESERVED) into every entry's
 * rgbReserved, so that the palette made from it can be animated. The
 * header and the pixel rows are left alone; a 0 handle does nothing.
 */
#pragma once

#include "platform/win.h"

void DefaultPalette(HANDLE hdib);
void PurpleGreenPalette(HANDLE hdib);
void RainbowPalette(HANDLE hdib);
void GreyPalette(HANDLE hdib);
void ZebraPalette(HANDLE hdib);
void RandomPalette(HANDLE hdib);
