// Fonts and text: making fonts, drawing and measuring text, and the text
// colour of a device context.
//
// Text is drawn without anti-aliasing, so every text lands as exactly one
// pixel value: its colour. A text is placed by the top left corner of its
// first character cell; a font with an escapement lays its characters along
// a baseline turned counter-clockwise by that many tenths of a degree. In the
// OPAQUE background mode each text's box (its extent by the cell height,
// turned with the text) is first filled with the background colour.
#pragma once

#include "platform/core/types.h"

#define LF_FACESIZE 32

// Font weights.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

// Character sets, pitches and families.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OEM_CHARSET 255
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// Precision and quality: accepted and ignored; every font is drawn the same way.
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

// DrawText formats.
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

#define CLR_INVALID 0xFFFFFFFFL  // the failure value of calls that return a colour

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE;
typedef SIZE* LPSIZE;

typedef struct tagLOGFONT {
    int lfHeight;  // > 0: character-cell height in pixels; < 0: em height; 0: a default size
    int lfWidth;   // average character width in pixels; 0: in proportion to the height
    int lfEscapement;   // tenths of a degree, counter-clockwise
    int lfOrientation;  // follows the escapement: characters always stand on the baseline
    int lfWeight;       // 700 and above is bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT;
typedef LOGFONT* LPLOGFONT;

typedef struct tagTEXTMETRIC {
    int tmHeight;  // the character cell: ascent plus descent
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
} TEXTMETRIC;
typedef TEXTMETRIC* LPTEXTMETRIC;

// Makes a font; 0 only when the object table is full. A null or empty face
// name asks for a face by the pitch and family bits. The face is looked up when
// the font is first used, and text drawn in a font whose face cannot be
// found draws nothing and reports failure.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strike_out, BYTE char_set, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

// Draws `count` characters with the cell's top left corner at (x, y).
// FALSE for a bad DC, a negative count, a null text or an unusable font.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);

// TextOut that moves to tab stops: positions in pixels from `tab_origin`.
// No stops: one every 8 average character widths; one stop: a stop at every
// multiple of it. Past the last stop a tab moves to the next multiple of 8
// average widths from the origin. Returns the extent, MAKELONG(width,
// height), or 0 on failure.
LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tab_count, const int* tab_stops,
                   int tab_origin);

// The width and height of a text in the DC's font. Control characters have
// no width. GetTextExtent gives MAKELONG(width, height), 0 on failure.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tab_count, const int* tab_stops);

// Draws text formatted in a rectangle: lines split at "\n" (or one line with
// DT_SINGLELINE), broken between words with DT_WORDBREAK, aligned by
// DT_LEFT/DT_CENTER/DT_RIGHT and, for a single line, DT_VCENTER/DT_BOTTOM.
// "&x" underlines x and "&&" shows "&" unless DT_NOPREFIX. Clipped to the
// rectangle unless DT_NOCLIP. With DT_CALCRECT nothing is drawn and the
// rectangle's right and bottom are set to fit the text. `count` -1 means up
// to the terminating zero. Returns the height of the text, 0 on failure.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int size, LPSTR face);

// RGB or PALETTEINDEX colours. Both return the previous colour, or
// CLR_INVALID for a handle that names no DC.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
