/*
 * ZOOM.CPP -- the zoom box. The left button drags a dotted XOR outline
 * over the picture; at the release the box, measured against the view of
 * the picture on screen, becomes the view rectangle of the next Start.
 */
#include <math.h>

#include "window/wndstate.h"

static int16_t xPos1, yPos1;          /* where the button went down         */
static int16_t xPos2, yPos2;          /* the other corner, clamped          */
static POINT pntBox[5];               /* the closed outline                 */
static HPEN hpen, hpenOld;            /* the dotted pen and the one it hid  */

static void BuildBox(void)
{
    pntBox[0].x = xPos1; pntBox[0].y = yPos1;
    pntBox[1].x = xPos2; pntBox[1].y = yPos1;
    pntBox[2].x = xPos2; pntBox[2].y = yPos2;
    pntBox[3].x = xPos1; pntBox[3].y = yPos2;
    pntBox[4].x = xPos1; pntBox[4].y = yPos1;
}

void OnLButtonDown(HWND hWnd, LPARAM lParam)
{
    if (Do || !hMandelbrotDIB || MouseDown)
        return;
    MouseDown = 1;
    hdcDrag = GetDC(hWnd);
    hpen = CreatePen(PS_DOT, 1, PALETTEINDEX(0));
    hpenOld = (HPEN)SelectObject(hdcDrag, hpen);
    SetROP2(hdcDrag, R2_XORPEN);
    if (BoxDrawn)
        Polyline(hdcDrag, pntBox, 5);
    xPos1 = (int16_t)LOWORD(lParam);
    yPos1 = (int16_t)HIWORD(lParam);
    SetCapture(hWnd);
    xPos2 = xPos1;
    yPos2 = yPos1;
    BuildBox();
}

void OnMouseMove(HWND hWnd, LPARAM lParam)
{
    (void)hWnd;
    if (!MouseDown)
        return;
    Polyline(hdcDrag, pntBox, 5);
    xPos2 = (int16_t)LOWORD(lParam);
    yPos2 = (int16_t)HIWORD(lParam);
    if (xPos2 >= xWinSize)
        xPos2 = xWinSize - 1;
    else if (xPos2 < 0)
        xPos2 = 0;
    if (yPos2 >= yWinSize)
        yPos2 = yWinSize - 1;
    else if (yPos2 < 0)
        yPos2 = 0;
    BuildBox();
    Polyline(hdcDrag, pntBox, 5);
}

/* Gives back what the drag holds: the capture, the pen and the DC. */
void EndDrag(HWND hWnd)
{
    ReleaseCapture();
    MouseDown = 0;
    SetROP2(hdcDrag, R2_COPYPEN);
    SelectObject(hdcDrag, hpenOld);
    DeleteObject(hpen);
    ReleaseDC(hWnd, hdcDrag);
    hdcDrag = 0;
}

void OnLButtonUp(HWND hWnd, LPARAM lParam)
{
    double xScale, yScale, left, right, top, bot;

    if (!MouseDown)
        return;
    xPos2 = (int16_t)LOWORD(lParam);
    yPos2 = (int16_t)HIWORD(lParam);
    if (xPos2 > xWinSize)
        xPos2 = xWinSize;
    if (xPos2 < 0)
        xPos2 = 0;
    if (yPos2 > yWinSize)
        yPos2 = yWinSize;
    if (yPos2 < 0)
        yPos2 = 0;
    EndDrag(hWnd);
    BoxDrawn = 1;

    /* A picture area of no width or height has no scale to measure by. */
    if (xWinSize <= 0 || yWinSize <= 0)
        return;
    xScale = (oldrightVorn - oldleftVorn) / xWinSize;
    yScale = (oldtopVorn - oldbotVorn) / yWinSize;

    left = leftVorn;
    right = rightVorn;
    if (xPos1 > xPos2) {
        right = xPos1 * xScale + oldleftVorn;
        left = xPos2 * xScale + oldleftVorn;
    } else if (xPos2 > xPos1) {
        right = xPos2 * xScale + oldleftVorn;
        left = xPos1 * xScale + oldleftVorn;
    }
    bot = botVorn;
    top = topVorn;
    if (yPos1 > yPos2) {
        bot = oldtopVorn - yPos1 * yScale;
        top = oldtopVorn - yPos2 * yScale;
    } else if (yPos2 > yPos1) {
        bot = oldtopVorn - yPos2 * yScale;
        top = oldtopVorn - yPos1 * yScale;
    }
    /* Only finite edges are ever stored. */
    if (isfinite(left) && isfinite(right)) {
        leftVorn = left;
        rightVorn = right;
    }
    if (isfinite(bot) && isfinite(top)) {
        botVorn = bot;
        topVorn = top;
    }
}
