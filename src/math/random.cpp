#include "math/random.h"

namespace {
constexpr std::uint32_t kMultiplier = 1588635695u;
constexpr std::uint32_t kDivisor = 4294967291u;    // 2^32 - 5
constexpr std::uint32_t kQuotient = 2u;            // divisor / multiplier
constexpr std::uint32_t kRemainder = 1117695901u;  // divisor % multiplier

std::uint32_t state = 93186752u;

// The integer generator: a ring of the last 31 values, each new one the sum (mod 2^32) of the values
// 31 and 3 places back. Its output is that sum shifted down one bit.
class AdditiveGenerator {
public:
    constexpr explicit AdditiveGenerator(std::uint32_t seed) : ring_() { reseed(seed); }

    constexpr void reseed(std::uint32_t seed) {
        // The fill works on signed 32-bit words: a seed of 2^31 or more starts out negative, and the
        // first step folds it back with a single addition of the modulus, as the sequence to match does.
        std::int32_t word = std::int32_t(seed == 0 ? 1u : seed);
        ring_[0] = std::uint32_t(word);
        for (int i = 1; i < kLongLag; ++i) {
            // 16807 * word mod (2^31 - 1) by Schrage's method; the C division truncates toward zero.
            const std::int32_t high = word / 127773;
            const std::int32_t low = word % 127773;
            word = 16807 * low - 2836 * high;
            if (word < 0) word += 2147483647;
            ring_[i] = std::uint32_t(word);
        }
        front_ = kShortLag;
        rear_ = 0;
        for (int i = 0; i < 10 * kLongLag; ++i) next();
    }

    constexpr std::int32_t next() {
        ring_[front_] += ring_[rear_];
        const std::int32_t out = std::int32_t(ring_[front_] >> 1);
        front_ = front_ + 1 == kLongLag ? 0 : front_ + 1;
        rear_ = rear_ + 1 == kLongLag ? 0 : rear_ + 1;
        return out;
    }

private:
    static constexpr int kLongLag = 31;
    static constexpr int kShortLag = 3;
    std::uint32_t ring_[kLongLag];
    int front_ = 0;  // the slot that takes the next sum
    int rear_ = 0;   // the slot 31 values back
};

// Filled as if seeded with 1, like a process that never seeds; a constant initialiser, so a randInt()
// from another file's static initialiser already sees that state.
AdditiveGenerator integers(1);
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

void seedRandInt(std::uint32_t seed) { integers.reseed(seed); }

std::int32_t randNext() { return integers.next(); }

int randInt(int n) { return randNext() % n; }
