/*
 * ART.H -- the program's artwork, drawn by the escape-time engine.
 *
 * Each maker returns the bytes of one resource file exactly as it is kept
 * in resources/art: the two bitmaps as BMP files (8 bits a pixel, the
 * colour table of a colour scheme), the icon as an ICO file (32 x 32,
 * 16 colours, fully opaque). The same inputs always give the same bytes.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win.h"

typedef std::vector<uint8_t> ARTBYTES;

/* Fills table[0..255] with the colours one scheme writes into a picture. */
typedef void (*SCHEMEPROC)(HANDLE hdib);
BOOL SchemeColours(SCHEMEPROC lpfnScheme, RGBQUAD* table);

ARTBYTES MakeBlackSun(void);      /* 163 x 150, Default colours  */
ARTBYTES MakeVornBitmap(void);    /* 172 x 137, Rainbow colours  */
ARTBYTES MakeVornIcon(void);      /* 32 x 32, 16 colours         */

/* The standard 16-colour table of icons. */
extern const RGBQUAD IconColours[16];
