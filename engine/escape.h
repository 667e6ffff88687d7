/*
 * ESCAPE.H -- the escape-time iteration.
 *
 * For one pixel of the picture, find the point C it stands for, iterate
 * Z -> Z*Z + C from Z = C, and fold the count at the stop into a colour
 * index: 0 for points that reached the limit, 1 to 255 for escaped ones.
 * Pure arithmetic on plain values; nothing here knows of handles or windows.
 */
#pragma once

#include <cstdint>

typedef struct tagMANDELVIEW {
    double left;    /* real part at the left edge      */
    double top;     /* imaginary part at the top edge  */
    double right;   /* real part at the right edge     */
    double bottom;  /* imaginary part at the bottom    */
} MANDELVIEW;

/* The 16-bit counter Del at the stop, for the point (Cr, Ci). */
uint16_t MandelDel(double Cr, double Ci, uint16_t iMaxDel);

/* The same counter, with the imaginary part of the iterate the loop stopped
 * at in *lpZi: the side of the real axis on which the point escaped. */
uint16_t MandelStop(double Cr, double Ci, uint16_t iMaxDel, double* lpZi);

/* The colour index of a counter: 0 at the limit, else folded into 1..255.
 * Inline, as the fast engine folds every pixel of a row with it. */
inline uint8_t DelToIndex(uint16_t Del, uint16_t iMaxDel)
{
    if (Del == iMaxDel)
        return 0;
    if (Del <= 255)
        return (uint8_t)Del;
    return (uint8_t)(Del % 255 + 1);
}

/* The colour index of pixel (x, y) of an xMax by yMax picture of the view;
 * row 0 is the bottom edge. xMax and yMax must be at least 1. */
uint8_t MandelPixel(int16_t x, int16_t y, const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel);

/* The indices of a whole row y into lpRow[0..xMax-1]. */
void MandelRow(int16_t y, const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, uint8_t* lpRow);
