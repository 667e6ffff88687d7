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
    DWORD dwOffset;

    lpDib = (BYTE*)GlobalLock(hdib);
    if (!lpDib) {
        MessageBox(NULL, "Can't Lock hDib. (SetDIBPixel)", "DEBUG", MB_OK);
        return FALSE;
    }
    lpbi = (LPBITMAPINFOHEADER)lpDib;
    if (x < 0 || x >= lpbi->biWidth || y < 0 || y >= lpbi->biHeight) {
        GlobalUnlock(hdib);
        return FALSE;
    }

    /* The stride is that of the latest picture. A block of another width
     * could put the offset past its end, so that is refused too. */
    dwOffset = DIB_BITS_OFFSET + (DWORD)y * (DWORD)BytesPerLine + (DWORD)x;
    if (BytesPerLine <= 0 || dwOffset >= GlobalSize(hdib)) {
        GlobalUnlock(hdib);
        return FALSE;
    }
    lpDib[dwOffset] = (BYTE)color;

    GlobalUnlock(hdib);
    return TRUE;
}

