/*
 * ARTWORK.CPP -- drawing the title artwork. Nothing is kept between two
 * paints: the bitmap, the memory DC and the fonts are made and destroyed
 * each time.
 */
#include "dialogs/artwork.h"

#include <stdio.h>
#include <string.h>

#include "window/vorn.h"

// Copies a bitmap resource, or a group of texts in one font and colour, onto a DC that stays the
// caller's. The bitmap passes through a memory DC at its own size. Both procedures select the
// previous object back before deleting their own, since a GDI object should not be deleted while
// it is selected.
void DrawBitmapResource(HDC hdc, LPCSTR lpszName, int x, int y)
{
    HBITMAP hbmpMyBitmap, hbmpOld;
    BITMAP bm;
    HDC MemDC;

    hbmpMyBitmap = LoadBitmap(hInstance, lpszName);
    // If the bitmap cannot be loaded, GetObject leaves these zeros and BitBlt copies an area of 0
    // by 0.
    memset(&bm, 0, sizeof(bm));
    GetObject(hbmpMyBitmap, sizeof(BITMAP), &bm);
    MemDC = CreateCompatibleDC(hdc);
    hbmpOld = (HBITMAP)SelectObject(MemDC, hbmpMyBitmap);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, MemDC, 0, 0, SRCCOPY);
    SelectObject(MemDC, hbmpOld);
    DeleteObject(hbmpMyBitmap);
    DeleteDC(MemDC);
}

void DrawTextGroup(HDC hdc, int iHeight, int iEscapement, COLORREF crColor, const TITLETEXT* lpTexts, int nTexts)
{
    HFONT hNewFont, hOldFont;
    char szMessage[80];
    int i;

    // The angle is in tenths of a degree, counterclockwise: 100 tilts the line and its letters by
    // 10 degrees.
    hNewFont = CreateFont(iHeight, 0, iEscapement, iEscapement, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    hOldFont = (HFONT)SelectObject(hdc, hNewFont);
    SetTextColor(hdc, crColor);
    for (i = 0; i < nTexts; i++) {
        snprintf(szMessage, sizeof(szMessage), "%s", lpTexts[i].szText);
        TextOut(hdc, lpTexts[i].x, lpTexts[i].y, szMessage, (int)strlen(szMessage));
    }
    SelectObject(hdc, hOldFont);
    DeleteObject(hNewFont);
}
