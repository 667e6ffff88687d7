/*
 * KERNEL_BLOCK.H -- the block kernel: every pixel of a span starts here,
 * NV vectors at a time, and those that run long are handed on to the
 * refill kernel (kernel_refill.h) as seeds. Included by kernel_impl.h,
 * after a traits type VEC is defined.
 */
#pragma once

#include <cstdint>

#include "engine/kernel_trap.h"

namespace {

/* Where the block found a pixel's point: the bits of Seed::basin. */
const unsigned kInCardioid = 1, kInDisk = 2;

/* A pixel handed from the block kernel to the refill kernel: where its
 * result goes, its point, its present iterate, the steps it survived and
 * where the block found its point (kInCardioid, kInDisk, for the trap). */
struct Seed {
    uint16_t* out;
    double cr, ci, zr, zi;
    STEP age;
    unsigned basin;
};

const int kCheck = 16;           /* steps between two cycle checks       */
const STEP kFirstSave = 16;      /* steps from loading to the first save  */

/*
 * Block kernel. The pixels are taken NV vectors at a time and all lanes
 * start together. Each step gives one escape mask a vector; their bits,
 * gathered into one word, are matched in scalar code against the lanes
 * still running, so a lane that has stopped may compute anything after it
 * and no counter runs in the vectors. The block ends when no lane runs, at
 * the limit, or after cap steps; a lane still running at the cap (below the
 * limit) goes on the seed list for the refill kernel. Lanes past the end of
 * the span start as stopped.
 *
 * Cycles are found as in the refill kernel; here all lanes have the same
 * age, so the iterates are saved together, at ages 16, 32, 64 ... At each
 * save the lanes inside the main cardioid or the disk at -1 are tested for
 * a trap.
 *
 * The steps of a block are the methods below. The iterates and the lanes
 * still running live in the object, which nothing but its own inlined
 * methods sees, so the compiler can keep them in registers through the
 * steps; what the out-of-line tests read lives in Memory, apart from it
 * (a pointer into the object handed to them would make it live in
 * memory, and every step would load and store it).
 */
template <int NV>
struct Block {
    typedef typename VEC::V V;
    typedef typename VEC::I I;
    static const int W = VEC::W, G = NV * W;
    static_assert(G <= 32, "a block's lanes are the bits of one word");

    /* The lanes' points, their iterates at the end and at the last save:
     * what the out-of-line tests and the hand-on read. */
    struct Memory {
        alignas(32) double cr[G], ci[G], zr[G], zi[G], sr[G], si[G];
    };

    Memory& m;
    const double left, xScale;
    const unsigned iMaxDel;
    const STEP toLimit, steps;   /* steps to the limit; steps a block takes, the cap if that is less */
    const V vCi, two;
    uint16_t* lpDel;             /* the results of the present block's lanes */
    unsigned running;            /* lanes still running, bit i for lane i */
    unsigned inCardioid, inDisk; /* lanes found in either basin, from the first save on */
    V Zr[NV], Zi[NV];            /* the lanes' iterates */

    Block(Memory& mem, double left_, double xScale_, double Ci, unsigned limit, STEP cap)
        : m(mem), left(left_), xScale(xScale_), iMaxDel(limit), toLimit((STEP)limit - 2),
          steps(toLimit < cap ? toLimit : cap), vCi(VEC::set(Ci)), two(Two())
    {
        for (int i = 0; i < G; i++)
            m.ci[i] = Ci;
    }

    /* Seed: the k lanes of pixels x .. x+k-1 start at Z = C, their results
     * to out[0 .. k-1]. Leaves those lanes running and the rest stopped;
     * no basin is known yet. */
    void seed(int x, int k, uint16_t* out)
    {
        /* Lanes past the end compute points past it, which stay unused. */
        for (int i = 0; i < G; i++)
            m.cr[i] = (double)(x + i) * xScale + left;
        lpDel = out;
        running = k == 32 ? ~0u : (1u << k) - 1;
        inCardioid = inDisk = 0;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            Zr[v] = VEC::load(m.cr + v * W);
            Zi[v] = vCi;
        }
    }

    /* Retire: the lanes of bits that still run stop with Del = del. Returns
     * whether any lane runs on. */
    bool retire(unsigned bits, unsigned del)
    {
        unsigned now = bits & running;
        if (now) {
            for (unsigned b = now; b; b &= b - 1)
                lpDel[__builtin_ctz(b)] = (uint16_t)del;
            running &= ~now;
        }
        return running != 0;
    }

