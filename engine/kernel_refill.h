/*
 * KERNEL_REFILL.H -- the refill kernel, for the pixels that outlast their
 * block (kernel_block.h): each lane holds a pixel of its own, and a lane
 * whose pixel stops takes the next one at once. Included by kernel_impl.h,
 * after a traits type VEC is defined.
 */
#pragma once

#include <cassert>
#include <cstdint>

#include "engine/kernel_block.h"

namespace {

const int kStretch = 32;         /* steps between two escape tests */
const int kPart = 8;             /* steps of a part of a stretch */
const int kReplay = kPart + 1;   /* steps of a replay */
const int kRefillCheck = 64;     /* steps between two cycle checks */
const int kRefillSave = 256;     /* steps between two rounds of saves */

/*
 * The replays of the refill kernel, G = NV * W pixels at once: each is
 * stepped n times from an iterate it held no more than n - 1 steps before
 * its stop, and fails[] gets the count of its steps whose dist2 was 4 or
 * more, or NaN. The pixels are not near the circle |C| = 2, so once a test
 * fails every later one fails too (see below): the stop came after
 * n - fails steps that passed. A few vectors go at a time, so that the
 * counts stay in registers.
 */
template <int NV>
void Replay(const double* zr, const double* zi, const double* cr, const double* ci, int n, int64_t* fails)
{
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    const int W = VEC::W, NB = NV % 3 == 0 ? 3 : 2;
    static_assert(NV % NB == 0, "the vectors of a replay go in whole groups");
    const V two = Two(), four = VEC::set(4.0);
    for (int v0 = 0; v0 < NV; v0 += NB) {
        V Zr[NB], Zi[NB];
        I bad[NB];
#pragma GCC unroll 4
        for (int b = 0; b < NB; b++) {
            Zr[b] = VEC::load(zr + (v0 + b) * W);
            Zi[b] = VEC::load(zi + (v0 + b) * W);
            bad[b] = VEC::zero();
        }
        for (int i = 0; i < n; i++) {
#pragma GCC unroll 4
            for (int b = 0; b < NB; b++) {
                V d2 = Step(Zr[b], Zi[b], VEC::load(cr + (v0 + b) * W), VEC::load(ci + (v0 + b) * W), two);
                bad[b] = VEC::isub(bad[b], VEC::outside(d2, four));
            }
        }
#pragma GCC unroll 4
        for (int b = 0; b < NB; b++)
            VEC::istore(fails + (v0 + b) * W, bad[b]);
    }
}

/*
 * The pixels waiting for their replay, G = NV * W at most: each with the
 * iterate it starts from, its point, its result's place and the count of a
 * stop at the first step of the replay.
 */
template <int NV>
struct ReplayQueue {
    static const int G = NV * VEC::W;
    alignas(32) double zr[G], zi[G], cr[G], ci[G];
    alignas(32) int64_t fails[G];
    uint16_t* out[G];
    STEP base[G];
    int n = 0;

    /* Replay: the waiting pixels are stepped again together, each from
     * its iterate, and each result is written; the queue is left empty.
     * The lanes past n replay C = 0, which never stops, and are not
     * read. */
    void replay()
    {
        for (int j = n; j < G; j++)
            zr[j] = zi[j] = cr[j] = ci[j] = 0.0;
        Replay<NV>(zr, zi, cr, ci, kReplay, fails);
        for (int j = 0; j < n; j++)
            *out[j] = (uint16_t)(base[j] + kReplay - fails[j]);
        n = 0;
    }

