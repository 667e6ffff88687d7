/*
 * ROWS.H -- a row source: the rows of one render, computed ahead of the
 * renderer on every processor, handed over one at a time.
 *
 * The renderer keeps its own order and pace. It makes a source once per
 * render, asks for the rows it shows (bottom-up, one per hand-on), and ends
 * the source when the render ends for whatever reason: last row, Stop, or
 * the window going away. Meanwhile the engine's workers (pool.h) compute
 * the rows just above the one asked for, each with the limit of the latest
 * request; rows computed with another limit are thrown away and computed
 * again when asked for. The picture's pixels are the same as MandelRow
 * would give for each row with the limit passed for that row.
 *
 *     ROWSOURCE* src = RowSourceBegin(&view, xMax, yMax, iMaxDel, 0, 0);
 *     for (y = 0; y < yMax && Do == 1; y++) {
 *         ...PeekMessage...
 *         if (src) RowSourceGet(src, y, iMaxDel, row);
 *         else     MandelRowsFast(&view, xMax, yMax, iMaxDel, y, 1, row, xMax);
 *         ...SetDIBPixel for each x, ShowLine, hand the message on...
 *     }
 *     RowSourceEnd(src);
 *
 * While it waits for a row, the caller's thread computes it if no worker
 * has taken it, and other rows too when it keeps waiting, being quicker
 * than the workers: then the pool's workers and the renderer together use
 * every processor. A renderer with more to do for each row than the
 * workers leaves the rows to them.
 *
 * The source owns all the memory it writes; the caller's buffer is written
 * only inside RowSourceGet, on the caller's thread. After RowSourceEnd no
 * worker touches anything of the render. All three calls are made from one
 * thread (the renderer's).
 */
#pragma once

#include <cstdint>

#include "engine/escape.h"

typedef struct tagROWSOURCE ROWSOURCE;

/*
 * Makes a source for the rows of an xMax by yMax picture of the view
 * (copied) with the limit iMaxDel; the work starts with the first request.
 * nWorkers caps the pool's workers used at once, besides the caller's
 * thread (0 for all of them); nAhead is how many rows, from the one last
 * asked for, may be computed ahead (0 for all the rows above it). Returns
 * NULL if xMax or yMax is below 1 or memory is short; the caller then
 * computes its rows itself with MandelRowsFast.
 */
ROWSOURCE* RowSourceBegin(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int nWorkers,
                          int nAhead);

/*
 * The xMax colour indices of row y with the limit iMaxDel, into lpRow.
 * Waits until the row is ready. A limit different from the previous call's
 * applies to this row and to every row computed from now on. y outside
 * 0 .. yMax-1 leaves lpRow alone.
 */
void RowSourceGet(ROWSOURCE* src, int16_t y, uint16_t iMaxDel, uint8_t* lpRow);

/* Stops the work, waits for the unit in progress to be dropped, frees the
 * source. Returns within the time of one unit (a few rows of some 2 ms of
 * work together, one row, or a part of a row at high limits). NULL is
 * allowed and does nothing. */
void RowSourceEnd(ROWSOURCE* src);
