/*
 * ROWS.CPP -- the row source: a job of the worker pool that computes the
 * rows of one render into a picture of its own.
 *
 * The workers take the rows from the one asked for last upward. Cheap rows
 * are taken several at a time, so that a unit is worth its locking and the
 * kernel can finish the long pixels of several rows together; a long row
 * at a high limit is cut into segments, so that the row the renderer waits
 * for is spread over the workers. How long the last row took decides.
 * Each row remembers the limit it was computed for and a generation that a
 * reset raises, so work finished after its row was reset is dropped. Work
 * is computed into a buffer of the worker and copied in under the lock.
 *
 * Mirror rows. If row y's Ci is exactly the negative of a lower row's Ci,
 * the two rows are the same pixel for pixel: with Cr equal and Ci negated,
 * every iterate has the same Zr and the negated Zi (IEEE rounding is
 * symmetric in sign, and a zero of either sign squares to +0 and adds to
 * Ci as Ci), so every dist2 and every escape test is the same. Such a row
 * is not computed while its partner is done or being computed with the
 * same limit: the renderer takes it straight from the partner, without the
 * lock. No other row is ever reused.
 */
#include "engine/rows.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/fast.h"
#include "engine/pool.h"
#include "engine/target.h"

namespace {

/* Narrower segments than this waste lanes while they drain. */
const int kMinSegment = 64;

/* Rows are cut into segments above this limit, where one row can take
 * long enough for the renderer to wait on it, unless the row finished last
 * took less than kSplitCost nanoseconds of work. */
const unsigned kSplitAbove = 1024;
const long long kSplitCost = 1000000;

/* Rows are computed up to kGroup at a time, as many as take some
 * kGroupCost ns together: the kernel's lanes stay full longer on the long
 * pixels of several rows than of one (a full-screen picture at a high
 * limit renders twice as fast in groups as in single rows). */
const long long kGroupCost = 2000000;
const int kGroup = 8;
const int kUnitsEach = 4;

/* How long the renderer spins for a row before it sleeps: sleeping and
 * being woken costs more than a row of a small picture. */
const int kSpinRounds = 20000;

/* The picture of the render that ended last, kept for the next one: a
 * picture's memory freshly taken from the system costs a page fault for
 * every 4 KiB the workers first write, which in a small render is a share
 * of its time. */
std::mutex spareLock;
std::vector<uint8_t> spareFrame;

void TakeSpareFrame(std::vector<uint8_t>& frame, size_t size)
{
    {
        std::lock_guard<std::mutex> hold(spareLock);
        frame.swap(spareFrame);
    }
    frame.resize(size);
}

void GiveSpareFrame(std::vector<uint8_t>& frame)
{
    std::lock_guard<std::mutex> hold(spareLock);
    if (frame.capacity() > spareFrame.capacity())
        frame.swap(spareFrame);
}

/* The limit of a row never computed: no limit is equal to it. */
const unsigned kNoLimit = 0x10000;

struct RowState {
    unsigned limit = kNoLimit;
    bool ready = false;
    std::atomic<unsigned> readyFor{0};   /* limit + 1 once ready, else 0 */
    unsigned gen = 0;
    int nSeg = 0, claimed = 0, done = 0;
    long long cost = 0;                  /* ns of work spent on it so far */
};

} // namespace

struct tagROWSOURCE final : PoolJob {
    MANDELVIEW view;
    int xMax = 0, yMax = 0;
    int workers = 1, ahead = 1;

    std::mutex lock;
    std::condition_variable readied;   /* the row asked for is ready */
    uint16_t limit = 0;                /* limit of the latest request */
    int want = 0;                      /* row of the latest request   */
    bool waiting = false, ended = false, started = false;
    int scan = 0;                      /* rows from want up to here are claimed */
    long long lastCost = -1;           /* ns of work of the row finished last, -1 for none */
    std::vector<uint8_t> frame;
    std::unique_ptr<RowState[]> rows;
    std::vector<int> mirror;           /* lower row with negated Ci, or -1 */

    /* Whether each of the last eight requests found its row not ready,
     * the latest in the low bit; the renderer's own. */
    unsigned waits = 0;

    bool RunOne() override { return RunUnit(kGroup, -1); }
    bool RunUnit(int group, int only);
    bool RunSegment(std::unique_lock<std::mutex>& hold, int y);
    int SegmentsFor(uint16_t lim) const;
    void Refresh(int y);
    bool Mirrored(int y);
    void Ready(int y);
    bool ReadyFor(int y, uint16_t lim) const
    {
        return rows[y].readyFor.load(std::memory_order_acquire) == lim + 1u;
    }
};

int tagROWSOURCE::SegmentsFor(uint16_t lim) const
{
    if (lim <= kSplitAbove || workers < 2 || (lastCost >= 0 && lastCost < kSplitCost))
        return 1;
    int n = xMax / kMinSegment;
    return n < 1 ? 1 : n > workers ? workers : n;
}