    /* A pixel that stopped no more than kReplay steps after the iterate
     * (x, y), its Del then base + the steps after that which passed,
     * joins the queue; a full queue is replayed at once. */
    void wait(double x, double y, double c, double d, uint16_t* o, STEP b)
    {
        zr[n] = x;
        zi[n] = y;
        cr[n] = c;
        ci[n] = d;
        out[n] = o;
        base[n] = b;
        if (++n == G)
            replay();
    }
};

/*
 * Refill kernel, for the pixels that run long. Every lane holds a pixel of
 * its own; all lanes step together, and when one escapes, reaches the
 * limit, is found in a cycle or is trapped, its result is written and the
 * lane takes the next seed (or C = 0, which never escapes and never stops,
 * and is never tested for a trap, once the seeds are used up). So no
 * per-lane counter runs in the hot loop: a lane's count is its age at
 * loading plus the steps since.
 *
 * Escapes are looked for once a stretch, not once a step. A stretch runs
 * kStretch steps (fewer up to the next lane's limit) with nothing but the
 * arithmetic; only its last step's dist2 is tested. A lane whose last
 * dist2 is 4 or more, or NaN, stopped somewhere in the stretch: the last
 * of the iterates kept every kPart steps whose test passes (the stop came
 * later), or the one at its start, waits with its point until G such
 * pixels are gathered, and the lane takes the next seed at once. The
 * waiting pixels are then stepped again together (Replay above), each from
 * its iterate, with every step's dist2 tested; the count of the tests that
 * passed gives the very step of the stop, and what was computed past it is
 * thrown away. Overflow inside a stretch gives infinities and NaNs, which
 * the last test flags too.
 *
 * A lane that did not stop has dist2 below 4 at the end of the stretch, and
 * it did not stop earlier either: once a dist2 of 4 or more is tested, every
 * later one is 4 or more (or NaN). Exactly, |Z| >= 2 gives |Z*Z + C| >=
 * |Z|*|Z| - |C| >= 2 for |C| <= 2, and |Z|*(|Z| - 1) > |Z| for |Z| >= |C| >
 * 2; with rounding the same holds whenever |C| is not within some 100
 * units in the last place of 2, as the growth outruns the rounding of a
 * step (a few units in the last place of |Z|^2). Points that near the
 * circle |C| = 2 (kept in rim[] as +infinity, which the last test adds to
 * dist2) are stepped again alone after every stretch, testing every step
 * as the reference loop does, so their escape test never rests on that
 * argument.
 *
 * Cycles (Brent): each lane keeps an earlier iterate of its own pixel, saved
 * at the first round of saves (one every kRefillSave steps) past ages
 * that double. Every kRefillCheck steps, between two stretches (a pixel
 * this long can wait a little for its cycle to be seen), a lane whose
 * present iterate is bitwise equal to the saved one is periodic from then
 * on, since the step is a fixed function of (Zr, Zi, Cr, Ci). Its escape
 * tests have passed for every iterate from the saved one to the present
 * one, which is a whole period, so it would pass them for ever: it stops at
 * the limit. A lane just loaded holds a saved value that no finite double
 * has, so nothing is compared with itself.
 *
 * The lanes are the struct Refill below; its methods are the steps of the
 * loop in its run(). As in the block kernel, the loop's counters live in
 * the object, which only its own inlined methods see, so the compiler
 * keeps them in registers, and the lanes' values live in Memory, which the
 * out-of-line trap tests read; the replays wait in a queue of their own.
 */
template <int NV>
struct Refill {
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    static const int W = VEC::W, G = NV * W;
    static_assert(G <= 32, "the lanes are the bits of one word");
    static constexpr double kRimBand = 0x1p-30; /* |C|^2 this near 4 is near the circle |C| = 2 */

    const unsigned iMaxDel;
    const STEP ageLimit;          /* the steps of a pixel that reaches the limit */
    const Seed* const seeds;
    const int nSeeds;
    int next = 0;                 /* the next seed to load */
    int live = 0;                 /* lanes holding a pixel whose result is not written */
    double nan;

    STEP step = 0;                /* steps taken by every lane together */
    /* The stretch just taken: its first step and its length. */
    STEP first = 0;
    int n = 0;
    /* The next step at which something is due: a cycle check, a lane's
     * limit, a lane's save. nextLimit and nextSave are never later than
     * the earliest limitAt and saveAt of a lane, whatever the ages and the
     * limits of the seeds: a seed whose limit or save comes first brings
     * them forward (seeds of one age, as the block hands on, never do),
     * and a lane that stops may leave them earlier than they need be,
     * which costs a short stretch and a recount. A stretch ends at
     * nextLimit, so no lane passes its limit. */
    STEP nextCheck = kRefillCheck, nextLimit = kNever, nextSave = kNever;
    bool recountDue = false;

    /* The lanes' values, in memory apart from the object: the iterates in
     * two sets, the present one and the one at the start of the stretch,
     * for the replay, which swap after every stretch; hzr, hzi: the
     * iterates kept inside it; the points, the rim marks and the saved
     * iterates. Each lane's first step (its step 0, before the block) and
     * the step of its limit; the step of its next save and the steps from
     * its last one, as doubles (whole numbers far below 2^53), for the
     * vector compares and selects of a round of saves; its result's place. */
    struct Memory {
        alignas(32) double zrA[G], ziA[G], zrB[G], ziB[G], cr[G], ci[G], rim[G], sr[G], si[G];
        alignas(32) double hzr[kStretch / kPart - 1][G], hzi[kStretch / kPart - 1][G];
        STEP start[G], limitAt[G];
        alignas(32) double saveAt[G], interval[G];
        uint16_t* out[G];
    };

