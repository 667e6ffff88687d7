/*
 * KERNEL_AVX2.CPP -- the row kernels on four doubles a vector. Compiled
 * with -mavx2 only: no FMA instructions may appear in this object.
 */
#include <immintrin.h>

#include "engine/kernel.h"

namespace {

struct VEC {
    typedef __m256d V;
    typedef __m256i I;
    static const int W = 4;
    static V set(double d) { return _mm256_set1_pd(d); }
    static V load(const double* p) { return _mm256_load_pd(p); }
    static void store(double* p, V a) { _mm256_store_pd(p, a); }
    static void istore(int64_t* p, I a) { _mm256_store_si256((__m256i*)p, a); }
    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V div(V a, V b) { return _mm256_div_pd(a, b); }
    static V sqrt(V a) { return _mm256_sqrt_pd(a); }
    /* The lanes of a where m is set, of b elsewhere. */
    static V select(I m, V a, V b) { return _mm256_blendv_pd(b, a, _mm256_castsi256_pd(m)); }
    static I zero() { return _mm256_setzero_si256(); }
    /* dist2 >= 4.0, as an integer compare of the bit patterns. */
    static I escaped(V d2) { return _mm256_cmpgt_epi64(_mm256_castpd_si256(d2), _mm256_set1_epi64x(0x400FFFFFFFFFFFFFLL)); }
    /* Not below four: dist2 >= 4.0, or NaN. */
    static I outside(V d2, V four) { return _mm256_castpd_si256(_mm256_cmp_pd(d2, four, _CMP_NLT_UQ)); }
    static I samebits(V a, V b) { return _mm256_cmpeq_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)); }
    static I ior(I a, I b) { return _mm256_or_si256(a, b); }
    static I iand(I a, I b) { return _mm256_and_si256(a, b); }
    static I isub(I a, I b) { return _mm256_sub_epi64(a, b); }
    static int movemask(I m) { return _mm256_movemask_pd(_mm256_castsi256_pd(m)); }
};

} // namespace

#include "engine/kernel_impl.h"

void SpanAVX2(double left, double xScale, const double* Ci, int nRows, int x0, int n, unsigned iMaxDel,
              uint16_t* lpDel)
{
    Span<6, 6>(left, xScale, Ci, nRows, x0, n, iMaxDel, lpDel);
}

void StepsAVX2(const double* cr, const double* ci, long long nSteps, double* zr, double* zi)
{
    static_assert(kStepLanesAVX2 == 6 * VEC::W, "the table's lane count is this kernel's");
    Steps<6>(cr, ci, nSteps, zr, zi);
}
