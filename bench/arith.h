/*
 * ARITH.H -- the ceiling both benchmarks judge one thread against: the
 * best kernel path's arithmetic alone, with no escape test, on the calling
 * thread, in pixel-iterations a second.
 */
#pragma once

#include <chrono>

#include "engine/fast.h"
#include "engine/kernel.h"

namespace {

const KERNELPATH* BestKernel()
{
    for (int i = 0; i < nKernelPaths; i++)
        if (aKernelPaths[i].id == EngineBestPath())
            return &aKernelPaths[i];
    return nullptr;
}

/*
 * The best of `rounds` runs of some 20 ms. The points lie inside the set,
 * where the iterates settle on a fixed point and stay normal numbers. 0 if
 * the best path is the loop itself.
 */
double ArithmeticRate(int rounds)
{
    const KERNELPATH* k = BestKernel();
    if (!k || !k->Steps)
        return 0;
    alignas(64) double cr[64], ci[64], zr[64], zi[64];
    for (int i = 0; i < k->StepLanes; i++) {
        cr[i] = -0.3 + 0.01 * (i % 8);
        ci[i] = 0.1 + 0.01 * (i / 8);
    }
    const long long steps = 200000;
    double best = 1e30;
    for (int r = 0; r < rounds; r++) {
        auto t0 = std::chrono::steady_clock::now();
        k->Steps(cr, ci, steps, zr, zi);
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = t < best ? t : best;
    }
    return (double)k->StepLanes * steps / best;
}

}  // namespace
