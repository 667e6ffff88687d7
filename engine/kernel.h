/*
 * KERNEL.H -- the row kernels behind the fast engine, one per instruction
 * set. Each computes the counters Del of pixels x0 .. x0+n-1 of nRows rows,
 * the pixel x of row r standing for Cr = x * xScale + left, Ci = Ci[r],
 * into lpDel[r * n + x - x0]. They require iMaxDel >= 3 and a finite C for
 * every pixel; MandelRowsDel (fast.h) takes care of everything else.
 */
#pragma once

#include <cstdint>

typedef void (*SPANPROC)(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
                         uint16_t* lpDel);

void SpanSSE2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel);
void SpanAVX2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel);
