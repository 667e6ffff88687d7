/*
 * KERNEL_TRAP.H -- the proofs that a pixel's iterate is trapped near an
 * attracting fixed point or cycle of period 2, so that the pixel would
 * reach the limit, and the guess of which pixels to try them on. Used by
 * the kernels (kernel_impl.h) and, on their own, by the tests of their
 * margins; included after a traits type VEC is defined.
 */
#pragma once

#include <cstdint>

#include "engine/kernel_step.h"

namespace {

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

/* The basins of G = NV * W pixels in memory: bit i for lane i if it lies
 * inside the main cardioid, where the iterates are drawn to an attracting
 * fixed point, and above them, from bit 32, those inside the disk of
 * period 2 at -1. Only such pixels are tested for a trap, each for its
 * own; the guess only chooses what is tested, so its rounding does not
 * matter. */
template <int NV>
__attribute__((noinline)) uint64_t BasinLanes(const double* cr, const double* ci)
{
    typedef typename VEC::V V;
    const int W = VEC::W;
    const V quarter = VEC::set(0.25), one = VEC::set(1.0), sixteenth = VEC::set(0.0625);
    unsigned cardioid = 0, disk = 0;
#pragma GCC unroll 8
    for (int v = 0; v < NV; v++) {
        V c = VEC::load(cr + v * W), y = VEC::load(ci + v * W);
        V x = VEC::sub(c, quarter), y2 = VEC::mul(y, y), q = VEC::add(VEC::mul(x, x), y2);
        V lhs = VEC::mul(q, VEC::add(q, x));
        cardioid |= (unsigned)(~VEC::movemask(VEC::outside(lhs, VEC::mul(quarter, y2))) & ((1 << W) - 1)) << (v * W);
        V u = VEC::add(c, one);
        disk |= (unsigned)(~VEC::movemask(VEC::outside(VEC::add(VEC::mul(u, u), y2), sixteenth)) & ((1 << W) - 1))
                << (v * W);
    }
    return (uint64_t)disk << 32 | cardioid;
}

/* The trapped lanes of G = NV * W iterates in memory, bit i for lane i:
 * those of inCardioid, tested near a fixed point, and those of inDisk, near
 * a cycle of period 2. Out of line, as the kernels call it seldom: inside
 * their loops it would take the registers that hold their iterates. */
template <int NV>
__attribute__((noinline)) unsigned TrappedLanes(const double* zr, const double* zi, const double* cr,
                                                const double* ci, unsigned inCardioid, unsigned inDisk)
{
    const int W = VEC::W;
    const unsigned lane = (1u << W) - 1;
    const typename VEC::V two = Two();
    unsigned bits = 0;
    for (int v = 0; v < NV; v++) {
        unsigned n = inCardioid >> (v * W) & lane, p = inDisk >> (v * W) & lane;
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

} // namespace
