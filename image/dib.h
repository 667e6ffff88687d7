/*
 * DIB.H -- the picture, a packed device-independent bitmap in one movable
 * global block: a 40-byte header, 256 colour-table entries, and 8-bit rows
 * from the bottom up, each padded to a multiple of 4 bytes.
 */
#pragma once

#include "platform/win.h"

#define DIB_HEADER_SIZE 40        /* BITMAPINFOHEADER                    */
#define DIB_COLORS 256            /* entries of the colour table         */
#define DIB_BITS_OFFSET 1064      /* header and colour table             */
#define DIB_BLOCK_ROUND 65536L    /* block sizes are whole multiples     */

extern LONG BytesPerLine;         /* row stride of the latest picture    */

HANDLE CreateDIB(int16_t x, int16_t y);
BOOL SetDIBPixel(HANDLE hdib, int16_t x, int16_t y, int color);
HANDLE CopyDIB(HANDLE hSourceDIB);
