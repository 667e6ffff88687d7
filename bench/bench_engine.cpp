// The engine's benchmark. For each view it measures the reference loop,
// the fast engine on one core and on every core, all in this one run, and
// prints one table of pixel-iterations per second and their ratios, with
// two ceilings of this machine to judge them against: what the vector unit
// gives when it does nothing but the kernel's arithmetic, and how much of
// one core's kernel work every core together gives.
//
// A pixel-iteration is one update of Z in the reference loop: a pixel that
// stops with Del costs Del - 1 of them, one that reaches the limit L costs
// L - 2. Shortcuts of the fast engine (cycles, mirror rows) are credited
// with the iterations the loop would have spent, so every rate of a view
// is the same work divided by a different time.
//
// The reference loop is timed on evenly spaced rows of the view, as many
// as fit a time budget; its rate is the work of those rows over their time.
// The measurements of a view take turns, round after round, and each keeps
// its best round, so a busy moment of the machine hurts none of them more
// than the others.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A whole render through the row source, bottom-up as the renderer asks.
double TimeSource(const View& v, int workers, std::vector<uint8_t>& frame, int repeats)
{
    double best = 1e30;
    frame.assign((size_t)v.xMax * v.yMax, 0);
    for (int r = 0; r < repeats; r++) {
        auto t0 = Clock::now();
        ROWSOURCE* src = RowSourceBegin(&v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, workers, 0);
        for (int y = 0; y < v.yMax; y++)
            RowSourceGet(src, (int16_t)y, v.limit, &frame[(size_t)y * v.xMax]);
        RowSourceEnd(src);
        double t = Seconds(t0, Clock::now());
        best = t < best ? t : best;
    }
    return best;
}

// The engine alone on one thread, row after row, no source and no pool.
double TimeKernel(const View& v, std::vector<uint8_t>& frame)
{
    frame.assign((size_t)v.xMax * v.yMax, 0);
    auto t0 = Clock::now();
    MandelRowsFast(&v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, 0, (int16_t)v.yMax, frame.data(), v.xMax);
    return Seconds(t0, Clock::now());
}

/*
 * The second ceiling: the same kernel work on `threads` threads at once,
 * each on data and counters of its own, none sharing a cache line with
 * another, against the same on one thread. The threads are started first
 * and wait at a gate, so starting them costs nothing of the measure; each
 * then computes rows of view A with the best path for `seconds`, and the
 * rate of a thread is its rows over the time it took for them. The sum of
 * the rates is what every core gives together; a thread that the machine
 * starves lowers the sum only by what it loses, as it would in a render,
 * where the others take over its rows.
 */
struct alignas(128) Lane {
    double rows = 0, seconds = 0;
    uint16_t del[1016];
};

double ParallelRowRate(int threads, double seconds)
{
    const View& v = kViews[0];
    const double xScale = (v.view.right - v.view.left) / v.xMax, yScale = (v.view.top - v.view.bottom) / v.yMax;
    std::vector<Lane> lanes(threads);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> th;
    Clock::time_point start;
    for (int i = 0; i < threads; i++)
        th.emplace_back([&, i] {
            Lane& l = lanes[i];
            ready.fetch_add(1);
            while (!go.load(std::memory_order_acquire))
                ;
            Clock::time_point t0 = start, t = t0;
            /* Rows from the middle, where the work of neighbours is alike;
             * each thread starts at a row of its own. */
            for (int y = 200 + i * 7; Seconds(t0, t) < seconds; y = y < 500 ? y + 1 : 200) {
                MandelSpanDel(ENGINE_BEST, v.view.left, xScale, y * yScale + v.view.bottom, 0, v.xMax, v.limit, l.del);
                l.rows += 1;
                t = Clock::now();
            }
            l.seconds = Seconds(t0, t);
        });
    while (ready.load() < threads)
        std::this_thread::yield();
    start = Clock::now();
    go.store(true, std::memory_order_release);
    for (auto& t : th)
        t.join();
    double rate = 0;
    for (const Lane& l : lanes)
        rate += l.rows / l.seconds;
    return rate;
}

} // namespace

// Slot for the whole program on the headless host (bench_program.cpp): it
// renders the view through the program `renders` times and returns the
// best time in seconds, -1 when it cannot, or -2 when the picture differs
// from the engine's rows.
extern "C" __attribute__((weak)) double BenchWholeProgramSeconds(const MANDELVIEW* view, int xMax, int yMax,
                                                                 uint16_t limit, int renders)
{
    (void)view, (void)xMax, (void)yMax, (void)limit, (void)renders;
    return -1.0;
}

/*
 * --whole W H LIMIT LEFT TOP RIGHT BOTTOM: only the whole program on the
 * headless host, on a view given as the Options dialog would read it, for
 * comparing the page with; one line, "whole", the best time in seconds of
 * `renders` renders and "exact" or "DIFFERS".
 */
