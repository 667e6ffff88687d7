/*
 * INTERIM_SCHEMES.CPP -- the Default and Rainbow tables, written out here
 * until the program's colour schemes can be linked in.
 */
#include "resources/tools/schemes.h"

// Fills two fixed 256-colour tables in place, inside a packed picture the caller owns. Both
// fillers lock the block, write past its 40-byte header and unlock it; a null handle is left
// alone.
static void SetEntry(RGBQUAD* t, int i, int r, int g, int b)
{
    t[i].rgbRed = (BYTE)r;
    t[i].rgbGreen = (BYTE)g;
    t[i].rgbBlue = (BYTE)b;
    t[i].rgbReserved = 1;
}

void DefaultPalette(HANDLE hdib)
{
    if (!hdib)
        return;
    RGBQUAD* t = (RGBQUAD*)((BYTE*)GlobalLock(hdib) + 40);
    SetEntry(t, 0, 0, 0, 0);
    for (int i = 1; i < 32; i++) SetEntry(t, i, 8 * i, 0, 255 - 8 * i);
    for (int k = 0; k < 32; k++) SetEntry(t, 32 + k, 255 - 8 * k, 8 * k, 0);
    for (int k = 0; k < 32; k++) SetEntry(t, 64 + k, 0, 255 - 8 * k, 8 * k);
    for (int k = 0; k < 32; k++) SetEntry(t, 96 + k, 8 * k, 8 * k, 255 - 8 * k);
    // The step halves to 4 because this ramp spans 64 entries: green falls from 255 at entry 128
    // to 255 - 4 * 63 = 3 at entry 191.
    for (int k = 0; k < 64; k++) SetEntry(t, 128 + k, 255, 255 - 4 * k, 0);
    for (int k = 0; k < 32; k++) SetEntry(t, 192 + k, 255, 0, 8 * k);
    for (int k = 0; k < 32; k++) SetEntry(t, 224 + k, 255 - 8 * k, 0, 255);
    GlobalUnlock(hdib);
}

void RainbowPalette(HANDLE hdib)
{
    if (!hdib)
        return;
    RGBQUAD* t = (RGBQUAD*)((BYTE*)GlobalLock(hdib) + 40);
    for (int k = 0; k < 16; k++) {
        SetEntry(t, k, 255, 16 * k, 0);
        SetEntry(t, 16 + k, 255 - 16 * k, 255, 0);
        SetEntry(t, 32 + k, 0, 255 - 16 * k, 16 * k);
        SetEntry(t, 48 + k, 16 * k, 0, 255 - 16 * k);
    }
    for (int j = 0; j < 64; j++) {
        t[j + 64] = t[j];
        t[j + 128] = t[j];
        t[j + 192] = t[j];
    }
    // Done after the copying, so that entry 0 alone turns black; entries 64, 128 and 192 keep the
    // first colour, (255, 0, 0).
    SetEntry(t, 0, 0, 0, 0);
    GlobalUnlock(hdib);
}
