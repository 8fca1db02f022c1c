#pragma once
// π cut after six decimals, the value every angle of the demo was tuned with. Seed replay depends on
// its exact bits: a run's angles are random draws times these, so a closer π changes every structure
// and camera shot a seed gives. Keep it as it is.
constexpr float kTruncatedPi = 3.141592f;

// Doubling a float is exact, so this is the very float the literal 6.283184f gives.
constexpr float kTruncatedTwoPi = 2 * kTruncatedPi;
static_assert(kTruncatedTwoPi == 6.283184f, "the full turn must keep the bits of 6.283184f");
