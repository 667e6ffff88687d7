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
 * every dist2 that the block kernel tests while its pixel is still running
 * is +0, a positive double or +infinity (an iterate that is tested followed
 * one whose modulus was below 2, so it is finite), and for such values the
 * integer order of the bit patterns is the order of the doubles. The refill
 * kernel also tests the dist2 of pixels that have stopped, NaN included,
 * with a compare of doubles that takes NaN for "not below 4".
 */
#pragma once

#include <cstdint>

#include "engine/target.h"

/*
 * A traits file may set these before it includes this file, for a compiler
 * whose code for a loop of a few steps a round is poor (kernel_simd128.cpp):
 * KERNEL_BLOCK_UNROLL steps of the block kernel, and KERNEL_STRETCH_UNROLL
 * steps of a stretch of the refill kernel, in one round of their loops.
 * The steps and their tests stay the same; only the loops' shape changes.
 */
#define KERNEL_PRAGMA(x) _Pragma(#x)
#define KERNEL_UNROLL(n) KERNEL_PRAGMA(clang loop unroll_count(n))

namespace {

typedef long long STEP;          /* steps counted across a whole span */

const STEP kNever = 0x7fffffffffffffffLL;

/* The constant 2.0, which the compiler must not see through: it would
 * turn 2.0 * Zr into Zr + Zr, the same value but one more addition in a
 * loop that has four multiplications and four additions to balance. */
inline typename VEC::V Two()
{
    typename VEC::V two = VEC::set(2.0);
    TARGET_OPAQUE(two);
    return two;
}

/* One step of the reference loop on W lanes: the next iterate into Zr and
 * Zi, and dist2 of the one they held (which a caller may leave unused). */
inline typename VEC::V Step(typename VEC::V& Zr, typename VEC::V& Zi, typename VEC::V Cr, typename VEC::V Ci,
                            typename VEC::V two)
{
    typename VEC::V zr2 = VEC::mul(Zr, Zr);
    typename VEC::V zi2 = VEC::mul(Zi, Zi);
    Zi = VEC::add(VEC::mul(VEC::mul(two, Zr), Zi), Ci);
    Zr = VEC::add(VEC::sub(zr2, zi2), Cr);
    return VEC::add(zr2, zi2);
}

/*
 * Trapped pixels. A pixel whose iterates are drawn to an attracting fixed
 * point would reach the limit, but often only after the cycle check has
 * waited for the iterates to repeat bit for bit. It is stopped at the
 * limit as soon as its iterate Z is proved never to escape:
 *
 * Let q = |Z|^2 < 1/4 and r = 1/4 - q, and let D be the disk of radius r
 * around Z. For Y = Z + w in D, Y*Y + C - Z = (Z*Z + C - Z) + w*(2Z + w),
 * and |2Z + w| <= 2|Z| + r <= 2q + 1/2 + r = 1 - r, since |Z| <= q + 1/4.
 * So if |Z*Z + C - Z| + e <= r*r, every point of D steps to within
 * r*r + r*(1 - r) - e = r - e of Z, and a step computed in doubles, which
 * is off by less than e from the exact one, stays in D. D lies within 1/2
 * of the origin (|Z| + r <= q + 1/4 + 1/4 - q), so every later dist2 is
 * below 1 and passes the escape test: the pixel stops at the limit, as it
 * would in the reference loop.
 *
 * For |Y| <= 1/2 and |C| < 1 (which the test implies) a step's rounding
 * is below 3 units in the last place of 2 in each part, 1.3e-15, so e is
 * below 2e-15. The test subtracts 2^-40 (9e-13) from r*r, which covers
 * that and the rounding of the test itself many times over.
 */
inline int Trapped(typename VEC::V Zr, typename VEC::V Zi, typename VEC::V Cr, typename VEC::V Ci,
                   typename VEC::V two)
{
    typedef typename VEC::V V;
    const V quarter = VEC::set(0.25), slack = VEC::set(0x1p-40), nil = VEC::set(0.0);
    V nr = Zr, ni = Zi;
    V q = Step(nr, ni, Cr, Ci, two);
    V dr = VEC::sub(nr, Zr), di = VEC::sub(ni, Zi);
    V dd = VEC::add(VEC::mul(dr, dr), VEC::mul(di, di));
    V a = VEC::sub(quarter, q);
    V t = VEC::sub(VEC::mul(a, a), slack);
    /* Not trapped: q >= 1/4, r*r - slack <= 0, or the step too long. */
    typename VEC::I bad =
        VEC::ior(VEC::outside(q, quarter), VEC::ior(VEC::outside(nil, t), VEC::outside(dd, VEC::mul(t, t))));
    return ~VEC::movemask(bad) & ((1 << VEC::W) - 1);
}

/*
 * The same near an attracting cycle of period 2, for the iterate Z taken
 * two steps at a time. With W = Z*Z + C and G = W*W + C, a point Z + w of
 * the disk D of radius r around Z steps to W + v with |v| <= s = r*(2|Z| +
 * r), and that to within s*(2|W| + s) of G. So if |G - Z| + s*(2|W| + s)
 * <= r - E, two steps computed in doubles take D into itself, and the step
 * between takes it to within s + 2e of W, where e bounds the rounding of
 * one step (some 3e-15 here) and E is the margin that rounding needs. The
 * W and G of the test are computed too, each within e of the exact step of
 * its predecessor, so the middle disk around the computed W has radius s +
 * 2e; stepped, it reaches 4e*(|W| + s) + 4e^2 farther than one of radius
 * s, and the second step's rounding and G's own add 2e: E is 2e + 4e*(|W|
 * + s) + 4e^2, below 10e as |W| + s <= 1.9 (some 17e with |W| and s each
 * taken as 1.9), some 3e-14. The test subtracts 2^-38 (4e-12), which
 * covers E and the rounding of the test itself. With D and the middle disk
 * within 1.9 + 2e of the origin, and |C| < 2, no later dist2 reaches 4.
 * The radius is the best one for small r:
 * r = (1 - 4|Z||W|) / (2*(2|W| + 4|Z|^2)), at most 1/2.
 */
inline int Trapped2(typename VEC::V Zr, typename VEC::V Zi, typename VEC::V Cr, typename VEC::V Ci,
                    typename VEC::V two)
{
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    const V nil = VEC::set(0.0), half = VEC::set(0.5), one = VEC::set(1.0), four = VEC::set(4.0);
    const V reach = VEC::set(1.9), slack = VEC::set(0x1p-38), tiny = VEC::set(0x1p-20);
    V wr = Zr, wi = Zi;
    V qz = Step(wr, wi, Cr, Ci, two);
    V gr = wr, gi = wi;
    V qw = Step(gr, gi, Cr, Ci, two);
    V mz = VEC::sqrt(qz), mw = VEC::sqrt(qw);
    V a = VEC::add(mz, mz), b = VEC::add(mw, mw);
    V dr = VEC::sub(gr, Zr), di = VEC::sub(gi, Zi);
    V dd = VEC::add(VEC::mul(dr, dr), VEC::mul(di, di));
    V r = VEC::div(VEC::sub(one, VEC::mul(a, b)), VEC::mul(two, VEC::add(VEC::add(b, VEC::mul(a, a)), tiny)));
    r = VEC::select(VEC::outside(r, half), half, r);
    V sv = VEC::mul(r, VEC::add(a, r));
    V f = VEC::sub(VEC::sub(r, VEC::mul(sv, VEC::add(b, sv))), slack);
    I bad = VEC::ior(VEC::outside(nil, r), VEC::ior(VEC::outside(nil, f), VEC::outside(dd, VEC::mul(f, f))));
    bad = VEC::ior(bad, VEC::outside(VEC::add(VEC::mul(Cr, Cr), VEC::mul(Ci, Ci)), four));
    bad = VEC::ior(bad, VEC::ior(VEC::outside(VEC::add(mz, r), reach), VEC::outside(VEC::add(mw, sv), reach)));
    return ~VEC::movemask(bad) & ((1 << VEC::W) - 1);
}

/* The lanes of G = NV * W pixels in memory that lie inside the main
 * cardioid, where the iterates are drawn to an attracting fixed point, bit
 * i for lane i, and above them, from bit 32, those inside the disk of
 * period 2 at -1. Only such pixels are tested for a trap, each for its
 * own; the guess only chooses what is tested, so its rounding does not
 * matter. */
template <int NV>
__attribute__((noinline)) uint64_t BasinLanes(const double* cr, const double* ci)
{
    typedef typename VEC::V V;
    const int W = VEC::W;
    const V quarter = VEC::set(0.25), one = VEC::set(1.0), sixteenth = VEC::set(0.0625);
    unsigned bits = 0, disk = 0;
#pragma GCC unroll 8
    for (int v = 0; v < NV; v++) {
        V c = VEC::load(cr + v * W), y = VEC::load(ci + v * W);
        V x = VEC::sub(c, quarter), y2 = VEC::mul(y, y), q = VEC::add(VEC::mul(x, x), y2);
        V lhs = VEC::mul(q, VEC::add(q, x));
        bits |= (unsigned)(~VEC::movemask(VEC::outside(lhs, VEC::mul(quarter, y2))) & ((1 << W) - 1)) << (v * W);
        V u = VEC::add(c, one);
        disk |= (unsigned)(~VEC::movemask(VEC::outside(VEC::add(VEC::mul(u, u), y2), sixteenth)) & ((1 << W) - 1))
                << (v * W);
    }
    return (uint64_t)disk << 32 | bits;
}

/* The trapped lanes of G = NV * W iterates in memory, bit i for lane i:
 * those of near, tested near a fixed point, and those of pair, near a
 * cycle of period 2. Out of line, as the kernels call it seldom: inside
 * their loops it would take the registers that hold their iterates. */
template <int NV>
__attribute__((noinline)) unsigned TrappedLanes(const double* zr, const double* zi, const double* cr,
                                                const double* ci, unsigned near, unsigned pair)
{
    const int W = VEC::W;
    const unsigned lane = (1u << W) - 1;
    const typename VEC::V two = Two();
    unsigned bits = 0;
    for (int v = 0; v < NV; v++) {
        unsigned n = near >> (v * W) & lane, p = pair >> (v * W) & lane;
        if (!(n | p))
            continue;
        typename VEC::V Zr = VEC::load(zr + v * W), Zi = VEC::load(zi + v * W);
        typename VEC::V Cr = VEC::load(cr + v * W), Ci = VEC::load(ci + v * W);
        unsigned t = 0;
        if (n)
            t |= (unsigned)Trapped(Zr, Zi, Cr, Ci, two) & n;
        if (p)
            t |= (unsigned)Trapped2(Zr, Zi, Cr, Ci, two) & p;
        bits |= t << (v * W);
    }
    return bits;
}

/* A pixel handed from the block kernel to the refill kernel: where its
 * result goes, its point, its present iterate, the steps it survived and
 * where the block found its point (kInCardioid, kInDisk, for the trap). */
struct Seed {
    uint16_t* out;
    double cr, ci, zr, zi;
    STEP age;
    unsigned basin;
};

const unsigned kInCardioid = 1, kInDisk = 2;

const int kCheck = 16;           /* steps between two cycle checks       */
const STEP kFirstSave = 16;      /* steps from loading to the first save  */
const int kStretch = 32;         /* refill kernel: steps between two escape tests */
const int kPart = 8;             /* refill kernel: steps of a part of a stretch */
const int kReplay = kPart + 1;   /* refill kernel: steps of a replay */
const int kRefillCheck = 64;     /* refill kernel: steps between two cycle checks */
const int kRefillSave = 256;     /* refill kernel: steps between two rounds of saves */

/*
 * Block kernel. The pixels are taken NV vectors at a time and all lanes
 * start together. Each step gives one escape mask a vector; their bits,
 * gathered into one word, are matched in scalar code against the lanes
 * still running, so a lane that has stopped may compute anything after it
 * and no counter runs in the vectors. The block ends when no lane runs, at
 * the limit, or after cap steps; a lane still running at the cap (below the
 * limit) goes on the seed list for the refill kernel. Lanes past the end of
 * the span start as stopped.
 *
 * Cycles are found as in the refill kernel below; here all lanes have the
 * same age, so the iterates are saved together, at ages 16, 32, 64 ...
 * At each save the lanes inside the main cardioid or the disk at -1 are
 * tested for a trap.
 */
template <int NV>
void SpanBlock(double left, double xScale, double Ci, int x0, int n, unsigned iMaxDel, STEP cap, uint16_t* lpDel,
               Seed* seeds, int* nSeeds)
{
    typedef typename VEC::V V;
    const int W = VEC::W, G = NV * W;
    static_assert(NV * VEC::W <= 32, "a block's lanes are the bits of one word");
    const STEP toLimit = (STEP)iMaxDel - 2;
    const STEP steps = toLimit < cap ? toLimit : cap;
    alignas(32) double cr[G], ci[G], zr[G], zi[G], sr[G], si[G];
    for (int i = 0; i < G; i++)
        ci[i] = Ci;

    const V vCi = VEC::set(Ci), two = Two();
    for (int base = 0; base < n; base += G) {
        int k = n - base < G ? n - base : G;
        /* Lanes past the end compute points past it, which stay unused. */
        for (int i = 0; i < G; i++)
            cr[i] = (double)(x0 + base + i) * xScale + left;
        unsigned running = k == 32 ? ~0u : (1u << k) - 1;
        unsigned hopeful = 0, paired = 0;

        V Zr[NV], Zi[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            Zr[v] = VEC::load(cr + v * W);
            Zi[v] = vCi;
        }
        STEP s = 0;
#ifdef KERNEL_BLOCK_UNROLL
        KERNEL_UNROLL(KERNEL_BLOCK_UNROLL)
#endif
        for (; s < steps; s++) {
            unsigned esc = 0;
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                V d2 = Step(Zr[v], Zi[v], VEC::load(cr + v * W), vCi, two);
                esc |= (unsigned)VEC::movemask(VEC::escaped(d2)) << (v * W);
            }
            unsigned now = esc & running;
            if (now) {
                for (unsigned bits = now; bits; bits &= bits - 1)
                    lpDel[base + __builtin_ctz(bits)] = (uint16_t)(s + 2);
                running &= ~now;
                if (!running)
                    break;
            }
            if (((s + 1) & (kCheck - 1)) == 0) {
                /* Every lane has passed the tests of s + 1 steps; nothing is
                 * saved before the first check. */
                unsigned same = 0;
                if (s + 1 > kFirstSave) {
#pragma GCC unroll 8
                    for (int v = 0; v < NV; v++) {
                        typename VEC::I eq = VEC::iand(VEC::samebits(Zr[v], VEC::load(sr + v * W)),
                                                       VEC::samebits(Zi[v], VEC::load(si + v * W)));
                        same |= (unsigned)VEC::movemask(eq) << (v * W);
                    }
                }
                if (same & running) {
                    for (unsigned bits = same & running; bits; bits &= bits - 1)
                        lpDel[base + __builtin_ctz(bits)] = (uint16_t)iMaxDel;
                    running &= ~same;
                    if (!running)
                        break;
                }
                if (((s + 1) & s) == 0) {
#pragma GCC unroll 8
                    for (int v = 0; v < NV; v++) {
                        VEC::store(sr + v * W, Zr[v]);
                        VEC::store(si + v * W, Zi[v]);
                    }
                    /* At the same ages the lanes inside the main cardioid
                     * and the disk at -1 are tested for a trap, from the
                     * iterates just saved. */
                    if (s + 1 == kFirstSave) {
                        uint64_t basins = BasinLanes<NV>(cr, ci);
                        hopeful = (unsigned)basins;
                        paired = (unsigned)(basins >> 32);
                    }
                    unsigned trapped = running & (hopeful | paired)
                                           ? TrappedLanes<NV>(sr, si, cr, ci, running & hopeful, running & paired)
                                           : 0;
                    if (trapped) {
                        for (unsigned bits = trapped; bits; bits &= bits - 1)
                            lpDel[base + __builtin_ctz(bits)] = (uint16_t)iMaxDel;
                        running &= ~trapped;
                        if (!running)
                            break;
                    }
                }
            }
        }
        if (!running)
            continue;
        if (steps == toLimit) {
            for (unsigned bits = running; bits; bits &= bits - 1)
                lpDel[base + __builtin_ctz(bits)] = (uint16_t)iMaxDel;
            continue;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            VEC::store(zr + v * W, Zr[v]);
            VEC::store(zi + v * W, Zi[v]);
        }
        for (unsigned bits = running; bits; bits &= bits - 1) {
            int i = __builtin_ctz(bits);
            Seed& sd = seeds[(*nSeeds)++];
            sd.out = lpDel + base + i;
            sd.cr = cr[i];
            sd.ci = Ci;
            sd.zr = zr[i];
            sd.zi = zi[i];
            sd.age = steps;
            sd.basin = (hopeful >> i & 1 ? kInCardioid : 0) | (paired >> i & 1 ? kInDisk : 0);
        }
    }
}

