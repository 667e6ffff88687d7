/*
 * ESCAPE.CPP -- the reference escape-time loop.
 *
 * The order of the steps is the definition of the picture: the escape test
 * comes first and lags one update behind Z, the counter is a 16-bit unsigned
 * value compared with the limit at every step, and the squares computed for
 * the update of Zr serve the next escape test. This file is compiled without
 * fused multiply-adds, so every result is the plain IEEE double one.
 */
#include "engine/escape.h"

/* The loop itself; it leaves the last iterate's imaginary part in *lpZi. */
static inline uint16_t Iterate(double Cr, double Ci, uint16_t iMaxDel, double* lpZi)
{
    double Zr = Cr, Zi = Ci;
    double ZrSq, ZiSq, dist2 = 0.0;
    uint16_t Del = 1;

    for (;;) {
        if (dist2 >= 4.0)
            break;
        Del = (uint16_t)(Del + 1);
        if (Del >= iMaxDel)
            break;
        ZrSq = Zr * Zr;
        ZiSq = Zi * Zi;
        Zi = (2.0 * Zr) * Zi + Ci;
        Zr = ZrSq - ZiSq + Cr;
        dist2 = ZrSq + ZiSq;
    }
    *lpZi = Zi;
    return Del;
}

uint16_t MandelDel(double Cr, double Ci, uint16_t iMaxDel)
{
    double Zi;
    return Iterate(Cr, Ci, iMaxDel, &Zi);
}

uint16_t MandelStop(double Cr, double Ci, uint16_t iMaxDel, double* lpZi)
{
    return Iterate(Cr, Ci, iMaxDel, lpZi);
}

uint8_t MandelPixel(int16_t x, int16_t y, const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel)
{
    double xScale = (view->right - view->left) / xMax;
    double yScale = (view->top - view->bottom) / yMax;
    double Cr = x * xScale + view->left;
    double Ci = y * yScale + view->bottom;

    return DelToIndex(MandelDel(Cr, Ci, iMaxDel), iMaxDel);
}

void MandelRow(int16_t y, const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, uint8_t* lpRow)
{
    double xScale = (view->right - view->left) / xMax;
    double yScale = (view->top - view->bottom) / yMax;
    double Ci = y * yScale + view->bottom;

    for (int16_t x = 0; x < xMax; x++)
        lpRow[x] = DelToIndex(MandelDel(x * xScale + view->left, Ci, iMaxDel), iMaxDel);
}
