/*
 * KERNEL.H -- the row kernels behind the fast engine, one per instruction
 * set, and the table that names them. Each computes the counters Del of
 * pixels x0 .. x0+n-1 of nRows rows, the pixel x of row r standing for
 * Cr = x * xScale + left, Ci = Ci[r], into lpDel[r * n + x - x0]. They
 * require iMaxDel >= 3 and a finite C for every pixel; MandelRowsDel
 * (fast.h) takes care of everything else.
 *
 * A kernel for another instruction set is a traits file that includes
 * kernel_impl.h (see kernel_sse2.cpp), its entry point declared here, an
 * ENGINE_ number in fast.h and one row of aKernelPaths (dispatch.cpp).
 */
#pragma once

#include <cstdint>

typedef void (*SPANPROC)(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
                         uint16_t* lpDel);

void SpanSSE2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel);
void SpanAVX2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel);

/* One way of computing spans. Span is NULL for the reference loop. */
typedef struct tagKERNELPATH {
    int id;                  /* ENGINE_ number of fast.h               */
    const char* name;        /* for reports                            */
    int (*Available)(void);  /* nonzero if this processor can run it   */
    SPANPROC Span;
} KERNELPATH;

/* The paths built for this target, slowest first: the last one this
 * processor can run is the best. */
extern const KERNELPATH aKernelPaths[];
extern const int nKernelPaths;
