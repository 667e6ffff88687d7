/*
 * SHOW.CPP -- drawing the picture straight from its block. The header,
 * the colour table (as RGB values) and the rows go to the platform
 * unchanged; it matches the colours to the palette realized in the DC.
 */
#include "image/show.h"

#include "image/dib.h"

void ShowDIB(HDC hdc, HANDLE hdib)
{
    BYTE* lpDib;
    LPBITMAPINFOHEADER lpbi;
    int16_t width, height;

    lpDib = (BYTE*)GlobalLock(hdib);
    if (!lpDib) {
        MessageBox(NULL, "Can't Lock DIB memory. (ShowDIB)", "DEBUG", MB_OK);
        return;
    }
    lpbi = (LPBITMAPINFOHEADER)lpDib;
    width = (int16_t)LOWORD(lpbi->biWidth);
    height = (int16_t)LOWORD(lpbi->biHeight);

    SetDIBitsToDevice(hdc, 0, 0, width, height, 0, 0, 0, height, lpDib + DIB_BITS_OFFSET, (LPBITMAPINFO)lpbi,
                      DIB_RGB_COLORS);

    GlobalUnlock(hdib);
}

/* Row `line` of the picture, counted from the bottom, lands on device row
 * height - 1 - line, where ShowDIB puts it. */
void ShowLine(HDC hdc, HANDLE hdib, int16_t line)
{
    BYTE* lpDib;
    LPBITMAPINFOHEADER lpbi;
    int16_t width, height;

    lpDib = (BYTE*)GlobalLock(hdib);
    if (!lpDib) {
        MessageBox(NULL, "Can't Lock DIB memory. (ShowIt)", "DEBUG", MB_OK);
        return;
    }
    lpbi = (LPBITMAPINFOHEADER)lpDib;
    width = (int16_t)LOWORD(lpbi->biWidth);
    height = (int16_t)LOWORD(lpbi->biHeight);

    SetDIBitsToDevice(hdc, 0, height - line - 1, width, 1, 0, line, 0, height, lpDib + DIB_BITS_OFFSET,
                      (LPBITMAPINFO)lpbi, DIB_RGB_COLORS);

    GlobalUnlock(hdib);
}

HPALETTE GetDIBPalette(HANDLE hdib)
{
    HANDLE hScratch;
    LPLOGPALETTE lpPal;
    BYTE* lpDib;
    LPBITMAPINFOHEADER lpbi;
    RGBQUAD* lpColors;
    HPALETTE hPal;
    int i;

    hScratch = LocalAlloc(LMEM_FIXED, PALETTE_BLOCK_SIZE);
    if (!hScratch)
        return 0;
    lpPal = (LPLOGPALETTE)LocalLock(hScratch);
    if (!lpPal) {
        LocalFree(hScratch);
        return 0;
    }
    lpDib = (BYTE*)GlobalLock(hdib);
    if (!lpDib) {
        LocalUnlock(hScratch);
        LocalFree(hScratch);
        return 0;
    }
    lpbi = (LPBITMAPINFOHEADER)lpDib;
    lpColors = (RGBQUAD*)(lpDib + DIB_HEADER_SIZE);

    lpPal->palVersion = 0x300;
    lpPal->palNumEntries = LOWORD(lpbi->biClrUsed);
    for (i = 0; i < DIB_COLORS; i++) {
        lpPal->palPalEntry[i].peRed = lpColors[i].rgbRed;
        lpPal->palPalEntry[i].peGreen = lpColors[i].rgbGreen;
        lpPal->palPalEntry[i].peBlue = lpColors[i].rgbBlue;
        lpPal->palPalEntry[i].peFlags = lpColors[i].rgbReserved;
    }

    hPal = CreatePalette(lpPal);

    LocalUnlock(hScratch);
    LocalFree(hScratch);
    GlobalUnlock(hdib);
    return hPal;
}
