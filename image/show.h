/*
 * SHOW.H -- bringing the picture to the screen: the whole picture, one
 * row of it, and the logical palette made from its colour table.
 */
#pragma once

#include "platform/win.h"

#define PALETTE_BLOCK_SIZE 1040   /* LOGPALETTE head and 256 entries     */

void ShowDIB(HDC hdc, HANDLE hdib);
void ShowLine(HDC hdc, HANDLE hdib, int16_t line);

/* A new logical palette of the picture's 256 colours, flags taken from
 * rgbReserved; 0 when it cannot be made. The caller deletes it. */
HPALETTE GetDIBPalette(HANDLE hdib);
