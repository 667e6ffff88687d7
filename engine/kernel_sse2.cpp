/*
 * KERNEL_SSE2.CPP -- the row kernels on two doubles a vector, for
 * processors without AVX2. SSE2 has no 64-bit integer compare, so the
 * escape test is the double compare dist2 >= 4.0 itself.
 */
#include <emmintrin.h>

#include "engine/kernel.h"

namespace {

struct VEC {
    typedef __m128d V;
    typedef __m128i I;
    static const int W = 2;
    static V set(double d) { return _mm_set1_pd(d); }
    static V load(const double* p) { return _mm_load_pd(p); }
    static void store(double* p, V a) { _mm_store_pd(p, a); }
    static void istore(int64_t* p, I a) { _mm_store_si128((__m128i*)p, a); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V div(V a, V b) { return _mm_div_pd(a, b); }
    static V sqrt(V a) { return _mm_sqrt_pd(a); }
    /* The lanes of a where m is set, of b elsewhere. */
    static V select(I m, V a, V b)
    {
        return _mm_or_pd(_mm_and_pd(_mm_castsi128_pd(m), a), _mm_andnot_pd(_mm_castsi128_pd(m), b));
    }
    static I zero() { return _mm_setzero_si128(); }
    static I escaped(V d2) { return _mm_castpd_si128(_mm_cmpge_pd(d2, _mm_set1_pd(4.0))); }
    /* Not below four: dist2 >= 4.0, or NaN. */
    static I outside(V d2, V four) { return _mm_castpd_si128(_mm_cmpnlt_pd(d2, four)); }
    /* Both 32-bit halves of each 64-bit lane equal. */
    static I samebits(V a, V b)
    {
        __m128i e = _mm_cmpeq_epi32(_mm_castpd_si128(a), _mm_castpd_si128(b));
        return _mm_and_si128(e, _mm_shuffle_epi32(e, _MM_SHUFFLE(2, 3, 0, 1)));
    }
    static I ior(I a, I b) { return _mm_or_si128(a, b); }
    static I iand(I a, I b) { return _mm_and_si128(a, b); }
    static I isub(I a, I b) { return _mm_sub_epi64(a, b); }
    static int movemask(I m) { return _mm_movemask_pd(_mm_castsi128_pd(m)); }
};

} // namespace

#include "engine/kernel_impl.h"

void SpanSSE2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel)
{
    Span<6, 6>(left, xScale, Ci, nRows, x0, n, iMaxDel, lpDel);
}

void StepsSSE2(const double* cr, const double* ci, long long nSteps, double* zr, double* zi)
{
    static_assert(kStepLanesSSE2 == 6 * VEC::W, "the table's lane count is this kernel's");
    Steps<6>(cr, ci, nSteps, zr, zi);
}
