#pragma once
// The demo's own random generators. Every random float of a run comes from frand(), every integer
// choice from randInt(). Both are seeded once at start-up, so a seed replays a whole run.
#include <cstdint>

// Seeds frand(): the seed becomes its state unchanged.
void seedRandom(std::uint32_t seed);

// Returns state / 4294967291 after one step. The wrapped 32-bit arithmetic can leave the state above
// the divisor, so the result may reach just above 1.0; no caller relies on it being below 1.
double frand();

// The raw state, for tests and for reproducing a run.
std::uint32_t randomState();

// Seeds randInt(); a run seeds both generators with its one seed. Seed 0 counts as 1, and an
// unseeded process draws as if seeded with 1.
void seedRandInt(std::uint32_t seed);

// The integer generator's next raw value, in [0, 2^31 - 1]. An additive lagged-Fibonacci generator
// (lags 31 and 3) filled by the minimal-standard multiplier: the same sequence glibc's rand() gives
// after srand(seed). Runs were first drawn from that rand(); having it here keeps every seed's run
// as it was on Linux and the same on every other system.
std::int32_t randNext();

// An integer choice in [0, n) for n > 0: randNext() % n, one draw per call. A run's look depends on
// taking exactly these values in exactly this order.
int randInt(int n);

// Where code takes its integer choices from when a test may script them: randInt in the demo. It must
// return a value in [0, n).
using IntSource = int (*)(int n);
