/*
 * SCHEMES.CPP -- the colour-table generators. The ramps of the Default,
 * Grey and Rainbow schemes are tables: a run of entries starts at one
 * colour and moves by a fixed step per entry. Channel values wrap modulo
 * 256, which is what the BYTE stores do.
 */
#include "colour/schemes.h"

#include "colour/rand.h"
#include "image/dib.h"

typedef struct tagRAMP {
    int first, last;              /* the entries the ramp covers         */
    int red, green, blue;         /* the colour of the first entry       */
    int dRed, dGreen, dBlue;      /* the step from one entry to the next */
} RAMP;

static const RAMP DefaultRamps[] = {
    {   0,   0,   0,   0,   0,   0,  0,  0 },
    {   1,  31,   8,   0, 247,   8,  0, -8 },
    {  32,  63, 255,   0,   0,  -8,  8,  0 },
    {  64,  95,   0, 255,   0,   0, -8,  8 },
    {  96, 127,   0,   0, 255,   8,  8, -8 },
    { 128, 191, 255, 255,   0,   0, -4,  0 },
    { 192, 223, 255,   0,   0,   0,  0,  8 },
    { 224, 255, 255,   0, 255,  -8,  0,  0 },
};

/* Grey: red, green and blue share one value. Entry 128 starts at 256,
 * which wraps to black before the ramp falls from 253. */
static const RAMP GreyRamps[] = {
    {   0,   0,   0,   0,   0,   0,  0,  0 },
    {   1,  31,  56,  56,  56,   6,  6,  6 },
    {  32,  63, 255, 255, 255,  -6, -6, -6 },
    {  64, 127,  50,  50,  50,   3,  3,  3 },
    { 128, 191, 256, 256, 256,  -3, -3, -3 },
    { 192, 255,  50,  50,  50,   3,  3,  3 },
};

/* Rainbow's first 64 entries: four ramps of 16, red to yellow to green to
 * blue and back toward red. */
static const RAMP RainbowRamps[] = {
    {  0, 15, 255,   0,   0,   0,  16,   0 },
    { 16, 31, 255, 255,   0, -16,   0,   0 },
    { 32, 47,   0, 255,   0,   0, -16,  16 },
    { 48, 63,   0,   0, 255,  16,   0, -16 },
};

static void SetEntry(RGBQUAD* lpColors, int i, int red, int green, int blue)
{
    lpColors[i].rgbRed = (BYTE)red;
    lpColors[i].rgbGreen = (BYTE)green;
    lpColors[i].rgbBlue = (BYTE)blue;
    lpColors[i].rgbReserved = 1;
}

static void FillRamps(RGBQUAD* lpColors, const RAMP* lpRamps, int nRamps)
{
    int r, i, k;

    for (r = 0; r < nRamps; r++)
        for (i = lpRamps[r].first; i <= lpRamps[r].last; i++) {
            k = i - lpRamps[r].first;
            SetEntry(lpColors, i, lpRamps[r].red + k * lpRamps[r].dRed,
                     lpRamps[r].green + k * lpRamps[r].dGreen, lpRamps[r].blue + k * lpRamps[r].dBlue);
        }
}

/* The steps every generator shares: nothing for a 0 handle; otherwise
 * lock, write the table if the lock gave a pointer, and unlock. */
static void WriteTable(HANDLE hdib, void (*lpfnWrite)(RGBQUAD* lpColors))
{
    BYTE* lpDib;

    if (!hdib)
        return;
    lpDib = (BYTE*)GlobalLock(hdib);
    if (lpDib)
        lpfnWrite((RGBQUAD*)(lpDib + DIB_HEADER_SIZE));
    GlobalUnlock(hdib);
}

static void WriteDefault(RGBQUAD* lpColors)
{
    FillRamps(lpColors, DefaultRamps, sizeof(DefaultRamps) / sizeof(DefaultRamps[0]));
}

static void WritePurpleGreen(RGBQUAD* lpColors)
{
    int i;

    for (i = 0; i < DIB_COLORS; i++)
        SetEntry(lpColors, i, i < 128 ? 256 - 2 * i : 0, i, 256 - i);
}

static void WriteRainbow(RGBQUAD* lpColors)
{
    int j;

    FillRamps(lpColors, RainbowRamps, sizeof(RainbowRamps) / sizeof(RainbowRamps[0]));
    for (j = 0; j < 64; j++) {
        SetEntry(lpColors, j + 64, lpColors[j].rgbRed, lpColors[j].rgbGreen, lpColors[j].rgbBlue);
        SetEntry(lpColors, j + 128, lpColors[j].rgbRed, lpColors[j].rgbGreen, lpColors[j].rgbBlue);
        SetEntry(lpColors, j + 192, lpColors[j].rgbRed, lpColors[j].rgbGreen, lpColors[j].rgbBlue);
    }
    SetEntry(lpColors, 0, 0, 0, 0);
}

static void WriteGrey(RGBQUAD* lpColors)
{
    FillRamps(lpColors, GreyRamps, sizeof(GreyRamps) / sizeof(GreyRamps[0]));
}

static void WriteZebra(RGBQUAD* lpColors)
{
    int i;

    for (i = 0; i < DIB_COLORS; i += 2) {
        SetEntry(lpColors, i, 0, 0, 0);
        SetEntry(lpColors, i + 1, 255, 255, 255);
    }
}

/* One channel of entry 1: r / 32767 of the way up to 256, truncated;
 * a draw of 32767 gives 256, which the store wraps to 0. */
static int RandomStart(void)
{
    return (int)(VornRand() / 32767.0 * 256.0);
}

/* One step of the walk: 0 to 9, and 10 only for a draw of 32767. */
static int RandomStep(void)
{
    return (int)(VornRand() / 32767.0 * 10.0);
}

static void WriteRandom(RGBQUAD* lpColors)
{
    int i, red, green, blue;

    SetEntry(lpColors, 0, 0, 0, 0);
    red = RandomStart();
    green = RandomStart();
    blue = RandomStart();
    SetEntry(lpColors, 1, red, green, blue);
    for (i = 2; i < DIB_COLORS; i++) {
        red = lpColors[i - 1].rgbRed + RandomStep();
        green = lpColors[i - 1].rgbGreen + RandomStep();
        blue = lpColors[i - 1].rgbBlue + RandomStep();
        SetEntry(lpColors, i, red, green, blue);
    }
}

void DefaultPalette(HANDLE hdib) { WriteTable(hdib, WriteDefault); }
void PurpleGreenPalette(HANDLE hdib) { WriteTable(hdib, WritePurpleGreen); }
void RainbowPalette(HANDLE hdib) { WriteTable(hdib, WriteRainbow); }
void GreyPalette(HANDLE hdib) { WriteTable(hdib, WriteGrey); }
void ZebraPalette(HANDLE hdib) { WriteTable(hdib, WriteZebra); }
void RandomPalette(HANDLE hdib) { WriteTable(hdib, WriteRandom); }
