/*
 * DIB.CPP -- making, writing and copying the picture.
 */
#include "image/dib.h"

#include <string.h>

// CreateDIB sets this and CopyDIB leaves it alone; SetDIBPixel multiplies the row number by it
// instead of deriving a stride from the block's own header.
LONG BytesPerLine = 0;

HANDLE CreateDIB(int16_t x, int16_t y)
{
    HANDLE hScratch, hDib;
    LPBITMAPINFOHEADER lpbi;
    BYTE* lpDib;
    LONG MemBlockSize;

    /* A picture has at least one pixel: smaller sizes would give a block
     * too small for its own header. */
    if (x < 1 || y < 1)
        return 0;

    // The header is built in a small zeroed scratch block and copied across once the picture's
    // block exists. The colour table is left at zero, so a new picture is all black until its
    // colours are set.
    hScratch = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, DIB_BITS_OFFSET);
    if (!hScratch)
        return 0;
    lpbi = (LPBITMAPINFOHEADER)LocalLock(hScratch);
    if (!lpbi) {
        LocalFree(hScratch);
        return 0;
    }

    lpbi->biSize = DIB_HEADER_SIZE;
    lpbi->biWidth = x;
    lpbi->biHeight = y;
    lpbi->biPlanes = 1;
    lpbi->biBitCount = 8;
    lpbi->biCompression = BI_RGB;
    // Each row is rounded up to whole 32-bit words: at width 5, (40 + 31) / 32 * 4 gives 8 bytes,
    // and three such rows give 24.
    lpbi->biSizeImage = (DWORD)(((lpbi->biBitCount * lpbi->biWidth + 31) / 32 * 4) * lpbi->biHeight);
    lpbi->biXPelsPerMeter = 0;
    lpbi->biYPelsPerMeter = 0;
    lpbi->biClrUsed = DIB_COLORS;
    lpbi->biClrImportant = DIB_COLORS;
    BytesPerLine = (lpbi->biBitCount * lpbi->biWidth + 31) / 32 * 4;

    // For 640 by 480 the sum is 1024 + 307200 + 40 = 308264, which rounds up to five units of
    // 65536, or 327680. A sum that is already a multiple stays as it is.
    MemBlockSize = (LONG)(lpbi->biClrUsed * 4) + (LONG)lpbi->biSizeImage + DIB_HEADER_SIZE;
    if (MemBlockSize % DIB_BLOCK_ROUND != 0)
        MemBlockSize = (MemBlockSize / DIB_BLOCK_ROUND + 1) * DIB_BLOCK_ROUND;

    hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, (DWORD)MemBlockSize);
    if (!hDib) {
        MessageBox(NULL, "GlobalAlloc Failed.", "DEBUG", MB_OK);
        LocalUnlock(hScratch);
        LocalFree(hScratch);
        return 0;
    }
    lpDib = (BYTE*)GlobalLock(hDib);
    if (!lpDib) {
        MessageBox(NULL, "Can't Lock hDib. (createDIB)", "DEBUG", MB_OK);
        GlobalFree(hDib);
        LocalUnlock(hScratch);
        LocalFree(hScratch);
        return 0;
    }

    memcpy(lpDib, lpbi, DIB_BITS_OFFSET);

    LocalUnlock(hScratch);
    LocalFree(hScratch);
    GlobalUnlock(hDib);
    return hDib;
}

// Duplicates the whole block, rounding included, into a new one that the caller owns; the source
// is only read.
HANDLE CopyDIB(HANDLE hSourceDIB)
{
    DWORD size, i;
    HANDLE hDestDIB;
    BYTE *lpSource, *lpDest;

    size = GlobalSize(hSourceDIB);
    if (size == 0)
        return 0;
    hDestDIB = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!hDestDIB)
        return 0;
    lpSource = (BYTE*)GlobalLock(hSourceDIB);
    if (!lpSource) {
        GlobalFree(hDestDIB);
        return 0;
    }
    lpDest = (BYTE*)GlobalLock(hDestDIB);
    if (!lpDest) {
        GlobalFree(hDestDIB);
        GlobalUnlock(hSourceDIB);
        return 0;
    }

    for (i = 0; i < size; i++)
        lpDest[i] = lpSource[i];

    GlobalUnlock(hDestDIB);
    GlobalUnlock(hSourceDIB);
    return hDestDIB;
}
