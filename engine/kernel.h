/*
 * KERNEL.H -- the row kernels behind the fast engine, one per instruction
 * set, and the table that names them. Each computes the counters Del of
 * pixels x0 .. x0+n-1 of nRows rows, the pixel x of row r standing for
 * Cr = x * xScale + left, Ci = Ci[r], into lpDel[r * n + x - x0]. They
 * require iMaxDel >= 3 and a finite C for every pixel; MandelRowsDel
 * (fast.h) takes care of everything else.
 *
 * A kernel for another instruction set is a traits file that includes
 * kernel_impl.h (see kernel_sse2.cpp), its two entry points declared here,
 * an ENGINE_ number in fast.h and one row of aKernelPaths (dispatch.cpp).
 */
#pragma once

#include <cstdint>

typedef void (*SPANPROC)(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
                         uint16_t* lpDel);

/* The arithmetic of the kernel's steps alone, with no escape test, on
 * StepLanes points at cr[i] + ci[i] i (aligned to 32 bytes), each stepped
 * nSteps times, the last iterates into zr and zi: the benchmark's measure
 * of what the vector unit can give. The SIMD128 path takes all its points
 * on one row, at ci[0], as its block kernel does. */
typedef void (*STEPPROC)(const double* cr, const double* ci, long long nSteps, double* zr, double* zi);

void SpanSSE2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel);
void SpanAVX2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel);
/* The points one call of each Steps procedure takes: NV vectors of W. */
enum { kStepLanesSSE2 = 6 * 2, kStepLanesAVX2 = 6 * 4, kStepLanesSIMD128 = 6 * 2 };
void StepsSSE2(const double* cr, const double* ci, long long nSteps, double* zr, double* zi);
void StepsAVX2(const double* cr, const double* ci, long long nSteps, double* zr, double* zi);
void SpanSIMD128(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
                 uint16_t* lpDel);
void StepsSIMD128(const double* cr, const double* ci, long long nSteps, double* zr, double* zi);

/* One way of computing spans. Span and Steps are NULL for the reference
 * loop. */
typedef struct tagKERNELPATH {
    int id;                  /* ENGINE_ number of fast.h               */
    const char* name;        /* for reports                            */
    int (*Available)(void);  /* nonzero if this processor can run it   */
    SPANPROC Span;
    STEPPROC Steps;
    int StepLanes;           /* points that one call of Steps takes    */
} KERNELPATH;

/* The paths built for this target, slowest first: the last one this
 * processor can run is the best. */
extern const KERNELPATH aKernelPaths[];
extern const int nKernelPaths;
