/*
 * KERNEL_IMPL.H -- the vector escape-time kernels, written once over a
 * small set of vector operations and compiled once per instruction set.
 *
 * Included only by kernel_sse2.cpp and kernel_avx2.cpp, each of which
 * supplies a traits type VEC and is compiled with its own target flags.
 * Everything here has internal linkage, so no inline function compiled for
 * one instruction set can be picked by the linker for another; for the same
 * reason nothing from the standard library is used.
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
 * every dist2 that is tested while its pixel is still running is +0, a
 * positive double or +infinity (an iterate that is tested followed one whose
 * modulus was below 2, so it is finite), and for such values the integer
 * order of the bit patterns is the order of the doubles.
 */
#pragma once

#include <cstdint>

namespace {

typedef long long STEP;          /* steps counted across a whole span */

const STEP kNever = 0x7fffffffffffffffLL;

/* The bit pattern of a double, for copying whole lanes in memory. */
inline uint64_t Bits(double d)
{
    uint64_t u;
    __builtin_memcpy(&u, &d, sizeof u);
    return u;
}

/*
 * Block kernel, for low limits. The pixels are taken NV vectors at a time;
 * all lanes start together and each lane counts the steps it survived in
 * an integer lane, masked off for good by its first escape. The block ends
 * when no lane runs or the limit is reached. Lanes past the end of the span
 * hold C = 4, which escapes at the first test.
 */
template <int NV>
void SpanBlock(double left, double xScale, double Ci, int x0, int n, unsigned iMaxDel, uint16_t* lpDel)
{
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    const int W = VEC::W, G = NV * W;
    const STEP steps = (STEP)iMaxDel - 2;
    alignas(32) double cr[G];
    alignas(32) int64_t cnt[G];

    const V vCi = VEC::set(Ci), two = VEC::set(2.0);
    for (int base = 0; base < n; base += G) {
        for (int i = 0; i < G; i++)
            cr[i] = base + i < n ? (double)(x0 + base + i) * xScale + left : 4.0;

        V Zr[NV], Zi[NV], Cr[NV];
        I act[NV], c[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            Cr[v] = VEC::load(cr + v * W);
            Zr[v] = Cr[v];
            Zi[v] = vCi;
            act[v] = VEC::ones();
            c[v] = VEC::zero();
        }
        for (STEP s = 0; s < steps; s++) {
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                V zr2 = VEC::mul(Zr[v], Zr[v]);
                V zi2 = VEC::mul(Zi[v], Zi[v]);
                V t = VEC::mul(two, Zr[v]);
                Zi[v] = VEC::add(VEC::mul(t, Zi[v]), vCi);
                Zr[v] = VEC::add(VEC::sub(zr2, zi2), Cr[v]);
                V d2 = VEC::add(zr2, zi2);
                act[v] = VEC::andnot(VEC::escaped(d2), act[v]);
                c[v] = VEC::isub(c[v], act[v]);
            }
            I any = act[0];
#pragma GCC unroll 8
            for (int v = 1; v < NV; v++)
                any = VEC::ior(any, act[v]);
            if (!VEC::movemask(any))
                break;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++)
            VEC::istore(cnt + v * W, c[v]);
        for (int i = 0; i < G && base + i < n; i++)
            lpDel[base + i] = (uint16_t)(cnt[i] + 2);
    }
}

/*
 * Refill kernel, for high limits. Every lane holds a pixel of its own; all
 * lanes step together, and the moment one escapes, reaches the limit or is
 * found in a cycle its result is written and the lane takes the next pixel
 * of the span (or C = 0, which never escapes and never stops, once the span
 * is used up). So no per-lane counter runs in the hot loop: a lane's count
 * is the number of steps since it was loaded.
 *
 * Cycles (Brent): each lane keeps an earlier iterate of its own pixel, saved
 * at ages that double. Every kCheck steps, between two steps, a lane whose
 * present iterate is bitwise equal to the saved one is periodic from then
 * on, since the step is a fixed function of (Zr, Zi, Cr, Ci). Its escape
 * tests have passed for every iterate from the saved one to the present
 * one, which is a whole period, so it would pass them for ever: it stops at
 * the limit. A lane just loaded holds a saved value that no finite double
 * has, so nothing is compared with itself.
 */
const int kCheck = 8;            /* steps between two cycle checks  */
const STEP kFirstSave = 16;      /* age of a pixel's first saved iterate */

