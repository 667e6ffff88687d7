// The engine's benchmark. For each view it measures the reference loop,
// the fast engine on one worker and on every worker, all in this one run,
// and prints one table of pixel-iterations per second and their ratios.
//
// A pixel-iteration is one update of Z in the reference loop: a pixel that
// stops with Del costs Del - 1 of them, one that reaches the limit L costs
// L - 2. Shortcuts of the fast engine (cycles, mirror rows) are credited
// with the iterations the loop would have spent, so every rate of a view
// is the same work divided by a different time.
//
// The reference loop is timed on evenly spaced rows of the view, as many
// as fit a time budget; its rate is the work of those rows over their time.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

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

struct View {
    const char* name;
    MANDELVIEW view;
    int xMax, yMax;
    uint16_t limit;
};

const MANDELVIEW kDefault = {-2.0, 1.3, 0.8, -1.3};
const View kViews[] = {
    {"A default 1016x700 L256", kDefault, 1016, 700, 256},
    {"B seahorse 1016x700 L65535", {-0.7453, 0.1147, -0.7433, 0.1127}, 1016, 700, 65535},
    {"C default 392x316 L256", kDefault, 392, 316, 256},
    {"D default 392x316 L65535", kDefault, 392, 316, 65535},
};

double IterationsOfRow(const View& v, int y)
{
    std::vector<uint16_t> del(v.xMax);
    double xScale = (v.view.right - v.view.left) / v.xMax;
    double yScale = (v.view.top - v.view.bottom) / v.yMax;
    MandelSpanDel(ENGINE_BEST, v.view.left, xScale, y * yScale + v.view.bottom, 0, v.xMax, v.limit, del.data());
    double n = 0;
    for (uint16_t d : del)
        n += v.limit <= 2 ? 0 : d == v.limit ? v.limit - 2 : d - 1;
    return n;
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
    double best = 1e30;
    for (int r = 0; r < 3; r++) {
        auto t0 = Clock::now();
        MandelRowsFast(&v.view, (int16_t)v.xMax, (int16_t)v.yMax, v.limit, 0, (int16_t)v.yMax, frame.data(),
                       v.xMax);
        double t = Seconds(t0, Clock::now());
        best = t < best ? t : best;
    }
    return best;
}

} // namespace

// Slot for the whole program on the headless host (bench_program.cpp): it
// renders the view through the program and returns the seconds taken, -1
// when it cannot, or -2 when the picture differs from the engine's rows.
extern "C" __attribute__((weak)) double BenchWholeProgramSeconds(const MANDELVIEW* view, int xMax, int yMax,
                                                                 uint16_t limit)
{
    (void)view, (void)xMax, (void)yMax, (void)limit;
    return -1.0;
}