    Memory& m;
    ReplayQueue<NV>& queue;
    double *zr, *zi, *szr, *szi;         /* the present iterates, and those at the stretch's start */
    unsigned inCardioid = 0, inDisk = 0; /* lanes inside the main cardioid, and the disk at -1 */

    Refill(Memory& mem, ReplayQueue<NV>& q, unsigned limit, const Seed* s, int ns)
        : iMaxDel(limit), ageLimit((STEP)limit - 2), seeds(s), nSeeds(ns), m(mem), queue(q), zr(mem.zrA),
          zi(mem.ziA), szr(mem.zrB), szi(mem.ziB)
    {
        uint64_t u = ~0ULL;
        __builtin_memcpy(&nan, &u, sizeof nan);
    }

    /* Seed: a lane that holds no pixel, or one whose result is written or
     * waits for its replay, takes the next seed, or C = 0 once the seeds
     * are used up, and counts as live if it took a seed. Its saved iterate
     * is NaN, which no iterate equals. Its limit and its first save bring
     * nextLimit and nextSave forward if they come first. */
    __attribute__((always_inline)) void seed(int lane)
    {
        const unsigned bit = 1u << lane;
        m.sr[lane] = m.si[lane] = nan;
        if (next == nSeeds) {
            zr[lane] = m.cr[lane] = zi[lane] = m.ci[lane] = m.rim[lane] = 0.0;
            m.out[lane] = nullptr;
            inCardioid &= ~bit;
            inDisk &= ~bit;
            m.limitAt[lane] = kNever;
            m.saveAt[lane] = (double)kNever;
            return;
        }
        const Seed& sd = seeds[next++];
        /* The block hands on only pixels below their limit. */
        assert(sd.age < ageLimit);
        zr[lane] = sd.zr;
        zi[lane] = sd.zi;
        m.cr[lane] = sd.cr;
        m.ci[lane] = sd.ci;
        double mod = sd.cr * sd.cr + sd.ci * sd.ci;
        m.rim[lane] = mod > 4.0 - kRimBand && mod < 4.0 + kRimBand ? __builtin_inf() : 0.0;
        m.out[lane] = sd.out;
        inCardioid = sd.basin & kInCardioid ? inCardioid | bit : inCardioid & ~bit;
        inDisk = sd.basin & kInDisk ? inDisk | bit : inDisk & ~bit;
        m.start[lane] = step - sd.age;
        m.limitAt[lane] = m.start[lane] + ageLimit;
        if (m.limitAt[lane] < nextLimit)
            nextLimit = m.limitAt[lane];
        m.saveAt[lane] = (double)(step + kFirstSave);
        m.interval[lane] = (double)kFirstSave;
        if (step + kFirstSave < nextSave)
            nextSave = step + kFirstSave;
        live++;
    }

    /* Refill: a lane whose pixel is done here, its result written or
     * waiting for its replay, takes the next seed. */
    __attribute__((always_inline)) void refill(int lane)
    {
        live--;
        seed(lane);
    }

    /* Retire: the pixel of a lane stops with Del = del, and the lane is
     * refilled. If its limit was the next one, the next is counted again
     * after this step of the loop. */
    __attribute__((always_inline)) void retire(int lane, unsigned del)
    {
        *m.out[lane] = (uint16_t)del;
        recountDue |= m.limitAt[lane] == nextLimit;
        refill(lane);
    }

    /* Whether every lane's limit is still ahead: none before nextLimit,
     * and nextLimit not before the present step. */
    __attribute__((always_inline)) bool limitsAhead() const
    {
        for (int l = 0; l < G; l++)
            if (m.limitAt[l] < nextLimit)
                return false;
        return nextLimit >= step;
    }

    /* nextLimit and nextSave, from every lane. */
    __attribute__((always_inline)) void recount()
    {
        nextLimit = nextSave = kNever;
        for (int l = 0; l < G; l++) {
            if (m.limitAt[l] < nextLimit)
                nextLimit = m.limitAt[l];
            if (m.saveAt[l] < (double)nextSave)
                nextSave = (STEP)m.saveAt[l];
        }
        recountDue = false;
    }

