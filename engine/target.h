/*
 * TARGET.H -- what the engine needs to know about the machine it runs on:
 * which vector kernels exist for it, whether this processor can run each,
 * how many processors the process may use, how a thread waits politely in
 * a spin, and how a vector value is hidden from the optimiser. Everything
 * that names a particular processor or operating system lives here; the
 * rest of the engine is plain C++. The kernels include it too, so it holds
 * only macros and static functions, and no C++ library header.
 */
#pragma once

#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

/* TARGET_X86 is 1 where the SSE2 and AVX2 kernels are built. */
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#define TARGET_X86 1
#else
#define TARGET_X86 0
#endif

/* TARGET_SIMD128 is 1 where the WebAssembly SIMD128 kernel is built: a
 * WebAssembly build with SIMD128, which every engine that runs the module
 * then has, or it would refuse to load it. */
#if defined(__wasm_simd128__)
#define TARGET_SIMD128 1
#else
#define TARGET_SIMD128 0
#endif

/* Keeps the compiler from seeing the value of a vector constant, so it
 * cannot trade the multiplication it appears in for other operations. */
#if TARGET_X86
#define TARGET_OPAQUE(v) __asm__("" : "+x"(v))
#elif defined(__wasm__)
#define TARGET_OPAQUE(v) __asm__("" : "+r"(v))
#else
#define TARGET_OPAQUE(v) ((void)0)
#endif

/* Makes the compiler compute a vector value that nothing reads: the
 * arithmetic-only loop of the benchmark's ceiling keeps every operation of
 * a step this way. On x86 an asm that takes the value keeps it in a
 * register. In WebAssembly such an asm emits nothing, and the engine that
 * compiles the module drops the unread value with the operation that made
 * it, so there the value goes to a location of its own by a volatile
 * store, which no compiler drops: no arithmetic, and no register held. */
#if TARGET_X86
#define TARGET_KEEP(v) __asm__ volatile("" : : "x"(v))
#elif defined(__wasm__)
#define TARGET_KEEP(v)                                                                                               \
    do {                                                                                                             \
        static __typeof__(v) targetKept;                                                                             \
        *(volatile __typeof__(v)*)&targetKept = (v);                                                                 \
    } while (0)
#else
#define TARGET_KEEP(v) ((void)(v))
#endif

/* For the availability column of the kernel table: paths that need
 * nothing beyond what the build was compiled for. */
static inline int TargetAlways(void)
{
    return 1;
}

#if TARGET_X86
/* AVX2 is asked of the processor at run time. SSE2 is part of x86-64, and
 * a build for 32-bit x86 requires it (engine/CMakeLists.txt). */
static inline int TargetHasAVX2(void)
{
    return __builtin_cpu_supports("avx2") ? 1 : 0;
}
#endif

/* One round of a spin wait: tells the processor that the thread only
 * watches memory, which spares the core's other thread and power. */
static inline void TargetRelax(void)
{
#if TARGET_X86
    __builtin_ia32_pause();
#endif
}

/* Asks for the n bytes at p to be brought near the processor ahead of
 * their use; changes nothing else. */
static inline void TargetPrefetch(const void* p, int n)
{
    for (int i = 0; i < n; i += 64)
        __builtin_prefetch((const char*)p + i);
}

/* The processors this process may run on, not all there are; at least 1. */
static inline int TargetProcessors(void)
{
    int n = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        n = CPU_COUNT(&set);
#endif
    if (n < 1)
        n = (int)sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? n : 1;
}
