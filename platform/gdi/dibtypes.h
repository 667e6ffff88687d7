// The records of device-independent bitmaps and logical palettes, laid out
// byte for byte as the program's packed pictures and the clipboard carry them.
#pragma once

#include "platform/core/types.h"

#define BI_RGB 0L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

// Blue comes first here but red in PALETTEENTRY, so entries must be converted field by field,
// never copied across.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Only the first entry of a table that runs on past the struct. read_dib_layout finds the
    // table biSize bytes from the start, so a longer header moves it beyond this field.
    RGBQUAD bmiColors[1];
} BITMAPINFO;
typedef BITMAPINFO* LPBITMAPINFO;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY;
typedef PALETTEENTRY* LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // The first of palNumEntries entries, so a palette of 256 takes 4 + 256 * 4 = 1028 bytes, not
    // sizeof(LOGPALETTE).
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE;
typedef LOGPALETTE* LPLOGPALETTE;

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4 && sizeof(PALETTEENTRY) == 4, "colour records are 4 bytes");
static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE is a 4-byte head and its entries");