    /* Stretch: every lane takes the steps up to the next multiple of
     * kStretch, or to the next limit if that comes first; the iterates
     * after every kPart of them are kept in hzr, hzi, those at the start
     * go to szr, szi. Returns the lanes flagged by the escape test of the
     * last step (dist2 4 or more, NaN, or a point near |C| = 2). */
    __attribute__((always_inline)) unsigned stretch()
    {
        assert(limitsAhead());
        STEP stop = (step | (kStretch - 1)) + 1;
        stop = nextLimit < stop ? nextLimit : stop;
        n = (int)(stop - step);
        const V two = Two(), four = VEC::set(4.0);

        V Zr[NV], Zi[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            Zr[v] = VEC::load(zr + v * W);
            Zi[v] = VEC::load(zi + v * W);
        }
        /* The iterates after every kPart steps are kept, so that a replay
         * takes kPart steps and one more at most. */
        const int nk = (n - 1) / kPart;
        for (int p = 0; p < nk; p++) {
#ifdef KERNEL_STRETCH_UNROLL
            KERNEL_UNROLL(KERNEL_STRETCH_UNROLL)
#endif
            for (int i = 0; i < kPart; i++) {
#pragma GCC unroll 8
                for (int v = 0; v < NV; v++)
                    Step(Zr[v], Zi[v], VEC::load(m.cr + v * W), VEC::load(m.ci + v * W), two);
            }
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++) {
                VEC::store(m.hzr[p] + v * W, Zr[v]);
                VEC::store(m.hzi[p] + v * W, Zi[v]);
            }
        }
#ifdef KERNEL_STRETCH_UNROLL
        KERNEL_UNROLL(KERNEL_STRETCH_UNROLL)
#endif
        for (int i = nk * kPart + 1; i < n; i++) {
#pragma GCC unroll 8
            for (int v = 0; v < NV; v++)
                Step(Zr[v], Zi[v], VEC::load(m.cr + v * W), VEC::load(m.ci + v * W), two);
        }
        unsigned flagged = 0;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            V d2 = Step(Zr[v], Zi[v], VEC::load(m.cr + v * W), VEC::load(m.ci + v * W), two);
            d2 = VEC::add(d2, VEC::load(m.rim + v * W));
            flagged |= (unsigned)VEC::movemask(VEC::outside(d2, four)) << (v * W);
        }
        double* t = szr;
        szr = zr;
        zr = t;
        t = szi;
        szi = zi;
        zi = t;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            VEC::store(zr + v * W, Zr[v]);
            VEC::store(zi + v * W, Zi[v]);
        }
        first = step;
        step = stop;
        return flagged;
    }

    /* The step of the last stretch, from 0, in which the pixel of a lane
     * near the circle |C| = 2 stopped, or -1: the reference loop's test and
     * update, from the iterate at the start of the stretch. */
    __attribute__((always_inline)) int replayAlone(int lane) const
    {
        double a = szr[lane], b = szi[lane];
        const double c = m.cr[lane], d = m.ci[lane];
        for (int i = 0; i < n; i++) {
            double a2 = a * a, b2 = b * b;
            if (a2 + b2 >= 4.0)
                return i;
            b = (2.0 * a) * b + d;
            a = (a2 - b2) + c;
        }
        return -1;
    }

    /* Test, after a stretch, of the lanes it flagged. A flagged lane
     * stopped in the stretch, unless its point is near the circle |C| = 2:
     * it waits for its replay, and its lane takes the next seed. A lane
     * near the circle is stepped again at once, alone. */
    __attribute__((always_inline)) void test(unsigned flagged)
    {
        const int nk = (n - 1) / kPart;
        for (unsigned bits = flagged; bits; bits &= bits - 1) {
            int l = __builtin_ctz(bits);
            if (m.rim[l] != 0.0) {
                int i = replayAlone(l);
                if (i >= 0)
                    retire(l, (unsigned)(first + i - m.start[l] + 2));
                continue;
            }
            /* It stopped after the last kept iterate whose test passes
             * (the passes come first), and at the next one or before. */
            double x = szr[l], y = szi[l];
            int off = 0;
            bool pass = true;
            for (int p = 0; p < nk; p++) {
                double a = m.hzr[p][l], b = m.hzi[p][l];
                pass = pass && a * a + b * b < 4.0;
                x = pass ? a : x;
                y = pass ? b : y;
                off = pass ? (p + 1) * kPart : off;
            }
            queue.wait(x, y, m.cr[l], m.ci[l], m.out[l], first - m.start[l] + 2 + off);
            refill(l);
        }
    }

    /* The lanes whose limit is this step stop there. */
    __attribute__((always_inline)) void limit()
    {
        for (int l = 0; l < G; l++)
            if (m.limitAt[l] == step)
                retire(l, iMaxDel);
        recountDue = true;
    }

    /* Cycle check, every kRefillCheck steps: a lane whose present iterate
     * is its saved one, bit for bit, stops at the limit. */
    __attribute__((always_inline)) void cycle()
    {
        int found[NV], any = 0;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            I same = VEC::iand(VEC::samebits(VEC::load(zr + v * W), VEC::load(m.sr + v * W)),
                               VEC::samebits(VEC::load(zi + v * W), VEC::load(m.si + v * W)));
            any |= found[v] = VEC::movemask(same);
        }
        if (any)
            for (int v = 0; v < NV; v++)
                for (int bits = found[v]; bits; bits &= bits - 1)
                    retire(v * W + __builtin_ctz(bits), iMaxDel);
    }

    /* Trap, every kRefillSave steps: the lanes inside the main cardioid
     * and the disk at -1 are tested, and the trapped ones stop at the
     * limit. */
    __attribute__((always_inline)) void trap()
    {
        if (!(inCardioid | inDisk))
            return;
        for (unsigned bits = TrappedLanes<NV>(zr, zi, m.cr, m.ci, inCardioid, inDisk); bits; bits &= bits - 1)
            retire(__builtin_ctz(bits), iMaxDel);
    }

    /* Save, every kRefillSave steps once some lane is due: each due lane
     * keeps its present iterate and doubles the steps to its next save.
     * Without branches: which lanes are due is anybody's guess. With many
     * lanes some lane is nearly always due, so the saves wait for every
     * fourth check: a due lane saves a little late, which delays its
     * cycle by as much at most. A lane without a pixel saves at kNever,
     * whose double, 2^63, no STEP can hold: where every lane is one,
     * nextSave is kNever itself. */
    __attribute__((always_inline)) void save()
    {
        if (step < nextSave)
            return;
        const V now = VEC::set((double)step);
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            I due = VEC::outside(now, VEC::load(m.saveAt + v * W));
            V gap = VEC::load(m.interval + v * W);
            V twice = VEC::add(gap, gap);
            VEC::store(m.sr + v * W, VEC::select(due, VEC::load(zr + v * W), VEC::load(m.sr + v * W)));
            VEC::store(m.si + v * W, VEC::select(due, VEC::load(zi + v * W), VEC::load(m.si + v * W)));
            VEC::store(m.interval + v * W, VEC::select(due, twice, gap));
            VEC::store(m.saveAt + v * W, VEC::select(due, VEC::add(now, twice), VEC::load(m.saveAt + v * W)));
        }
        double least = (double)kNever;
        for (int l = 0; l < G; l++)
            least = m.saveAt[l] < least ? m.saveAt[l] : least;
        nextSave = least < (double)kNever ? (STEP)least : kNever;
    }

    /* The loop: stretches, each followed by the tests that are due, until
     * every seed's result is written. */
    __attribute__((always_inline)) void run()
    {
        for (int l = 0; l < G; l++)
            seed(l);
        while (live > 0) {
            unsigned flagged = stretch();
            if (flagged)
                test(flagged);
            if (step == nextLimit)
                limit();
            if (step == nextCheck) {
                nextCheck += kRefillCheck;
                cycle();
                if (step % kRefillSave == 0) {
                    trap();
                    save();
                }
            }
            if (recountDue)
                recount();
        }
        if (queue.n)
            queue.replay();
    }
};

/* The refill kernel over nSeeds seeds, all of one age; out of line, so
 * that the span's loop around the block kernel keeps its registers. */
template <int NV>
__attribute__((noinline)) void SpanRefill(unsigned iMaxDel, const Seed* seeds, int nSeeds)
{
    typename Refill<NV>::Memory m;
    ReplayQueue<NV> queue;
    Refill<NV> r(m, queue, iMaxDel, seeds, nSeeds);
    r.run();
}

} // namespace
