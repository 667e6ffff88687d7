/*
 * DISPATCH.CPP -- choosing the kernel for this processor, and the cases
 * the vector kernels leave to the reference loop: limits of 2 and below,
 * where no step is ever taken, and points that are not finite, whose NaN
 * tests only the reference compare gets right.
 */
#include <cmath>

#include "engine/fast.h"
#include "engine/kernel.h"
#include "engine/target.h"

const KERNELPATH aKernelPaths[] = {
    {ENGINE_SCALAR, "scalar", TargetAlways, nullptr, nullptr, 0},
#if TARGET_X86
    {ENGINE_SSE2, "SSE2", TargetAlways, SpanSSE2, StepsSSE2, kStepLanesSSE2},
    {ENGINE_AVX2, "AVX2", TargetHasAVX2, SpanAVX2, StepsAVX2, kStepLanesAVX2},
#endif
#if TARGET_SIMD128
    {ENGINE_SIMD128, "SIMD128", TargetAlways, SpanSIMD128, StepsSIMD128, kStepLanesSIMD128},
#endif
};
const int nKernelPaths = sizeof aKernelPaths / sizeof aKernelPaths[0];

/* The row of a path, or NULL if it is not built for this target. */
static const KERNELPATH* FindPath(int path)
{
    for (int i = 0; i < nKernelPaths; i++)
        if (aKernelPaths[i].id == path)
            return &aKernelPaths[i];
    return nullptr;
}

int EngineHasPath(int path)
{
    if (path == ENGINE_BEST)
        return 1;
    const KERNELPATH* k = FindPath(path);
    return k && k->Available() ? 1 : 0;
}

int EngineBestPath(void)
{
    static const int best = [] {
        int id = ENGINE_SCALAR;
        for (int i = 0; i < nKernelPaths; i++)
            if (aKernelPaths[i].Available())
                id = aKernelPaths[i].id;
        return id;
    }();
    return best;
}

const char* EnginePathName(int path)
{
    const KERNELPATH* k = FindPath(path == ENGINE_BEST ? EngineBestPath() : path);
    return k ? k->name : "?";
}

static void RowScalar(double left, double xScale, double Ci, int x0, int n, uint16_t iMaxDel, uint16_t* lpDel)
{
    for (int i = 0; i < n; i++)
        lpDel[i] = MandelDel((double)(x0 + i) * xScale + left, Ci, iMaxDel);
}

void MandelRowsDel(int path, double left, double xScale, const double* Ci, int nRows, int x0, int n,
                   uint16_t iMaxDel, uint16_t* lpDel)
{
    if (n <= 0 || nRows <= 0)
        return;
    if (iMaxDel <= 2) {
        for (long i = 0; i < (long)n * nRows; i++)
            lpDel[i] = 2;
        return;
    }
    if (!EngineHasPath(path) || path == ENGINE_BEST)
        path = EngineBestPath();

    /* Cr is monotonic in x, so if both ends of the span are finite so is
     * every point between them. */
    double first = (double)x0 * xScale + left;
    double last = (double)(x0 + n - 1) * xScale + left;
    if (!std::isfinite(first) || !std::isfinite(last))
        path = ENGINE_SCALAR;

    SPANPROC proc = FindPath(path)->Span;
    for (int r = 0; r < nRows;) {
        if (!proc || !std::isfinite(Ci[r])) {
            RowScalar(left, xScale, Ci[r], x0, n, iMaxDel, lpDel + (long)r * n);
            r++;
            continue;
        }
        int e = r + 1;
        while (e < nRows && std::isfinite(Ci[e]))
            e++;
        proc(left, xScale, Ci + r, e - r, x0, n, iMaxDel, lpDel + (long)r * n);
        r = e;
    }
}

void MandelSpanDel(int path, double left, double xScale, double Ci, int x0, int n, uint16_t iMaxDel,
                   uint16_t* lpDel)
{
    MandelRowsDel(path, left, xScale, &Ci, 1, x0, n, iMaxDel, lpDel);
}

/* Rows and columns taken at once: enough rows that the refilled lanes
 * seldom run dry, few enough that the counters stay in the cache. */
static const int kRows = 8, kCols = 1024;

void MandelRowsFast(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int16_t y0,
                    int16_t nRows, uint8_t* lpBits, long stride)
{
    uint16_t del[kRows * kCols];
    double ci[kRows];
    double xScale = (view->right - view->left) / xMax;
    double yScale = (view->top - view->bottom) / yMax;

    for (int r0 = 0; r0 < nRows; r0 += kRows) {
        int nr = nRows - r0 < kRows ? nRows - r0 : kRows;
        for (int i = 0; i < nr; i++)
            ci[i] = (y0 + r0 + i) * yScale + view->bottom;
        for (int c0 = 0; c0 < xMax; c0 += kCols) {
            int nc = xMax - c0 < kCols ? xMax - c0 : kCols;
            MandelRowsDel(ENGINE_BEST, view->left, xScale, ci, nr, c0, nc, iMaxDel, del);
            for (int i = 0; i < nr; i++) {
                uint8_t* row = lpBits + (long)(r0 + i) * stride + c0;
                for (int x = 0; x < nc; x++)
                    row[x] = DelToIndex(del[i * nc + x], iMaxDel);
            }
        }
    }
}

void MandelSpanFast(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int16_t y, int x0,
                    int n, uint8_t* lpRow)
{
    uint16_t del[kCols];
    double xScale = (view->right - view->left) / xMax;
    double yScale = (view->top - view->bottom) / yMax;
    double Ci = y * yScale + view->bottom;

    for (int done = 0; done < n; done += kCols) {
        int k = n - done < kCols ? n - done : kCols;
        MandelRowsDel(ENGINE_BEST, view->left, xScale, &Ci, 1, x0 + done, k, iMaxDel, del);
        for (int i = 0; i < k; i++)
            lpRow[done + i] = DelToIndex(del[i], iMaxDel);
    }
}
