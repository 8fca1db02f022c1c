#pragma once
// The demo's own random generator. Every random float of a run comes from frand(), every integer
// choice from randInt(). Both are seeded once at start-up, so a seed replays a whole run.
#include <cstdint>

void seedRandom(std::uint32_t seed);

// Returns state / 4294967291 after one step. The wrapped 32-bit arithmetic can leave the state above
// the divisor, so the result may reach just above 1.0; no caller relies on it being below 1.
double frand();

// The raw state, for tests and for reproducing a run.
std::uint32_t randomState();

// An integer choice in [0, n) for n > 0: the C library's rand() % n, seeded with std::srand (the
// run's seed). A run's look depends on taking exactly these values in exactly this order.
int randInt(int n);

// Where code takes its integer choices from when a test may script them: randInt in the demo. It must
// return a value in [0, n).
using IntSource = int (*)(int n);
