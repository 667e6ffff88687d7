/*
 * RAND.H -- the program's one pseudo-random source: integers uniform over
 * 0..32767, the range the Random colour scheme's arithmetic divides by.
 */
#pragma once

#define VORN_RAND_MAX 32767       /* the largest value VornRand gives    */

void VornSrand(unsigned int seed);
int VornRand(void);

/* For tests: the next nDraws calls of VornRand give lpDraws in order (each
 * reduced to 0..32767), then the generator carries on where it was. A
 * count of 0 ends a script early. The array is copied. */
void VornRandScript(const int* lpDraws, int nDraws);
