/*
 * FAST.H -- the fast engine: whole rows of the escape-time picture on the
 * widest vector unit of the processor, with results identical, pixel for
 * pixel, to the reference loop of escape.h. Pure arithmetic on plain
 * values; nothing here knows of handles, windows or threads.
 */
#pragma once

#include <cstdint>

#include "engine/escape.h"

/* The ways of computing a span. ENGINE_BEST is the fastest this processor
 * has; the others exist so that each can be checked against the loop.
 * ENGINE_PATHS is one more than the highest. */
enum { ENGINE_BEST = 0, ENGINE_SCALAR = 1, ENGINE_SSE2 = 2, ENGINE_AVX2 = 3, ENGINE_SIMD128 = 4, ENGINE_PATHS };

/* Nonzero if this processor can run the path (ENGINE_BEST always can); 0
 * for a path not built for this target. */
int EngineHasPath(int path);

/* The path that ENGINE_BEST stands for on this processor. */
int EngineBestPath(void);

/* The name of a path, for reports: "scalar", "SSE2", "AVX2" ...; "?" for
 * a path not built for this target. */
const char* EnginePathName(int path);

/*
 * The counters Del of pixels x0 .. x0+n-1 of the row whose points have
 * imaginary part Ci, pixel x standing for Cr = x * xScale + left, into
 * lpDel[0 .. n-1]: for every input exactly MandelDel(Cr, Ci, iMaxDel).
 * A path this processor lacks is replaced by the best one.
 */
void MandelSpanDel(int path, double left, double xScale, double Ci, int x0, int n, uint16_t iMaxDel,
                   uint16_t* lpDel);

/* The same for nRows rows at once, row r with imaginary part Ci[r], into
 * lpDel[r * n .. r * n + n-1]. */
void MandelRowsDel(int path, double left, double xScale, const double* Ci, int nRows, int x0, int n,
                   uint16_t iMaxDel, uint16_t* lpDel);

/*
 * The colour indices of rows y0 .. y0+nRows-1 of an xMax by yMax picture of
 * the view: row y0 + i goes to lpBits + i * stride, xMax bytes. The same
 * values as MandelRow of escape.h for each row. On the calling thread.
 */
void MandelRowsFast(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int16_t y0,
                    int16_t nRows, uint8_t* lpBits, long stride);

/* The same for pixels x0 .. x0+n-1 of row y only, into lpRow[0 .. n-1]. */
void MandelSpanFast(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int16_t y, int x0,
                    int n, uint8_t* lpRow);
