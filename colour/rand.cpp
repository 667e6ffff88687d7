/*
 * RAND.CPP -- a classic 15-bit linear congruential generator. The C
 * library's rand reaches far beyond 32767 on this system, so the program
 * keeps its own, with exactly the range its formulas expect.
 */
#include "colour/rand.h"

#include <stddef.h>

#include <vector>

static unsigned long RandState = 1;   /* the generator's state            */
static std::vector<int> RandScript;   /* scripted draws still to give     */
static size_t RandNext = 0;           /* the next scripted draw           */

void VornSrand(unsigned int seed)
{
    RandState = seed;
}

int VornRand(void)
{
    if (RandNext < RandScript.size())
        return RandScript[RandNext++] & VORN_RAND_MAX;
    RandState = (RandState * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return (int)((RandState >> 16) & VORN_RAND_MAX);
}

void VornRandScript(const int* lpDraws, int nDraws)
{
    RandScript.assign(lpDraws, lpDraws + (nDraws > 0 ? nDraws : 0));
    RandNext = 0;
}
