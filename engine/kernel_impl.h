/*
 * KERNEL_IMPL.H -- the vector escape-time kernels, written once over a
 * small set of vector operations and compiled once per instruction set.
 *
 * Included only by the traits files (kernel_sse2.cpp, kernel_avx2.cpp,
 * kernel_simd128.cpp), each of which supplies a traits type VEC and is
 * compiled with its own target flags. VEC gives the vector types V (W
 * doubles) and I (W 64-bit masks) and the operations set, load, store,
 * add, sub, mul, div, sqrt, select, zero, escaped, outside, samebits, iand,
 * ior, isub, istore and movemask;
 * see kernel_sse2.cpp.
 * Everything here has internal linkage, so no inline function compiled for
 * one instruction set can be picked by the linker for another; for the same
 * reason nothing from the standard library is used but the assert macro,
 * which defines no function.
 *
 * The parts, each a file: kernel_step.h (one step), kernel_trap.h (the
 * proofs that a pixel is trapped), kernel_block.h (the block kernel, where
 * every pixel starts) and kernel_refill.h (the refill kernel, for the
 * pixels that run long). Assumptions that hold only together are asserted
 * in debug builds.
 *
 * Both kernels keep the reference loop's arithmetic exactly: the squares,
 * Zi := (2.0 * Zr) * Zi + Ci, Zr := (ZrSq - ZiSq) + Cr, dist2 := ZrSq + ZiSq,
 * each a separately rounded IEEE double operation, no fused multiply-add.
 * One step of a lane computes dist2 of the iterate it holds and the next
 * iterate; the escape test of that dist2 decides whether the pixel stops in
 * this step with Del = (steps before this one) + 2. A pixel that passes the
 * tests of iMaxDel - 2 steps stops at the limit with Del = iMaxDel. That is
 * the reference loop unrolled: its test of dist2 lags one update behind Z,
 * and its first test (dist2 = 0) never stops a pixel.
 *
 * The callers guarantee iMaxDel >= 3 and a finite C for every pixel. Then
 * every dist2 that the block kernel tests while its pixel is still running
 * is +0, a positive double or +infinity (an iterate that is tested followed
 * one whose modulus was below 2, so it is finite), and for such values the
 * integer order of the bit patterns is the order of the doubles. The refill
 * kernel also tests the dist2 of pixels that have stopped, NaN included,
 * with a compare of doubles that takes NaN for "not below 4".
 */
#pragma once

/*
 * A traits file may set these before it includes this file, for a compiler
 * whose code for a loop of a few steps a round is poor (kernel_simd128.cpp):
 * KERNEL_BLOCK_UNROLL steps of the block kernel (and of the arithmetic-only
 * loop, Steps below), and KERNEL_STRETCH_UNROLL
 * steps of a stretch of the refill kernel, in one round of their loops.
 * The steps and their tests stay the same; only the loops' shape changes.
 * KERNEL_TWICE_BY_ADD takes 2.0 * Zr as Zr + Zr (kernel_step.h), the same
 * value by one addition in place of a multiplication by a constant.
 */
#define KERNEL_PRAGMA(x) _Pragma(#x)
#define KERNEL_UNROLL(n) KERNEL_PRAGMA(clang loop unroll_count(n))

#include <cstdint>

#include "engine/kernel_refill.h"

namespace {

/* Steps a block runs before its long pixels go to the refill kernel. */
const STEP kBlockCap = 256;

/* The kernel for nRows spans of n pixels, row r with imaginary part
 * Ci[r], into lpDel[r * n .. r * n + n-1]: blocks for every pixel, then
 * refilled lanes for the pixels that outlast their block, gathered from
 * several rows so that the lanes seldom run dry. */
template <int NVB, int NVR>
void Span(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel, uint16_t* lpDel)
{
    const int kChunk = 512, kSeeds = 2048;
    Seed seeds[kSeeds];
    int nSeeds = 0;
    for (int r = 0; r < nRows; r++)
        for (int done = 0; done < n; done += kChunk) {
            if (nSeeds > kSeeds - kChunk) {
                SpanRefill<NVR>(iMaxDel, seeds, nSeeds);
                nSeeds = 0;
            }
            int k = n - done < kChunk ? n - done : kChunk;
            SpanBlock<NVB>(left, xScale, Ci[r], x0 + done, k, iMaxDel, kBlockCap, lpDel + (long)r * n + done, seeds,
                           &nSeeds);
        }
    if (nSeeds)
        SpanRefill<NVR>(iMaxDel, seeds, nSeeds);
}

/*
 * The kernels' arithmetic alone, for the benchmark's ceiling: NV vectors of
 * points stepped together nSteps times, with no escape test, no counting
 * and no cycle check. dist2 is computed as in a kernel step and then only
 * held, so each step costs what a kernel's step costs in arithmetic. The
 * points should stay bounded (inside the set, away from zero): infinities
 * and subnormal numbers would measure something else. The last iterates go
 * to zr and zi, NV * W of each.
 *
 * Where a traits file sets KERNEL_BLOCK_UNROLL (kernel_simd128.cpp) the
 * loop takes the block kernel's shape instead: that many steps a round,
 * each step able to end the loop as a block's step is, and one imaginary
 * part for all points, ci[0], as the points of a block are those of one
 * row. The step count passes through TARGET_OPAQUE, so the compiler keeps
 * a test after every step in place of one a round; the engine that runs
 * the module then schedules each step's arithmetic within that step, as it
 * does a block's. dist2 goes to TARGET_KEEP, a store there (target.h).
 */
template <int NV>
void Steps(const double* cr, const double* ci, long long nSteps, double* zr, double* zi)
{
    typedef typename VEC::V V;
    const int W = VEC::W;
#ifdef KERNEL_BLOCK_UNROLL
    V Zr[NV], Zi[NV], Cr[NV];
    const V Ci = VEC::set(ci[0]);
#pragma GCC unroll 8
    for (int v = 0; v < NV; v++) {
        Zr[v] = Cr[v] = VEC::load(cr + v * W);
        Zi[v] = Ci;
    }
    const V two = Two();
    long long s = 0;
    KERNEL_UNROLL(KERNEL_BLOCK_UNROLL)
    while (s < nSteps) {
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            V d2 = Step(Zr[v], Zi[v], Cr[v], Ci, two);
            TARGET_KEEP(d2);
        }
        s++;
        TARGET_OPAQUE(s);
    }
#else
    V Zr[NV], Zi[NV], Cr[NV], Civ[NV];
#pragma GCC unroll 8
    for (int v = 0; v < NV; v++) {
        Zr[v] = Cr[v] = VEC::load(cr + v * W);
        Zi[v] = Civ[v] = VEC::load(ci + v * W);
    }
    const V two = Two();
    for (long long s = 0; s < nSteps; s++) {
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            V d2 = Step(Zr[v], Zi[v], Cr[v], Civ[v], two);
            TARGET_KEEP(d2);
        }
    }
#endif
#pragma GCC unroll 8
    for (int v = 0; v < NV; v++) {
        VEC::store(zr + v * W, Zr[v]);
        VEC::store(zi + v * W, Zi[v]);
    }
}

} // namespace