static int WholeOnly(char** a, int renders)
{
    int xMax = std::atoi(a[0]), yMax = std::atoi(a[1]), limit = std::atoi(a[2]);
    MANDELVIEW view = {std::strtod(a[3], nullptr), std::strtod(a[4], nullptr), std::strtod(a[5], nullptr),
                       std::strtod(a[6], nullptr)};
    if (xMax < 1 || yMax < 1 || xMax > 8192 || yMax > 8192 || limit < 3 || limit > 65535) {
        std::fprintf(stderr, "bench_engine: --whole takes a size of 1 to 8192 and a limit of 3 to 65535\n");
        return 2;
    }
    double t = BenchWholeProgramSeconds(&view, xMax, yMax, (uint16_t)limit, renders);
    if (t == -1.0) {
        std::fprintf(stderr, "bench_engine: the program did not render\n");
        return 1;
    }
    std::printf("whole\t%.6f\t%s\n", t < 0 ? 0.0 : t, t < 0 ? "DIFFERS" : "exact");
    return t < 0 ? 1 : 0;
}

int main(int argc, char** argv)
{
    double budget = 2.0; /* seconds of reference loop per view */
    bool programOnly = false; /* --program: only the whole program against the engine */
    const char* only = nullptr; /* --views ACE: only the views of these letters */
    int renders = 5;            /* --renders N: renders of each view through the program */
    char** whole = nullptr;     /* --whole ...: only this view through the program */
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--quick"))
            budget = 0.3;
        else if (!std::strcmp(argv[i], "--program"))
            programOnly = true;
        else if (!std::strcmp(argv[i], "--views") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--renders") && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            renders = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--whole") && i + 7 < argc) {
            whole = argv + i + 1;
            i += 7;
        }
        else {
            std::fprintf(stderr, "usage: bench_engine [--quick] [--program] [--views LETTERS] [--renders N]\n"
                                 "       bench_engine [--renders N] --whole W H LIMIT LEFT TOP RIGHT BOTTOM\n");
            return 2;
        }
    }
    if (whole)
        return WholeOnly(whole, renders);
    auto chosen = [only](const View& v) { return !only || std::strchr(only, v.name[0]); };
    int cores = PoolProcessors();
    bool allExact = true;
    const int nViews = sizeof kViews / sizeof kViews[0];
    double tAllOf[nViews];

    if (!programOnly) {
        std::printf("engine path %s, %d cores (%d pool workers and the renderer's thread)\n\n",
                    EnginePathName(ENGINE_BEST), cores, PoolSize());

        /* The ceilings, each the best of three rounds taken in turns. */
        double arith = 0, one = 0, all = 0;
        for (int r = 0; r < 3; r++) {
            arith = std::max(arith, ArithmeticRate(5));
            one = std::max(one, ParallelRowRate(1, 0.3));
            all = std::max(all, ParallelRowRate(cores, 0.3));
        }
        double ceiling = all / one;
        std::printf("ceiling, one core: the kernel's arithmetic alone (%s, no escape test) %.2f G pixel-iterations/s\n",
                    EnginePathName(ENGINE_BEST), arith / 1e9);
        std::printf("ceiling, all cores: %d threads of independent kernel work give %.1fx one thread (%.2f per core)\n\n",
                    cores, ceiling, ceiling / cores);

        std::printf("rates in pixel-iterations per second (G = 1e9), ratios to the scalar loop (-O2, one core)\n\n");
        std::printf("%-28s %7s %7s %7s %7s %7s %7s %7s %9s %9s\n", "view", "scalar", "one", "all", "one", "all",
                    "one/", "all/", "scalar", "results");
        std::printf("%-28s %7s %7s %7s %7s %7s %7s %7s %9s %9s\n", "", "G/s", "G/s", "G/s", "x", "x", "arith",
                    "ceil*one", "rows", "");
        for (int iv = 0; iv < nViews; iv++) {
            const View& v = kViews[iv];
            if (!chosen(v))
                continue;
            std::vector<double> work(v.yMax);
            double total = 0;
            for (int y = 0; y < v.yMax; y++)
                total += work[y] = IterationsOfRow(v, y);

            /* The reference loop on every k-th row, k as small as the budget
             * allows. */
            std::vector<uint8_t> oneFrame, allFrame, kern, row(v.xMax);
            double tKern = TimeKernel(v, kern);
            /* The loop does some 0.3e9 iterations a second on this kind of machine. */
            double guess = total / 0.25e9;
            int step = 1;
            while (guess / step > budget / 3 && step < v.yMax)
                step++;
            double tScalar = 1e30, tAll = 1e30, sampled = 0;
            bool exact = true;
            int nRows = 0;
            for (int round = 0; round < 3; round++) {
                sampled = 0;
                nRows = 0;
                auto t0 = Clock::now();
                for (int y = step / 2; y < v.yMax; y += step, nRows++) {
                    MandelRow((int16_t)y, &v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, row.data());
                    sampled += work[y];
                    if (std::memcmp(row.data(), &kern[(size_t)y * v.xMax], v.xMax))
                        exact = false;
                }
                double t = Seconds(t0, Clock::now());
                tScalar = t < tScalar ? t : tScalar;
                t = TimeKernel(v, oneFrame);
                tKern = t < tKern ? t : tKern;
                t = TimeSource(v, 0, allFrame, 2);
                tAll = t < tAll ? t : tAll;
                arith = std::max(arith, ArithmeticRate(2));
            }
            exact = exact && kern == oneFrame && oneFrame == allFrame;
            allExact = allExact && exact;
            tAllOf[iv] = tAll;

            double rs = sampled / tScalar, rk = total / tKern, ra = total / tAll;
            char rows[32];
            std::snprintf(rows, sizeof rows, "%d/%d", nRows, v.yMax);
            std::printf("%-28s %7.3f %7.2f %7.2f %7.1f %7.1f %7.2f %7.2f %9s %9s\n", v.name, rs / 1e9, rk / 1e9,
                        ra / 1e9, rk / rs, ra / rs, arith > 0 ? rk / arith : 0.0, ra / (rk * ceiling), rows,
                        exact ? "bit-exact" : "DIFFERS");
        }

        std::printf("one: the engine on the calling thread; all: the row source on every core, rows asked\n"
                    "bottom-up as the renderer does; one/arith: one core against the arithmetic alone (best\n"
                    "of the whole run, %.2f G/s); all/ceil*one: all cores against one core times the all-core\n"
                    "ceiling; scalar rows: rows of the view timed with the loop (evenly spaced)\n",
                    arith / 1e9);

        /* The longest row at the highest limit, 1016 wide, on every worker: the
         * longest a Stop or a menu can wait for the row in progress. */
        {
            double worst = 0;
            int worstRow = 0;
            const View cand[] = {kViews[1], {"default 1016x700 L65535", kDefault, 1016, 700, 65535}};
            View v = cand[0];
            std::vector<uint8_t> probe(1016);
            /* The slowest row for the fast engine, which is not always the one
             * with the most iterations of the loop. */
            for (const View& c : cand)
                for (int y = 0; y < c.yMax; y += 5) {
                    auto t0 = Clock::now();
                    MandelSpanFast(&c.view, (int16_t)c.xMax, (int16_t)c.yMax, c.limit, (int16_t)y, 0, c.xMax,
                                   probe.data());
                    double w = Seconds(t0, Clock::now());
                    if (w > worst) {
                        worst = w;
                        worstRow = y;
                        v = c;
                    }
                }
            std::vector<uint8_t> row(v.xMax), want(v.xMax);
            double best = 1e30;
            for (int r = 0; r < 5; r++) {
                auto t0 = Clock::now();
                ROWSOURCE* src = RowSourceBegin(&v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, 0, 1);
                RowSourceGet(src, (int16_t)worstRow, v.limit, row.data());
                double t = Seconds(t0, Clock::now());
                RowSourceEnd(src);
                best = t < best ? t : best;
            }
            auto t0 = Clock::now();
            MandelRow((int16_t)worstRow, &v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, want.data());
            double tScalar = Seconds(t0, Clock::now());
            bool exact = row == want;
            allExact = allExact && exact;
            std::printf("\nlongest row at L65535, width 1016: %s row %d (%.0f pixel-iterations, %.2f ms on one core)\n",
                        v.name, worstRow, IterationsOfRow(v, worstRow), worst * 1e3);
            std::printf("  all cores %.2f ms (scalar loop %.1f ms, %.1fx), %s\n", best * 1e3, tScalar * 1e3,
                        tScalar / best, exact ? "bit-exact" : "DIFFERS");
        }
    }

    /* The whole program on the headless host against the row source alone,
     * each its best of several renders of the same view. */
    std::printf("\nwhole program (headless) against the engine alone, best of %d renders each:\n", renders);
    for (int iv = 0; iv < nViews; iv++) {
        const View& v = kViews[iv];
        if (!chosen(v))
            continue;
        std::vector<uint8_t> all;
        double alone = TimeSource(v, 0, all, 3);
        double whole = BenchWholeProgramSeconds(&v.view, v.xMax, v.yMax, v.limit, renders);
        double again = TimeSource(v, 0, all, 2);
        alone = std::min(alone, again);
        if (!programOnly)
            alone = std::min(alone, tAllOf[iv]);
        if (whole == -1.0) {
            std::printf("  %-28s not measured (the program is not linked in, or did not render)\n", v.name);
            continue;
        }
        if (whole < 0) {
            std::printf("  %-28s the picture DIFFERS from the engine's rows\n", v.name);
            allExact = false;
            continue;
        }
        std::printf("  %-28s program %8.2f ms, engine %8.2f ms, ratio %.3f, bit-exact\n", v.name, whole * 1e3,
                    alone * 1e3, whole / alone);
    }
    std::printf("\nresults %s\n", allExact ? "bit-exact everywhere" : "DIFFER from the reference loop");
    return allExact ? 0 : 1;
}
