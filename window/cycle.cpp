/*
 * CYCLE.CPP -- colour cycling. Every 100 ms the colours of entries 1 to 255
 * move one place down through the hardware palette; the picture itself is
 * never redrawn for a step. Stopping writes the colours as they stand back
 * into the picture's colour table.
 */
#include <stdio.h>

#include "colour/cycle.h"
#include "image/dib.h"
#include "image/show.h"
#include "window/wndstate.h"

/* The depth check holds a DC of its own until it knows: the command can
 * come again while its message is up. */
static void StartCycling(HWND hWnd)
{
    BYTE* lpDib;
    RGBQUAD* lpColors;
    int i, iBits;
    HDC hdc;

    hdc = GetDC(hWnd);
    iBits = GetDeviceCaps(hdc, BITSPIXEL);
    if (iBits != 8) {
        sprintf(szBuffer, "Palette animation is only possible in 256 color mode.\nBits per pixel = %d", iBits);
        MessageBox(NULL, szBuffer, "Error", MB_OK);
        ReleaseDC(hWnd, hdc);
        return;
    }

    hdcCycle = hdc;

    hPalCycle = GetDIBPalette(hMandelbrotDIB);
    SelectPalette(hdcCycle, hPalCycle, FALSE);
    RealizePalette(hdcCycle);
    lpDib = (BYTE*)GlobalLock(hMandelbrotDIB);
    if (lpDib) {
        lpColors = (RGBQUAD*)(lpDib + DIB_HEADER_SIZE);
        for (i = 0; i < 256; i++) {
            palScratch[i].peRed = lpColors[i].rgbRed;
            palScratch[i].peGreen = lpColors[i].rgbGreen;
            palScratch[i].peBlue = lpColors[i].rgbBlue;
            palScratch[i].peFlags = PC_RESERVED;
        }
    }
    GlobalUnlock(hMandelbrotDIB);
    SetTimer(hWnd, CYCLE_TIMER, CYCLE_PERIOD, NULL);
    TimerOn = 1;
}

/* Ends cycling; the colours go back into the table unless the picture is
 * about to be freed. A render that has been drawing through the cycling
 * palette is handed a palette of its own first, so the one being deleted
 * is selected nowhere. */
void StopCycling(HWND hWnd, BOOL bWriteBack)
{
    BYTE* lpDib;
    RGBQUAD* lpColors;
    int i;

    KillTimer(hWnd, CYCLE_TIMER);
    if (bWriteBack) {
        lpDib = (BYTE*)GlobalLock(hMandelbrotDIB);
        if (lpDib) {
            lpColors = (RGBQUAD*)(lpDib + DIB_HEADER_SIZE);
            for (i = 0; i < 256; i++) {
                lpColors[i].rgbRed = palScratch[i].peRed;
                lpColors[i].rgbGreen = palScratch[i].peGreen;
                lpColors[i].rgbBlue = palScratch[i].peBlue;
                lpColors[i].rgbReserved = 1;
            }
        }
        GlobalUnlock(hMandelbrotDIB);
    }
    if (hdcRender && !hPalRender) {
        hPalRender = GetDIBPalette(hMandelbrotDIB);
        if (hPalRender)
            SelectPalette(hdcRender, hPalRender, FALSE);
        else
            SelectPalette(hdcRender, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        RealizePalette(hdcRender);
    }
    ReleaseDC(hWnd, hdcCycle);
    hdcCycle = 0;
    DeleteObject(hPalCycle);
    hPalCycle = 0;
    TimerOn = 0;
}

void OnAnimate(HWND hWnd)
{
    /* With no picture there is no colour table to cycle. */
    if (TimerOn)
        StopCycling(hWnd, TRUE);
    else if (hMandelbrotDIB)
        StartCycling(hWnd);
}

void OnCycleTimer(void)
{
    if (TimerOn && hPalCycle)
        RotateColors(hPalCycle, palScratch);
}
