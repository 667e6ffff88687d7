// The engine's rates for setting the WebAssembly build beside the desktop
// one. The same program is built both ways; ./scripts/bench runs the two
// builds one after the other on the same views and prints their ratios.
//
// For each view it measures the reference loop on evenly spaced rows, the
// engine on the calling thread alone (MandelRowsFast over the whole
// picture) and the row source on every thread, bottom-up as the renderer
// asks. Rates are pixel-iterations per second: the work of the reference
// loop (a pixel that stops with Del costs Del - 1 updates of Z, one at the
// limit L costs L - 2) over the time taken, so that shortcuts of the engine
// count as the work they save. Each measurement keeps its best round.
//
// One line a view, tab-separated: the letter, the path, the threads, the
// seconds the reference loop would take for the whole picture, then the
// rates of the loop, of one thread and of all threads, and "exact" or
// "DIFFERS" as the picture compares with the loop's rows. Then two lines of
// what the machine offers at that moment: "arith", the best path's
// arithmetic alone on one thread (the best of the run), and "ceiling", how
// many times one thread's work as many threads do at once, each on work of
// their own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/arith.h"
#include "bench/views.h"
#include "engine/escape.h"
#include "engine/fast.h"
#include "engine/pool.h"
#include "engine/rows.h"

namespace {

typedef std::chrono::steady_clock Clock;

double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}


double TimeOneThread(const View& v, std::vector<uint8_t>& frame)
{
    frame.assign((size_t)v.xMax * v.yMax, 0);
    auto t0 = Clock::now();
    MandelRowsFast(&v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, 0, (int16_t)v.yMax, frame.data(), v.xMax);
    return Since(t0);
}

double TimeAllThreads(const View& v, std::vector<uint8_t>& frame)
{
    frame.assign((size_t)v.xMax * v.yMax, 0);
    auto t0 = Clock::now();
    ROWSOURCE* src = RowSourceBegin(&v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, 0, 0);
    for (int y = 0; y < v.yMax; y++)
        RowSourceGet(src, (int16_t)y, v.limit, &frame[(size_t)y * v.xMax]);
    RowSourceEnd(src);
    return Since(t0);
}

/* The same rows of kernel work on each of n threads, started together
 * once all of them are running; the seconds until the last is done. */
double TimeIndependent(int n)
{
    std::atomic<int> arrived{0};
    std::atomic<bool> go{false};
    std::vector<double> took(n);
    std::vector<std::thread> th;
    for (int i = 0; i < n; i++)
        th.emplace_back([&, i] {
            std::vector<uint16_t> del(1016);
            arrived++;
            while (!go.load())
                ;
            auto t0 = Clock::now();
            for (int r = 0; r < 1000; r++)
                MandelSpanDel(ENGINE_BEST, -2.0, 2.8 / 1016, 0.3, 0, 1016, 256, del.data());
            took[i] = Since(t0);
        });
    while (arrived.load() < n)
        std::this_thread::yield();
    go = true;
    for (auto& t : th)
        t.join();
    double worst = 0;
    for (double t : took)
        worst = t > worst ? t : worst;
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    double budget = 1.0;   /* seconds of the reference loop per view and round */
    int rounds = 3;
    const char* only = nullptr;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--quick")) {
            budget = 0.2;
            rounds = 2;
        } else if (!std::strcmp(argv[i], "--view") && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--view LETTER]\n", argv[0]);
            return 2;
        }
    }
    int threads = PoolSize() + 1;
    bool allExact = true;
    double arith = ArithmeticRate(3);
    for (const View& v : kViews) {
        if (only && (only[0] != v.name[0] || only[1]))
            continue;
        std::vector<double> work(v.yMax);
        double total = 0;
        for (int y = 0; y < v.yMax; y++)
            total += work[y] = IterationsOfRow(v, y);

        /* Rows of the loop every step rows, step found from one timed row. */
        std::vector<uint8_t> row(v.xMax), one, all;
        auto t0 = Clock::now();
        MandelRow((int16_t)(v.yMax / 2), &v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, row.data());
        double perWork = Since(t0) / (work[v.yMax / 2] > 0 ? work[v.yMax / 2] : 1);
        int step = 1;
        while (step < v.yMax && total * perWork / step > budget)
            step++;

        double tLoop = 1e30, tOne = 1e30, tAll = 1e30, sampled = 0;
        bool exact = true;
        for (int r = 0; r < rounds; r++) {
            double t = TimeOneThread(v, one);
            tOne = t < tOne ? t : tOne;
            t = TimeAllThreads(v, all);
            tAll = t < tAll ? t : tAll;
            sampled = 0;
            t0 = Clock::now();
            for (int y = step / 2; y < v.yMax; y += step) {
                MandelRow((int16_t)y, &v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, row.data());
                sampled += work[y];
                exact = exact && !std::memcmp(row.data(), &one[(size_t)y * v.xMax], v.xMax);
            }
            t = Since(t0);
            tLoop = t < tLoop ? t : tLoop;
            arith = std::max(arith, ArithmeticRate(2));
        }
        exact = exact && one == all;
        allExact = allExact && exact;
        double loopRate = sampled / tLoop;
        std::printf("%c\t%s\t%d\t%.2f\t%.4g\t%.4g\t%.4g\t%s\n", v.name[0], EnginePathName(ENGINE_BEST), threads,
                    total / loopRate, loopRate, total / tOne, total / tAll, exact ? "exact" : "DIFFERS");
        std::fflush(stdout);
    }
    std::printf("arith\t%.4g\n", arith);
    if (!only) {
        double t1 = 1e30, tn = 1e30;
        for (int r = 0; r < rounds; r++) {
            double a = TimeIndependent(1), b = TimeIndependent(threads);
            t1 = a < t1 ? a : t1;
            tn = b < tn ? b : tn;
        }
        std::printf("ceiling\t%d\t%.2f\n", threads, threads * t1 / tn);
    }
    return allExact ? 0 : 1;
}
