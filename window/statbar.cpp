/*
 * STATBAR.CPP -- the status bar: a band 30 pixels high across the bottom
 * of the client area, with the size of the picture area and the view
 * rectangle in two lines of small bold text.
 */
#include <stdio.h>
#include <string.h>

#include "window/vorn.h"

static const int16_t TabStops[5] = {100, 150, 200, 250, 300};

void DrawStatusBar(HDC hdc, int16_t x, int16_t y, float left, float top, float right, float bot)
{
    int iTabs[5];
    char szLine[256];
    HBRUSH hBrush, hOldBrush;
    HFONT hNewFont, hOldFont;
    int i;

    for (i = 0; i < 5; i++)
        iTabs[i] = TabStops[i];

    hBrush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    hOldBrush = (HBRUSH)SelectObject(hdc, hBrush);
    Rectangle(hdc, 0, y, x, y + STATUS_HEIGHT);
    SelectObject(hdc, hOldBrush);

    hNewFont = CreateFont(10, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    hOldFont = (HFONT)SelectObject(hdc, hNewFont);
    SetBkMode(hdc, TRANSPARENT);

    snprintf(szLine, sizeof(szLine), "Window: %d,%d\tView Vertical:\t%g,%g", x, y, (double)top, (double)bot);
    TabbedTextOut(hdc, 10, y + 5, szLine, (int)strlen(szLine), 5, iTabs, 10);
    snprintf(szLine, sizeof(szLine), "\tView Horizontal:\t%g,%g", (double)left, (double)right);
    TabbedTextOut(hdc, 10, y + 15, szLine, (int)strlen(szLine), 5, iTabs, 10);

    SelectObject(hdc, hOldFont);
    DeleteObject(hNewFont);
    DeleteObject(hBrush);
}