void tagROWSOURCE::Ready(int y)
{
    rows[y].ready = true;
    rows[y].readyFor.store(rows[y].limit + 1u, std::memory_order_release);
    if (waiting && (y == want || y == mirror[want]))
        readied.notify_all();
}

/* Brings a row in the window up to the present limit. */
void tagROWSOURCE::Refresh(int y)
{
    RowState& r = rows[y];
    if (r.limit != limit) {
        r.limit = limit;
        r.gen++;
        r.ready = false;
        r.readyFor.store(0, std::memory_order_relaxed);
        r.claimed = r.done = 0;
        r.cost = 0;
        r.nSeg = SegmentsFor(limit);
    }
}

/* True if row y needs no work of its own: its mirror row is done, or
 * being computed, with the present limit. */
bool tagROWSOURCE::Mirrored(int y)
{
    int m = mirror[y];
    return m >= 0 && rows[m].limit == limit && (rows[m].ready || rows[m].claimed > 0);
}

/* Claims and computes one unit of at most `group` rows (or a segment of
 * a long row), starting at row `only` unless that is -1; false if there
 * was nothing to claim there. */
bool tagROWSOURCE::RunUnit(int group, int only)
{
    static thread_local std::vector<uint8_t> buf;
    std::unique_lock<std::mutex> hold(lock);
    if (ended)
        return false;
    int end = want + ahead < yMax ? want + ahead : yMax;
    if (scan < want)
        scan = want;
    for (int y = scan; y < end; y++) {
        Refresh(y);
        RowState& r = rows[y];
        if (r.ready || r.claimed == r.nSeg || (r.claimed == 0 && Mirrored(y))) {
            if (y == scan)
                scan++;
            continue;
        }
        if (only >= 0 && y != only)
            return false;
        uint16_t lim = limit;
        if (r.nSeg > 1)
            return RunSegment(hold, y);

        /* Cheap rows go in groups, so a unit is worth its locking; but a
         * small picture is still cut into a few units for every thread, so
         * that none of them is left with a long last unit while the others
         * have finished. */
        int most = 1;
        if (lastCost >= 0) {
            long long k = lastCost > 0 ? kGroupCost / lastCost : kGroup;
            int fair = yMax / (kUnitsEach * (workers + 1));
            k = k < fair ? k : fair;
            most = k < 1 ? 1 : k > group ? group : (int)k;
        }
        unsigned gens[kGroup];
        int g = 0;
        while (g < most && y + g < end) {
            Refresh(y + g);
            RowState& q = rows[y + g];
            if (q.ready || q.claimed || q.nSeg != 1 || Mirrored(y + g))
                break;
            q.claimed = 1;
            gens[g++] = q.gen;
        }
        hold.unlock();

        if (buf.size() < (size_t)g * xMax)
            buf.resize((size_t)g * xMax);
        auto t0 = std::chrono::steady_clock::now();
        MandelRowsFast(&view, (int16_t)xMax, (int16_t)yMax, lim, (int16_t)y, (int16_t)g, buf.data(), xMax);
        long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();

        hold.lock();
        lastCost = ns / g;
        for (int i = 0; i < g; i++) {
            RowState& q = rows[y + i];
            if (!ended && q.gen == gens[i]) {
                std::memcpy(&frame[(size_t)(y + i) * xMax], &buf[(size_t)i * xMax], xMax);
                q.done = 1;
                Ready(y + i);
            }
        }
        return true;
    }
    return false;
}

/* One segment of a long row; called with the lock held, returns with it. */
bool tagROWSOURCE::RunSegment(std::unique_lock<std::mutex>& hold, int y)
{
    static thread_local std::vector<uint8_t> buf;
    RowState& r = rows[y];
    int k = r.claimed++;
    unsigned gen = r.gen;
    uint16_t lim = limit;
    int x0 = (int)((long)xMax * k / r.nSeg), x1 = (int)((long)xMax * (k + 1) / r.nSeg);
    hold.unlock();

    if (buf.size() < (size_t)xMax)
        buf.resize(xMax);
    auto t0 = std::chrono::steady_clock::now();
    MandelSpanFast(&view, (int16_t)xMax, (int16_t)yMax, lim, (int16_t)y, x0, x1 - x0, buf.data());
    long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();

    hold.lock();
    if (!ended && r.gen == gen) {
        std::memcpy(&frame[(size_t)y * xMax + x0], buf.data(), x1 - x0);
        r.cost += ns;
        if (++r.done == r.nSeg) {
            lastCost = r.cost;
            Ready(y);
        }
    }
    return true;
}