    /* Step s of every lane (s steps taken before it), with its escape
     * test: a lane whose dist2 reaches 4 stops with Del = s + 2. */
    bool step(STEP s)
    {
        unsigned esc = 0;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            V d2 = Step(Zr[v], Zi[v], VEC::load(m.cr + v * W), vCi, two);
            esc |= (unsigned)VEC::movemask(VEC::escaped(d2)) << (v * W);
        }
        unsigned now = esc & running;
        if (!now)
            return true;
        for (unsigned bits = now; bits; bits &= bits - 1)
            lpDel[__builtin_ctz(bits)] = (uint16_t)(s + 2);
        running &= ~now;
        return running != 0;
    }

    /* Test, at an age past the first save: a lane whose iterate is the one
     * saved, bit for bit, is in a cycle and stops at the limit. */
    bool test()
    {
        unsigned same = 0;
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            I eq = VEC::iand(VEC::samebits(Zr[v], VEC::load(m.sr + v * W)),
                             VEC::samebits(Zi[v], VEC::load(m.si + v * W)));
            same |= (unsigned)VEC::movemask(eq) << (v * W);
        }
        return retire(same, iMaxDel);
    }

    /* Save: the iterates go to sr, si, for the later tests and the trap. */
    void save()
    {
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            VEC::store(m.sr + v * W, Zr[v]);
            VEC::store(m.si + v * W, Zi[v]);
        }
    }

    /* Trap, just after a save at age `age`: the lanes inside the main
     * cardioid and the disk at -1 (found at the first save) are tested,
     * from the iterates saved, and the trapped ones stop at the limit. */
    bool trap(STEP age)
    {
        if (age == kFirstSave) {
            uint64_t basins = BasinLanes<NV>(m.cr, m.ci);
            inCardioid = (unsigned)basins;
            inDisk = (unsigned)(basins >> 32);
        }
        if (!(running & (inCardioid | inDisk)))
            return true;
        return retire(TrappedLanes<NV>(m.sr, m.si, m.cr, m.ci, running & inCardioid, running & inDisk), iMaxDel);
    }

    /* The steps of the block, from the seed to the last lane's stop or the
     * block's last step. Leaves running the lanes that took every step. */
    void stretch()
    {
#ifdef KERNEL_BLOCK_UNROLL
        KERNEL_UNROLL(KERNEL_BLOCK_UNROLL)
#endif
        for (STEP s = 0; s < steps; s++) {
            if (!step(s))
                return;
            STEP age = s + 1;
            if ((age & (kCheck - 1)) == 0) {
                /* Every lane has passed the tests of age steps; nothing is
                 * saved before the first check. */
                if (age > kFirstSave && !test())
                    return;
                if ((age & s) == 0) {
                    save();
                    if (!trap(age))
                        return;
                }
            }
        }
    }

    /* Hand-on, after the block's steps: the lanes still running stop at
     * the limit if they took every step to it, and go on the seed list
     * otherwise, at the age of the block's steps. */
    void handOn(Seed* seeds, int* nSeeds)
    {
        if (!running)
            return;
        if (steps == toLimit) {
            retire(running, iMaxDel);
            return;
        }
#pragma GCC unroll 8
        for (int v = 0; v < NV; v++) {
            VEC::store(m.zr + v * W, Zr[v]);
            VEC::store(m.zi + v * W, Zi[v]);
        }
        for (unsigned bits = running; bits; bits &= bits - 1) {
            int i = __builtin_ctz(bits);
            Seed& sd = seeds[(*nSeeds)++];
            sd.out = lpDel + i;
            sd.cr = m.cr[i];
            sd.ci = m.ci[i];
            sd.zr = m.zr[i];
            sd.zi = m.zi[i];
            sd.age = steps;
            sd.basin = (inCardioid >> i & 1 ? kInCardioid : 0) | (inDisk >> i & 1 ? kInDisk : 0);
        }
    }
};

/* The block kernel over the n pixels x0 .. x0+n-1 of the row whose points
 * have imaginary part Ci, their results into lpDel[0 .. n-1]; the pixels
 * that outlast cap steps are added to seeds[*nSeeds ...], all of age cap. */
template <int NV>
void SpanBlock(double left, double xScale, double Ci, int x0, int n, unsigned iMaxDel, STEP cap, uint16_t* lpDel,
               Seed* seeds, int* nSeeds)
{
    const int G = Block<NV>::G;
    typename Block<NV>::Memory m;
    Block<NV> b(m, left, xScale, Ci, iMaxDel, cap);
    for (int base = 0; base < n; base += G) {
        b.seed(x0 + base, n - base < G ? n - base : G, lpDel + base);
        b.stretch();
        b.handOn(seeds, nSeeds);
    }
}

} // namespace
