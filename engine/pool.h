/*
 * POOL.H -- the engine's worker threads: started once, on first use, one
 * per processor but one (the renderer's thread computes too), and kept until the program ends, since starting threads
 * would cost more than a small picture.
 *
 * Work comes from jobs. A job hands out units of work through RunOne;
 * the workers call it until it says there is nothing to do, and then sleep
 * until the job is woken again. At most maxWorkers workers are inside one
 * job at a time.
 */
#pragma once

struct PoolJob {
    /* Claims and runs one unit of work; false if there was none. */
    virtual bool RunOne() = 0;
    int maxWorkers = 1;

    /* Kept by the pool under its lock. */
    int busy = 0;
    unsigned long wakes = 0;
    bool idle = true;

protected:
    ~PoolJob() = default;
};

/* The number of processors this process may run on (at least 1). */
int PoolProcessors(void);

/* The number of workers (at least 1). Starts them on the first call. */
int PoolSize(void);

/* Makes the job known to the workers; they start on it when it is woken. */
void PoolAdd(PoolJob* job);

/* Tells the workers that the job may have new work. */
void PoolWake(PoolJob* job);

/* Takes the job away and returns once no worker is inside it any more. */
void PoolRemove(PoolJob* job);