template <int NV>
void SpanRefill(double left, double xScale, double Ci, int x0, int n, unsigned iMaxDel, uint16_t* lpDel)
{
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    const int W = VEC::W, G = NV * W;
    const STEP ageLimit = (STEP)iMaxDel - 2;
    double nan;
    {
        uint64_t u = ~0ULL;
        __builtin_memcpy(&nan, &u, sizeof nan);
    }

    alignas(32) double zr[G], zi[G], cr[G], ci[G], sr[G], si[G];
    alignas(32) int64_t hit[G];
    STEP start[G], limitAt[G], saveAt[G], interval[G];
    int pix[G];
    int next = 0, live = 0;
    STEP step = 0;

    auto finish = [&](int lane, unsigned del) {
        lpDel[pix[lane]] = (uint16_t)del;
        live--;
    };
    auto load = [&](int lane) {
        sr[lane] = si[lane] = nan;
        if (next < n) {
            int p = next++;
            double c = (double)(x0 + p) * xScale + left;
            zr[lane] = cr[lane] = c;
            zi[lane] = ci[lane] = Ci;
            pix[lane] = p;
            start[lane] = step;
            limitAt[lane] = step + ageLimit;
            saveAt[lane] = step + kFirstSave;
            interval[lane] = kFirstSave;
            live++;
        } else {
            zr[lane] = cr[lane] = zi[lane] = ci[lane] = 0.0;
            pix[lane] = -1;
            limitAt[lane] = saveAt[lane] = kNever;
        }
    };
    for (int l = 0; l < G; l++)
        load(l);

    STEP nextCheck = kCheck;
    while (live > 0) {
        STEP nextLimit = kNever, nextSave = kNever;
        for (int l = 0; l < G; l++) {
            if (limitAt[l] < nextLimit)
                nextLimit = limitAt[l];
            if (saveAt[l] < nextSave)
                nextSave = saveAt[l];
        }
        STEP stop = nextLimit < nextCheck ? nextLimit : nextCheck;

        const V two = VEC::set(2.0);
        V Zr[NV], Zi[NV], Cr[NV], Civ[NV];
        I e[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            Zr[v] = VEC::load(zr + v * W);
            Zi[v] = VEC::load(zi + v * W);
            Cr[v] = VEC::load(cr + v * W);
            Civ[v] = VEC::load(ci + v * W);
            e[v] = VEC::zero();
        }
        int m = 0;
        while (step < stop) {
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                V zr2 = VEC::mul(Zr[v], Zr[v]);
                V zi2 = VEC::mul(Zi[v], Zi[v]);
                V t = VEC::mul(two, Zr[v]);
                Zi[v] = VEC::add(VEC::mul(t, Zi[v]), Civ[v]);
                Zr[v] = VEC::add(VEC::sub(zr2, zi2), Cr[v]);
                e[v] = VEC::escaped(VEC::add(zr2, zi2));
            }
            I any = e[0];
#pragma GCC unroll 8
            for (int v = 1; v < NV; v++)
                any = VEC::ior(any, e[v]);
            m = VEC::movemask(any);
            if (m)
                break;
            step++;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            VEC::store(zr + v * W, Zr[v]);
            VEC::store(zi + v * W, Zi[v]);
        }

        if (m) {
            /* Escapes in this step; the other lanes completed it. */
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++)
                VEC::istore(hit + v * W, e[v]);
            STEP at = step++;
            for (int l = 0; l < G; l++)
                if (hit[l]) {
                    finish(l, (unsigned)(at - start[l] + 2));
                    load(l);
                }
        }
        if (step == nextLimit) {
            for (int l = 0; l < G; l++)
                if (limitAt[l] == step) {
                    finish(l, iMaxDel);
                    load(l);
                }
        }
        if (step == nextCheck) {
            nextCheck += kCheck;
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                I same = VEC::iand(VEC::samebits(VEC::load(zr + v * W), VEC::load(sr + v * W)),
                                   VEC::samebits(VEC::load(zi + v * W), VEC::load(si + v * W)));
                VEC::istore(hit + v * W, same);
            }
            for (int l = 0; l < G; l++)
                if (hit[l]) {
                    finish(l, iMaxDel);
                    load(l);
                }
            if (step >= nextSave) {
                for (int l = 0; l < G; l++)
                    if (saveAt[l] <= step) {
                        sr[l] = zr[l];
                        si[l] = zi[l];
                        interval[l] *= 2;
                        saveAt[l] = step + interval[l];
                    }
            }
        }
    }
}

/* The kernel for a span: refill lanes where pixels run long. */
template <int NVB, int NVR>
void Span(double left, double xScale, double Ci, int x0, int n, unsigned iMaxDel, uint16_t* lpDel)
{
    if (iMaxDel > kRefillAbove)
        SpanRefill<NVR>(left, xScale, Ci, x0, n, iMaxDel, lpDel);
    else
        SpanBlock<NVB>(left, xScale, Ci, x0, n, iMaxDel, lpDel);
}

} // namespace