/*
 * The replays of the refill kernel, G = NV * W pixels at once: each is
 * stepped n times from an iterate it held no more than n - 1 steps before
 * its stop, and fails[] gets the count of its steps whose dist2 was 4 or
 * more, or NaN. The pixels are not near the circle |C| = 2, so once a test
 * fails every later one fails too (see below): the stop came after
 * n - fails steps that passed. A few vectors go at a time, so that the
 * counts stay in registers.
 */
template <int NV>
void Replay(const double* zr, const double* zi, const double* cr, const double* ci, int n, int64_t* fails)
{
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    const int W = VEC::W, NB = NV % 3 == 0 ? 3 : 2;
    static_assert(NV % NB == 0, "the vectors of a replay go in whole groups");
    const V two = Two(), four = VEC::set(4.0);
    for (int v0 = 0; v0 < NV; v0 += NB) {
        V Zr[NB], Zi[NB];
        I bad[NB];
#pragma GCC unroll 4
        for (int b = 0; b < NB; b++) {
            Zr[b] = VEC::load(zr + (v0 + b) * W);
            Zi[b] = VEC::load(zi + (v0 + b) * W);
            bad[b] = VEC::zero();
        }
        for (int i = 0; i < n; i++) {
#pragma GCC unroll 4
            for (int b = 0; b < NB; b++) {
                V d2 = Step(Zr[b], Zi[b], VEC::load(cr + (v0 + b) * W), VEC::load(ci + (v0 + b) * W), two);
                bad[b] = VEC::isub(bad[b], VEC::outside(d2, four));
            }
        }
#pragma GCC unroll 4
        for (int b = 0; b < NB; b++)
            VEC::istore(fails + (v0 + b) * W, bad[b]);
    }
}

