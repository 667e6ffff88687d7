/*
 * SCHEMES.H -- the two colour schemes the artwork is drawn in.
 */
#pragma once

#include "platform/win.h"

void DefaultPalette(HANDLE hdib);
void RainbowPalette(HANDLE hdib);
