#include "math/random.h"

#include <cstdlib>

namespace {
constexpr std::uint32_t kMultiplier = 1588635695u;
constexpr std::uint32_t kDivisor = 4294967291u;    // 2^32 - 5
constexpr std::uint32_t kQuotient = 2u;            // divisor / multiplier
constexpr std::uint32_t kRemainder = 1117695901u;  // divisor % multiplier

std::uint32_t state = 93186752u;
}  // namespace

void seedRandom(std::uint32_t seed) { state = seed; }

double frand() {
    // Schrage's decomposition done in plain wrapping 32-bit arithmetic: nothing folds the result back
    // below the divisor. Kept as it is because every run's look is drawn from this exact sequence.
    const std::uint32_t high = state / kQuotient;
    const std::uint32_t low = state % kQuotient;
    state = kMultiplier * low - kRemainder * high;
    return double(state) / double(kDivisor);
}

std::uint32_t randomState() { return state; }

int randInt(int n) { return std::rand() % n; }
