/*
 * KERNEL_STEP.H -- one step of the reference loop on a vector of lanes: the
 * ground that the kernels (kernel_impl.h) and the trap tests
 * (kernel_trap.h) share. Like them it is included after a traits type VEC
 * is defined (see kernel_impl.h), and everything in it has internal
 * linkage.
 */
#pragma once

#include "engine/target.h"

namespace {

typedef long long STEP;          /* steps counted across a whole span */

const STEP kNever = 0x7fffffffffffffffLL;

/* The constant 2.0, hidden from the compiler, which would otherwise turn
 * 2.0 * Zr into Zr + Zr: the same value, but one more addition. A native
 * loop keeps the multiplication, so that its four multiplications and
 * four additions stay balanced between the processor's units. The
 * WebAssembly build takes the addition by choice (KERNEL_TWICE_BY_ADD, in
 * Twice below), as there the constant is one vector more to keep. */
inline typename VEC::V Two()
{
    typename VEC::V two = VEC::set(2.0);
    TARGET_OPAQUE(two);
    return two;
}

/* 2.0 * Zr. Where KERNEL_TWICE_BY_ADD is set it is taken as Zr + Zr,
 * which is the same double: both are the exact double of Zr rounded once,
 * so both are exact, or overflow to the same infinity, or give NaN. */
inline typename VEC::V Twice(typename VEC::V Zr, typename VEC::V two)
{
#ifdef KERNEL_TWICE_BY_ADD
    (void)two;
    return VEC::add(Zr, Zr);
#else
    return VEC::mul(two, Zr);
#endif
}

/* One step of the reference loop on W lanes: the next iterate into Zr and
 * Zi, and dist2 of the one they held (which a caller may leave unused). */
inline typename VEC::V Step(typename VEC::V& Zr, typename VEC::V& Zi, typename VEC::V Cr, typename VEC::V Ci,
                            typename VEC::V two)
{
    typename VEC::V zr2 = VEC::mul(Zr, Zr);
    typename VEC::V zi2 = VEC::mul(Zi, Zi);
    Zi = VEC::add(VEC::mul(Twice(Zr, two), Zi), Ci);
    Zr = VEC::add(VEC::sub(zr2, zi2), Cr);
    return VEC::add(zr2, zi2);
}

} // namespace