int main(int argc, char** argv)
{
    double budget = 2.0; /* seconds of reference loop per view */
    bool programOnly = false; /* --program: only the whole program against the engine */
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--quick"))
            budget = 0.3;
        if (!std::strcmp(argv[i], "--program"))
            programOnly = true;
    }
    int cores = PoolProcessors();
    bool allExact = true;

    if (!programOnly) {
        std::printf("engine path %s, %d cores (%d pool workers and the renderer's thread)\n", EnginePathName(ENGINE_BEST),
                    cores, PoolSize());
        std::printf("rates in pixel-iterations per second (G = 1e9), ratios to the scalar loop (-O2, one core)\n\n");
        std::printf("%-28s %8s %8s %8s %8s %8s %8s %9s %8s %9s\n", "view", "scalar", "one core", "all", "one core",
                    "all", "src 1w", "all/", "scalar", "results");
        std::printf("%-28s %8s %8s %8s %8s %8s %8s %9s %8s %9s\n", "", "G/s", "G/s", "G/s", "x", "x", "x",
                    "cores*one", "rows", "");
        for (const View& v : kViews) {
            std::vector<double> work(v.yMax);
            double total = 0;
            for (int y = 0; y < v.yMax; y++)
                total += work[y] = IterationsOfRow(v, y);

            /* The reference loop on every k-th row, k as small as the budget
             * allows. The measurements take turns, three rounds, and each keeps
             * its best round, so a busy moment of the machine hurts none of
             * them more than the others. */
            std::vector<uint8_t> one, all, kern, row(v.xMax);
            double tKern = TimeKernel(v, kern);
            /* The loop does some 0.3e9 iterations a second on this kind of machine. */
            double guess = total / 0.25e9;
            int step = 1;
            while (guess / step > budget / 3 && step < v.yMax)
                step++;
            double tScalar = 1e30, tOne = 1e30, tAll = 1e30, sampled = 0;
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
                t = TimeKernel(v, kern);
                tKern = t < tKern ? t : tKern;
                t = TimeSource(v, 1, one, 1);
                tOne = t < tOne ? t : tOne;
                t = TimeSource(v, 0, all, 2);
                tAll = t < tAll ? t : tAll;
            }
            exact = exact && kern == one && one == all;
            allExact = allExact && exact;

            double rs = sampled / tScalar, rk = total / tKern, r1 = total / tOne, ra = total / tAll;
            char rows[32];
            std::snprintf(rows, sizeof rows, "%d/%d", nRows, v.yMax);
            std::printf("%-28s %8.3f %8.2f %8.2f %8.1f %8.1f %8.1f %9.2f %8s %9s\n", v.name, rs / 1e9, rk / 1e9, ra / 1e9,
                        rk / rs, ra / rs, r1 / rs, ra / rk / cores, rows, exact ? "bit-exact" : "DIFFERS");
        }

        std::printf("one core: the engine on the calling thread; all: the row source on every core, rows asked\n"
                    "bottom-up as the renderer does; src 1w: the row source with one pool worker besides the\n"
                    "caller's thread; scalar rows: rows of the view timed with the loop (evenly spaced)\n");

        /* The longest row at the highest limit, 1016 wide, on every worker: the
         * longest a Stop or a menu can wait for the row in progress. */
        {
            View v = kViews[1];
            double worst = 0;
            int worstRow = 0;
            const View cand[] = {kViews[1], {"default 1016x700 L65535", kDefault, 1016, 700, 65535}};
            View pick = cand[0];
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
                        pick = c;
                    }
                }
            v = pick;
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

        {
            /* What this machine gives: the same independent kernel work on one
             * thread and on every core at once, without the pool. */
            auto run = [](int threads) {
                std::vector<std::thread> th;
                auto t0 = Clock::now();
                for (int i = 0; i < threads; i++)
                    th.emplace_back([] {
                        std::vector<uint16_t> del(1016);
                        for (int r = 0; r < 200; r++)
                            MandelSpanDel(ENGINE_BEST, -2.0, 2.8 / 1016, 0.3, 0, 1016, 256, del.data());
                    });
                for (auto& t : th)
                    t.join();
                return Seconds(t0, Clock::now());
            };
            double t1 = 1e30, tn = 1e30;
            for (int r = 0; r < 3; r++) {
                double a = run(1), b = run(cores);
                t1 = a < t1 ? a : t1;
                tn = b < tn ? b : tn;
            }
            std::printf("\nmachine ceiling: %d threads of independent kernel work give %.1fx one thread (%.2f per core)\n",
                        cores, cores * t1 / tn, t1 / tn);
        }
    }

    /* The whole program on the headless host against the row source alone,
     * each its best of several renders of the same view. */
    std::printf("\nwhole program (headless) against the engine alone, best of 5 renders each:\n");
    for (const View& v : kViews) {
        std::vector<uint8_t> all;
        double alone = TimeSource(v, 0, all, 3);
        double whole = BenchWholeProgramSeconds(&v.view, v.xMax, v.yMax, v.limit);
        double again = TimeSource(v, 0, all, 2);
        alone = again < alone ? again : alone;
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