/*
 * Refill kernel, for the pixels that run long. Every lane holds a pixel of
 * its own; all lanes step together, and when one escapes, reaches the
 * limit, is found in a cycle or is trapped, its result is written and the
 * lane takes the next seed (or C = 0, which never escapes and never stops,
 * and is never tested for a trap, once the seeds are used up). So no
 * per-lane counter runs in the hot loop: a lane's count is its age at
 * loading plus the steps since.
 *
 * Escapes are looked for once a stretch, not once a step. A stretch runs
 * kStretch steps (fewer up to the next lane's limit) with nothing but the
 * arithmetic; only its last step's dist2 is tested. A lane whose last
 * dist2 is 4 or more, or NaN, stopped somewhere in the stretch: the last
 * of the iterates kept every kPart steps whose test passes (the stop came
 * later), or the one at its start, waits with its point until G such
 * pixels are gathered, and the lane takes the next seed at once. The
 * waiting pixels are then stepped again together (Replay above), each from
 * its iterate, with every step's dist2 tested; the count of the tests that
 * passed gives the very step of the stop, and what was computed past it is
 * thrown away. Overflow inside a stretch gives infinities and NaNs, which
 * the last test flags too.
 *
 * A lane that did not stop has dist2 below 4 at the end of the stretch, and
 * it did not stop earlier either: once a dist2 of 4 or more is tested, every
 * later one is 4 or more (or NaN). Exactly, |Z| >= 2 gives |Z*Z + C| >=
 * |Z|*|Z| - |C| >= 2 for |C| <= 2, and |Z|*(|Z| - 1) > |Z| for |Z| >= |C| >
 * 2; with rounding the same holds whenever |C| is not within some 100
 * units in the last place of 2, as the growth outruns the rounding of a
 * step (a few units in the last place of |Z|^2). Points that near the
 * circle |C| = 2 (kept in rim[] as +infinity, which the last test adds to
 * dist2) are stepped again alone after every stretch, testing every step
 * as the reference loop does, so their escape test never rests on that
 * argument.
 *
 * Cycles (Brent): each lane keeps an earlier iterate of its own pixel, saved
 * at the first round of saves (one every kRefillSave steps) past ages
 * that double. Every kRefillCheck steps, between two stretches (a pixel
 * this long can wait a little for its cycle to be seen), a lane whose
 * present iterate is bitwise equal to the saved one is periodic from then
 * on, since the step is a fixed function of (Zr, Zi, Cr, Ci). Its escape
 * tests have passed for every iterate from the saved one to the present
 * one, which is a whole period, so it would pass them for ever: it stops at
 * the limit. A lane just loaded holds a saved value that no finite double
 * has, so nothing is compared with itself.
 */
