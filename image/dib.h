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

/*
 * A pixel as SetDIBPixel stores it: a colour index of a type of its own.
 * To the compiler a byte stored as a BYTE might be any object at all, the
 * lock count of the picture's block among them, so it would read the block
 * afresh after every pixel; a DIBPIXEL can only be a pixel.
 */
enum DIBPIXEL : BYTE {};

HANDLE CreateDIB(int16_t x, int16_t y);
HANDLE CopyDIB(HANDLE hSourceDIB);

/*
 * Writes one pixel: locks the block, checks the pixel against the header,
 * stores the low 8 bits of color, unlocks. FALSE if the block cannot be
 * locked (after a message box) or the pixel lies outside the picture.
 * Defined here, inline, because the renderer calls it for every pixel of
 * every row: the lock and the unlock are inline table lookups, and a call
 * would cost as much as both.
 */
inline BOOL SetDIBPixel(HANDLE hdib, int16_t x, int16_t y, int color)
{
    BYTE* lpDib;
    LPBITMAPINFOHEADER lpbi;
    DWORD dwOffset, dwSize;

    lpDib = (BYTE*)GlobalLock(hdib);
    if (!lpDib) {
        MessageBox(NULL, "Can't Lock hDib. (SetDIBPixel)", "DEBUG", MB_OK);
        return FALSE;
    }
    lpbi = (LPBITMAPINFOHEADER)lpDib;

    /* The pixel must lie inside the picture (taken as unsigned, a negative
     * coordinate is as far outside as one past the edge, a picture's sizes
     * being positive), and its offset inside the block: the stride is that
     * of the latest picture, and a block of another width could put the
     * offset past its end. */
    dwOffset = DIB_BITS_OFFSET + (DWORD)y * (DWORD)BytesPerLine + (DWORD)x;
    dwSize = GlobalSize(hdib);
    if ((DWORD)x >= (DWORD)lpbi->biWidth || (DWORD)y >= (DWORD)lpbi->biHeight || BytesPerLine <= 0 ||
        dwOffset >= dwSize) {
        GlobalUnlock(hdib);
        return FALSE;
    }
    ((DIBPIXEL*)lpDib)[dwOffset] = (DIBPIXEL)color;

    GlobalUnlock(hdib);
    return TRUE;
}