ROWSOURCE* RowSourceBegin(const MANDELVIEW* view, int16_t xMax, int16_t yMax, uint16_t iMaxDel, int nWorkers,
                          int nAhead)
{
    if (xMax < 1 || yMax < 1)
        return nullptr;
    ROWSOURCE* src = new (std::nothrow) ROWSOURCE;
    if (!src)
        return nullptr;
    try {
        TakeSpareFrame(src->frame, (size_t)xMax * yMax);
        src->rows.reset(new RowState[yMax]);
        src->mirror.assign(yMax, -1);
    } catch (const std::bad_alloc&) {
        delete src;
        return nullptr;
    }
    src->view = *view;
    src->xMax = xMax;
    src->yMax = yMax;
    int size = PoolSize();
    src->workers = nWorkers > 0 && nWorkers < size ? nWorkers : size;
    src->maxWorkers = src->workers;
    src->ahead = nAhead > 0 ? nAhead : yMax;
    src->limit = iMaxDel;

    /* The partner of row y has Ci(m) == -Ci(y); it lies near the row whose
     * Ci is nearest to -Ci(y). */
    double yScale = (view->top - view->bottom) / yMax;
    for (int y = 0; y < yMax; y++) {
        double ci = y * yScale + view->bottom;
        if (!std::isfinite(ci))
            continue;
        double guess = (-ci - view->bottom) / yScale;
        if (!(guess > -2.0 && guess < y + 2.0))
            continue;
        int g = (int)(guess + 0.5);
        for (int m = g - 1; m <= g + 1; m++)
            if (m >= 0 && m < y && m * yScale + view->bottom == -ci) {
                src->mirror[y] = m;
                break;
            }
    }
    PoolAdd(src);
    return src;
}

void RowSourceGet(ROWSOURCE* src, int16_t y, uint16_t iMaxDel, uint8_t* lpRow)
{
    if (y < 0 || y >= src->yMax)
        return;
    RowState& r = src->rows[y];
    std::unique_lock<std::mutex> hold(src->lock, std::defer_lock);
    /* Wake the workers only if there is new work: a new limit, or rows that
     * the window of rows ahead did not hold before. A request that brings
     * none changes nothing the workers go by, and takes no lock: the
     * renderer asks for every row, while the workers take the lock for
     * every unit. (The fields of the latest request are written by this
     * thread alone, under the lock, so it reads them without.) */
    auto end = [src](int from) { return from + src->ahead < src->yMax ? from + src->ahead : src->yMax; };
    bool wake = !src->started || iMaxDel != src->limit || y < src->want || end(y) > end(src->want);
    if (wake) {
        hold.lock();
        if (iMaxDel != src->limit || y < src->want)
            src->scan = y;
        src->started = true;
        src->limit = iMaxDel;
        src->want = y;
        hold.unlock();
        PoolWake(src);
    }

    /* While the row is not ready the renderer's thread computes it, if no
     * worker has taken it yet. If it has found most rows of late not ready,
     * being quicker than the workers, it computes other rows too, as they
     * do; a renderer that has more to do with each row than the workers
     * leaves the rows to them, since every row it computed would hold up
     * the ones it could have shown meanwhile. When there is nothing left to
     * take it spins a little, since the row is most often nearly done, and
     * then sleeps. */
    int m = src->mirror[y];
    auto ready = [&] { return src->ReadyFor(y, iMaxDel) || (m >= 0 && src->ReadyFor(m, iMaxDel)); };
    src->waits = (src->waits << 1 | !ready()) & 0xFF;
    bool quick = __builtin_popcount(src->waits) >= 6;
    while (!ready() && src->RunUnit(quick ? kGroup : 1, quick ? -1 : y))
        ;
    for (int i = 0; i < kSpinRounds && !ready(); i++)
        TargetRelax();
    if (!ready()) {
        hold.lock();
        src->want = y;
        src->waiting = true;
        src->readied.wait(hold, [&] {
            return (r.ready && r.limit == iMaxDel) || (m >= 0 && src->rows[m].ready && src->rows[m].limit == iMaxDel);
        });
        src->waiting = false;
        hold.unlock();
    }
    /* A row ready with the present limit is written no more: only a new
     * limit, which comes from this thread, makes it computed again. A
     * mirror row comes from its partner, whichever of the two is ready. */
    int from = src->ReadyFor(y, iMaxDel) ? y : m;
    std::memcpy(lpRow, &src->frame[(size_t)from * src->xMax], src->xMax);

    /* The next row, if it is ready, was most often written on another
     * processor: it is fetched while the caller stores and shows this one. */
    int next = y + 1 < src->yMax ? y + 1 : y;
    int after = src->ReadyFor(next, iMaxDel) ? next : src->mirror[next];
    if (after >= 0 && src->ReadyFor(after, iMaxDel))
        TargetPrefetch(&src->frame[(size_t)after * src->xMax], src->xMax);
}

void RowSourceEnd(ROWSOURCE* src)
{
    if (!src)
        return;
    {
        std::lock_guard<std::mutex> hold(src->lock);
        src->ended = true;
    }
    PoolRemove(src);
    GiveSpareFrame(src->frame);
    delete src;
}
