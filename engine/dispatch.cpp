/*
 * DISPATCH.CPP -- choosing the kernel for this processor, and the cases
 * the vector kernels leave to the reference loop: limits of 2 and below,
 * where no step is ever taken, and points that are not finite, whose NaN
 * tests only the reference compare gets right.
 */
#include <cmath>

#include "engine/fast.h"
#include "engine/kernel.h"

int EngineHasPath(int path)
{
    switch (path) {
    case ENGINE_BEST:
    case ENGINE_SCALAR:
    case ENGINE_SSE2:
        return 1;
    case ENGINE_AVX2:
        return __builtin_cpu_supports("avx2") ? 1 : 0;
    }
    return 0;
}

int EngineBestPath(void)
{
    static const int best = EngineHasPath(ENGINE_AVX2) ? ENGINE_AVX2 : ENGINE_SSE2;
    return best;
}

const char* EnginePathName(int path)
{
    static const char* const names[] = {"best", "scalar", "SSE2", "AVX2"};
    if (path == ENGINE_BEST)
        path = EngineBestPath();
    return path >= 0 && path <= ENGINE_AVX2 ? names[path] : "?";
}

static void SpanScalar(double left, double xScale, double Ci, int x0, int n, unsigned iMaxDel, uint16_t* lpDel)
{
    for (int i = 0; i < n; i++)
        lpDel[i] = MandelDel((double)(x0 + i) * xScale + left, Ci, (uint16_t)iMaxDel);
}

void MandelSpanDel(int path, double left, double xScale, double Ci, int x0, int n, uint16_t iMaxDel,
                   uint16_t* lpDel)
{
    if (n <= 0)
        return;
    if (iMaxDel <= 2) {
        for (int i = 0; i < n; i++)
            lpDel[i] = 2;
        return;
    }
    if (!EngineHasPath(path) || path == ENGINE_BEST)
        path = EngineBestPath();

    /* Cr is monotonic in x, so if both ends of the span are finite so is
     * every point between them. */
    double first = (double)x0 * xScale + left;
    double last = (double)(x0 + n - 1) * xScale + left;
    if (!std::isfinite(Ci) || !std::isfinite(first) || !std::isfinite(last))
        path = ENGINE_SCALAR;

    SPANPROC proc = path == ENGINE_AVX2 ? SpanAVX2 : path == ENGINE_SSE2 ? SpanSSE2 : SpanScalar;
    proc(left, xScale, Ci, x0, n, iMaxDel, lpDel);
}

void MandelSpanFast(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int16_t y, int x0,
                    int n, uint8_t* lpRow)
{
    const int kChunk = 1024;
    uint16_t del[kChunk];
    double xScale = (view->right - view->left) / xMax;
    double yScale = (view->top - view->bottom) / yMax;
    double Ci = y * yScale + view->bottom;

    for (int done = 0; done < n; done += kChunk) {
        int k = n - done < kChunk ? n - done : kChunk;
        MandelSpanDel(ENGINE_BEST, view->left, xScale, Ci, x0 + done, k, iMaxDel, del);
        for (int i = 0; i < k; i++)
            lpRow[done + i] = DelToIndex(del[i], iMaxDel);
    }
}

void MandelRowsFast(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int16_t y0,
                    int16_t nRows, uint8_t* lpBits, long stride)
{
    for (int i = 0; i < nRows; i++)
        MandelSpanFast(view, xMax, yMax, iMaxDel, (int16_t)(y0 + i), 0, xMax, lpBits + (long)i * stride);
}
