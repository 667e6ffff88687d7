/*
 * POOL.CPP -- the worker threads and the list of jobs they serve.
 *
 * One lock guards the list and the bookkeeping fields of every job. The
 * pool is never destroyed: its threads sleep on the condition variable when
 * the program ends, and the process takes them with it.
 */
#include "engine/pool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/target.h"

namespace {

/* How long a worker watches for new work before it sleeps. Work often
 * follows soon (the next rows, the next render), and a sleeping thread
 * takes tens of microseconds to wake; but a watching thread takes a
 * processor from everything else. Measured in time, not in rounds of the
 * spin, since a pause lasts 10 cycles on some processors and 140 on
 * others. */
const std::chrono::microseconds kWatch(50);

struct Pool {
    std::mutex lock;
    std::condition_variable work;   /* a job was added or woken          */
    std::condition_variable left;   /* a worker came out of a job        */
    std::vector<PoolJob*> jobs;
    int size = 1;
    std::atomic<unsigned long> news{0};   /* raised whenever a job is woken */
    int sleepers = 0;                     /* workers waiting on work        */

    PoolJob* Pick()
    {
        for (PoolJob* j : jobs)
            if (!j->idle && j->busy < j->maxWorkers)
                return j;
        return nullptr;
    }

    void Worker()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            PoolJob* job = Pick();
            if (!job) {
                unsigned long seen = news.load(std::memory_order_relaxed);
                hold.unlock();
                auto until = std::chrono::steady_clock::now() + kWatch;
                for (int i = 1; news.load(std::memory_order_relaxed) == seen; i++) {
                    TargetRelax();
                    if (i % 64 == 0 && std::chrono::steady_clock::now() > until)
                        break;
                }
                hold.lock();
                if (news.load(std::memory_order_relaxed) == seen) {
                    sleepers++;
                    work.wait(hold);
                    sleepers--;
                    /* Each worker woken for work wakes two more, so that the
                     * thread that brought the work wakes only one: waking a
                     * sleeping thread costs its waker several microseconds
                     * on some machines. */
                    if (sleepers > 0 && Pick()) {
                        hold.unlock();
                        work.notify_one();
                        work.notify_one();
                        hold.lock();
                    }
                }
                continue;
            }
            job->busy++;
            unsigned long seen = job->wakes;
            hold.unlock();
            bool ran = job->RunOne();
            hold.lock();
            job->busy--;
            /* A wake that came while the job said "nothing" still counts. */
            if (!ran && job->wakes == seen)
                job->idle = true;
            if (job->busy == 0)
                left.notify_all();
        }
    }
};

Pool& ThePool()
{
    static Pool* pool = [] {
        Pool* p = new Pool;
        int n = TargetProcessors();
        /* One processor is left to the thread that hands out the work,
         * which computes too while it waits. */
        p->size = n > 1 ? n - 1 : 1;
        for (int i = 0; i < p->size; i++)
            std::thread([p] { p->Worker(); }).detach();
        return p;
    }();
    return *pool;
}

} // namespace

int PoolProcessors(void)
{
    return TargetProcessors();
}

int PoolSize(void)
{
    return ThePool().size;
}

void PoolAdd(PoolJob* job)
{
    Pool& p = ThePool();
    std::lock_guard<std::mutex> hold(p.lock);
    job->busy = 0;
    job->wakes = 0;
    job->idle = true;
    p.jobs.push_back(job);
}

void PoolWake(PoolJob* job)
{
    Pool& p = ThePool();
    bool sleeping = false;
    {
        std::lock_guard<std::mutex> hold(p.lock);
        job->wakes++;
        if (job->idle) {
            job->idle = false;
            p.news.fetch_add(1, std::memory_order_relaxed);
            sleeping = p.sleepers > 0;
        }
    }
    /* The first worker woken wakes the others (Worker). */
    if (sleeping)
        p.work.notify_one();
}

void PoolRemove(PoolJob* job)
{
    Pool& p = ThePool();
    std::unique_lock<std::mutex> hold(p.lock);
    for (size_t i = 0; i < p.jobs.size(); i++)
        if (p.jobs[i] == job) {
            p.jobs.erase(p.jobs.begin() + (long)i);
            break;
        }
    p.left.wait(hold, [job] { return job->busy == 0; });
}
