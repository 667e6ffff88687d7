/*
 * RENDER.H -- the progressive renderer: the picture is computed and shown
 * one row at a time from the bottom up, with one waiting message handed on
 * after each row.
 */
#pragma once

#include "platform/win.h"

void Mandelbrot(HDC hdc, HANDLE hdib, int16_t xMax, int16_t yMax, double left, double top, double right,
                double bottom);
