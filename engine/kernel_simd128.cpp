/*
 * KERNEL_SIMD128.CPP -- the row kernels on two doubles a vector, for
 * WebAssembly's 128-bit SIMD. WebAssembly's arithmetic is IEEE double
 * arithmetic with every operation rounded by itself; it has no fused
 * multiply-add but in relaxed SIMD, which this build leaves off. The escape
 * test is the double compare dist2 >= 4.0, as on SSE2.
 */
#include <wasm_simd128.h>

#include "engine/kernel.h"

namespace {

struct VEC {
    typedef v128_t V;
    typedef v128_t I;
    static const int W = 2;
    static V set(double d) { return wasm_f64x2_splat(d); }
    static V load(const double* p) { return wasm_v128_load(p); }
    static void store(double* p, V a) { wasm_v128_store(p, a); }
    static V add(V a, V b) { return wasm_f64x2_add(a, b); }
    static V sub(V a, V b) { return wasm_f64x2_sub(a, b); }
    static V mul(V a, V b) { return wasm_f64x2_mul(a, b); }
    static V div(V a, V b) { return wasm_f64x2_div(a, b); }
    static V sqrt(V a) { return wasm_f64x2_sqrt(a); }
    /* The lanes of a where m is set, of b elsewhere. */
    static V select(I m, V a, V b) { return wasm_v128_bitselect(a, b, m); }
    static I zero() { return wasm_i64x2_const(0, 0); }
    static I escaped(V d2) { return wasm_f64x2_ge(d2, wasm_f64x2_const(4.0, 4.0)); }
    /* Not below four: dist2 >= 4.0, or NaN. */
    static I outside(V d2, V four) { return wasm_v128_not(wasm_f64x2_lt(d2, four)); }
    static I samebits(V a, V b) { return wasm_i64x2_eq(a, b); }
    static I ior(I a, I b) { return wasm_v128_or(a, b); }
    static I iand(I a, I b) { return wasm_v128_and(a, b); }
    static I isub(I a, I b) { return wasm_i64x2_sub(a, b); }
    static void istore(int64_t* p, I a) { wasm_v128_store(p, a); }
    static int movemask(I m) { return (int)wasm_i64x2_bitmask(m); }
};

} // namespace

/* The engines that run WebAssembly keep few vectors in registers across a
 * loop's turn and store the rest: a loop whose round holds several steps
 * stores them less often. The constant 2.0 is one vector more to keep, or
 * to make again from nothing in four instructions, so 2.0 * Zr is taken as
 * Zr + Zr. */
#define KERNEL_BLOCK_UNROLL 8
#define KERNEL_STRETCH_UNROLL 8
#define KERNEL_TWICE_BY_ADD
#include "engine/kernel_impl.h"

/* Blocks of six vectors, eight steps a round, measured under node against
 * five and sixteen, five and eight, six and sixteen, six and four, seven
 * and eight, eight and eight; refills of four vectors, against three, five
 * and six. */
void SpanSIMD128(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
                 uint16_t* lpDel)
{
    Span<6, 4>(left, xScale, Ci, nRows, x0, n, iMaxDel, lpDel);
}

void StepsSIMD128(const double* cr, const double* ci, long long nSteps, double* zr, double* zi)
{
    static_assert(kStepLanesSIMD128 == 6 * VEC::W, "the table's lane count is this kernel's");
    Steps<6>(cr, ci, nSteps, zr, zi);
}
