#pragma once
// The demo's own random generator. Every random float of a run comes from frand(); integer choices
// use the C library's rand() % n. Both are seeded once at start-up, so a seed replays a whole run.
#include <cstdint>

void seedRandom(std::uint32_t seed);

// Returns state / 4294967291 after one step. The wrapped 32-bit arithmetic can leave the state above
// the divisor, so the result may reach just above 1.0; no caller relies on it being below 1.
double frand();

// The raw state, for tests and for reproducing a run.
std::uint32_t randomState();