template <int NV>
void SpanRefill(unsigned iMaxDel, const Seed* seeds, int nSeeds)
{
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    const int W = VEC::W, G = NV * W;
    static_assert(NV * VEC::W <= 32, "the lanes are the bits of one word");
    const STEP ageLimit = (STEP)iMaxDel - 2;
    double nan;
    {
        uint64_t u = ~0ULL;
        __builtin_memcpy(&nan, &u, sizeof nan);
    }
    const double rimBand = 0x1p-30;

    /* zr, zi: the present iterates; szr, szi: those at the start of the
     * stretch, for the replay. The two swap after every stretch; hzr, hzi:
     * the iterates kept inside it. */
    alignas(32) double zrA[G], ziA[G], zrB[G], ziB[G], cr[G], ci[G], rim[G], sr[G], si[G];
    alignas(32) double hzr[kStretch / kPart - 1][G], hzi[kStretch / kPart - 1][G];
    /* The pixels waiting for their replay, G at most: the iterate each
     * starts from (kept in the stretch in which it stopped, or the one at
     * its start), its point, its result's place and the count of a stop at
     * the first step of the replay. */
    alignas(32) double jzr[G], jzi[G], jcr[G], jci[G];
    alignas(32) int64_t fails[G];
    uint16_t* jout[G];
    STEP jbase[G];
    int nj = 0;
    double *zr = zrA, *zi = ziA, *szr = zrB, *szi = ziB;
    STEP start[G], limitAt[G];
    /* The step of each lane's next save and the steps from its last one,
     * as doubles (whole numbers far below 2^53), for the vector compares
     * and selects of a round of saves. */
    alignas(32) double saveAt[G], interval[G];
    uint16_t* out[G];
    unsigned hopeful = 0, paired = 0; /* lanes inside the main cardioid, and the disk at -1 */
    int next = 0, live = 0;
    STEP step = 0;
    STEP nextCheck = kRefillCheck, nextLimit = kNever, nextSave = kNever;

    /* Writes the result of a lane and loads the next seed into it. */
    auto refill = [&](int lane, unsigned del) {
        if (del) {
            *out[lane] = (uint16_t)del;
            live--;
        }
        sr[lane] = si[lane] = nan;
        if (next < nSeeds) {
            const Seed& sd = seeds[next++];
            zr[lane] = sd.zr;
            zi[lane] = sd.zi;
            cr[lane] = sd.cr;
            ci[lane] = sd.ci;
            double m = sd.cr * sd.cr + sd.ci * sd.ci;
            rim[lane] = m > 4.0 - rimBand && m < 4.0 + rimBand ? __builtin_inf() : 0.0;
            out[lane] = sd.out;
            hopeful = sd.basin & kInCardioid ? hopeful | 1u << lane : hopeful & ~(1u << lane);
            paired = sd.basin & kInDisk ? paired | 1u << lane : paired & ~(1u << lane);
            start[lane] = step - sd.age;
            limitAt[lane] = start[lane] + ageLimit;
            saveAt[lane] = (double)(step + kFirstSave);
            interval[lane] = (double)kFirstSave;
            if (step + kFirstSave < nextSave)
                nextSave = step + kFirstSave;
            live++;
        } else {
            zr[lane] = cr[lane] = zi[lane] = ci[lane] = rim[lane] = 0.0;
            out[lane] = nullptr;
            hopeful &= ~(1u << lane);
            paired &= ~(1u << lane);
            limitAt[lane] = kNever;
            saveAt[lane] = (double)kNever;
        }
    };
    /* The step of the stretch, from 0, in which a lane near the circle
     * |C| = 2 stopped, or -1: the reference loop's test and update, from
     * the iterate at the start of the stretch. */
    auto replay = [&](int lane, int n) {
        double a = szr[lane], b = szi[lane];
        const double c = cr[lane], d = ci[lane];
        for (int i = 0; i < n; i++) {
            double a2 = a * a, b2 = b * b;
            if (a2 + b2 >= 4.0)
                return i;
            b = (2.0 * a) * b + d;
            a = (a2 - b2) + c;
        }
        return -1;
    };
    /* The waiting replays, all at once; the lanes past nj replay C = 0,
     * which never stops, and are not read. */
    auto flush = [&] {
        for (int j = nj; j < G; j++)
            jzr[j] = jzi[j] = jcr[j] = jci[j] = 0.0;
        Replay<NV>(jzr, jzi, jcr, jci, kReplay, fails);
        for (int j = 0; j < nj; j++)
            *jout[j] = (uint16_t)(jbase[j] + kReplay - fails[j]);
        nj = 0;
    };
    auto minima = [&] {
        nextLimit = nextSave = kNever;
        for (int l = 0; l < G; l++) {
            if (limitAt[l] < nextLimit)
                nextLimit = limitAt[l];
            if (saveAt[l] < (double)nextSave)
                nextSave = (STEP)saveAt[l];
        }
    };
    for (int l = 0; l < G; l++)
        refill(l, 0);
    minima();

    const V two = Two(), four = VEC::set(4.0);
    while (live > 0) {
        STEP stop = (step | (kStretch - 1)) + 1;
        stop = nextLimit < stop ? nextLimit : stop;
        int n = (int)(stop - step);

        V Zr[NV], Zi[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            Zr[v] = VEC::load(zr + v * W);
            Zi[v] = VEC::load(zi + v * W);
        }
        /* The iterates after every kPart steps are kept, so that a replay
         * takes kPart steps and one more at most. */
        const int nk = (n - 1) / kPart;
        for (int p = 0; p < nk; p++) {
#ifdef KERNEL_STRETCH_UNROLL
            KERNEL_UNROLL(KERNEL_STRETCH_UNROLL)
#endif
            for (int i = 0; i < kPart; i++) {
#pragma GCC unroll 8
                for (int v = 0; v < NV; v++)
                    Step(Zr[v], Zi[v], VEC::load(cr + v * W), VEC::load(ci + v * W), two);
            }
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                VEC::store(hzr[p] + v * W, Zr[v]);
                VEC::store(hzi[p] + v * W, Zi[v]);
            }
        }
#ifdef KERNEL_STRETCH_UNROLL
        KERNEL_UNROLL(KERNEL_STRETCH_UNROLL)
#endif
        for (int i = nk * kPart + 1; i < n; i++) {
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++)
                Step(Zr[v], Zi[v], VEC::load(cr + v * W), VEC::load(ci + v * W), two);
        }
        unsigned flagged = 0;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            V d2 = Step(Zr[v], Zi[v], VEC::load(cr + v * W), VEC::load(ci + v * W), two);
            d2 = VEC::add(d2, VEC::load(rim + v * W));
            flagged |= (unsigned)VEC::movemask(VEC::outside(d2, four)) << (v * W);
        }
        {
            double* t = szr;
            szr = zr;
            zr = t;
            t = szi;
            szi = zi;
            zi = t;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            VEC::store(zr + v * W, Zr[v]);
            VEC::store(zi + v * W, Zi[v]);
        }
        STEP first = step;
        step = stop;

        bool recount = false;
        if (flagged) {
            /* A flagged lane stopped in the stretch, unless its point is
             * near the circle |C| = 2: it waits for its replay, and its
             * lane takes the next seed. A lane near the circle is stepped
             * again at once, alone. */
            for (unsigned bits = flagged; bits; bits &= bits - 1) {
                int l = __builtin_ctz(bits);
                if (rim[l] != 0.0) {
                    int i = replay(l, n);
                    if (i >= 0) {
                        recount |= limitAt[l] == nextLimit;
                        refill(l, (unsigned)(first + i - start[l] + 2));
                    }
                    continue;
                }
                /* It stopped after the last kept iterate whose test
                 * passes (the passes come first), and at the next one or
                 * before. */
                double x = szr[l], y = szi[l];
                int off = 0;
                bool pass = true;
                for (int p = 0; p < nk; p++) {
                    double a = hzr[p][l], b = hzi[p][l];
                    pass = pass && a * a + b * b < 4.0;
                    x = pass ? a : x;
                    y = pass ? b : y;
                    off = pass ? (p + 1) * kPart : off;
                }
                jzr[nj] = x;
                jzi[nj] = y;
                jcr[nj] = cr[l];
                jci[nj] = ci[l];
                jout[nj] = out[l];
                jbase[nj] = first - start[l] + 2 + off;
                nj++;
                live--;
                refill(l, 0);
                if (nj == G)
                    flush();
            }
        }
        if (step == nextLimit) {
            for (int l = 0; l < G; l++)
                if (limitAt[l] == step)
                    refill(l, iMaxDel);
            recount = true;
        }
        if (step == nextCheck) {
            nextCheck += kRefillCheck;
            int found[NV], any = 0;
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                I same = VEC::iand(VEC::samebits(VEC::load(zr + v * W), VEC::load(sr + v * W)),
                                   VEC::samebits(VEC::load(zi + v * W), VEC::load(si + v * W)));
                any |= found[v] = VEC::movemask(same);
            }
            if (any) {
                for (int v = 0; v < NV; v++)
                    for (int bits = found[v]; bits; bits &= bits - 1) {
                        int l = v * W + __builtin_ctz(bits);
                        recount |= limitAt[l] == nextLimit;
                        refill(l, iMaxDel);
                    }
            }
            /* With the saves, every kRefillSave steps, the lanes inside
             * the main cardioid and the disk at -1 are tested for a trap. */
            if ((hopeful | paired) && step % kRefillSave == 0)
                for (unsigned bits = TrappedLanes<NV>(zr, zi, cr, ci, hopeful, paired); bits; bits &= bits - 1) {
                    int l = __builtin_ctz(bits);
                    recount |= limitAt[l] == nextLimit;
                    refill(l, iMaxDel);
                }
            if (step >= nextSave && step % kRefillSave == 0) {
                /* Without branches: which lanes are due is anybody's guess.
                 * With many lanes some lane is nearly always due, so the
                 * saves wait for every fourth check: a due lane saves a
                 * little late, which delays its cycle by as much at most. */
                const V now = VEC::set((double)step);
#pragma GCC unroll 8
                for (int v = 0; v < NV; v++) {
                    I due = VEC::outside(now, VEC::load(saveAt + v * W));
                    V gap = VEC::load(interval + v * W);
                    V twice = VEC::add(gap, gap);
                    VEC::store(sr + v * W, VEC::select(due, VEC::load(zr + v * W), VEC::load(sr + v * W)));
                    VEC::store(si + v * W, VEC::select(due, VEC::load(zi + v * W), VEC::load(si + v * W)));
                    VEC::store(interval + v * W, VEC::select(due, twice, gap));
                    VEC::store(saveAt + v * W, VEC::select(due, VEC::add(now, twice), VEC::load(saveAt + v * W)));
                }
                double least = (double)kNever;
                for (int l = 0; l < G; l++)
                    least = saveAt[l] < least ? saveAt[l] : least;
                nextSave = (STEP)least;
            }
        }
        if (recount)
            minima();
    }
    if (nj)
        flush();
}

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
 */
template <int NV>
void Steps(const double* cr, const double* ci, long long nSteps, double* zr, double* zi)
{
    typedef typename VEC::V V;
    const int W = VEC::W;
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
#pragma GCC unroll 8
    for (int v = 0; v < NV; v++) {
        VEC::store(zr + v * W, Zr[v]);
        VEC::store(zi + v * W, Zi[v]);
    }
}

} // namespace
