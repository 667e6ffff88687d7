/*
 * ARTWORK.H -- the two drawing procedures shared by the title screen and
 * the About dialog: a bitmap resource at a position, and a group of texts
 * in one font.
 */
#pragma once

#include "platform/win.h"

typedef struct tagTITLETEXT {
    int x, y;
    const char* szText;
} TITLETEXT;

void DrawBitmapResource(HDC hdc, LPCSTR lpszName, int x, int y);
void DrawTextGroup(HDC hdc, int iHeight, int iEscapement, COLORREF crColor, const TITLETEXT* lpTexts, int nTexts);
