#include "media/mastering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <ebur128.h>

namespace {

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

double integratedLoudness(const float* interleaved, std::size_t frames, int channels, int sampleRate) {
    if (channels <= 0 || sampleRate <= 0) return std::numeric_limits<double>::quiet_NaN();
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate), EBUR128_MODE_I));
    if (!state) return std::numeric_limits<double>::quiet_NaN();
    if (frames > 0 && ebur128_add_frames_float(state.get(), interleaved, frames) != EBUR128_SUCCESS)
        return std::numeric_limits<double>::quiet_NaN();
    double loudness = 0.0;
    if (ebur128_loudness_global(state.get(), &loudness) != EBUR128_SUCCESS)
        return std::numeric_limits<double>::quiet_NaN();
    return loudness;
}

void limitPeaks(std::vector<float>& interleaved, int channels, int sampleRate, float ceiling) {
    const std::size_t width = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / width;
    if (frames == 0) return;
    // The gain each frame needs on its own.
    std::vector<float> gain(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::fabs(interleaved[i * width + c]));
        gain[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Look ahead: each frame takes the smallest gain of the next `lookahead` frames, so that the
    // averaging below, which only looks back, still reaches the needed gain at the peak itself.
    const std::size_t lookahead = std::max<std::size_t>(1, static_cast<std::size_t>(0.002 * sampleRate));
    {
        // Sliding minimum over [n, n + lookahead), walking backwards, in place: a monotonic queue of
        // (index, gain) pairs, gains increasing from the front, in a ring that never holds more than
        // the window.
        struct Entry {
            std::size_t index;
            float gain;
        };
        std::vector<Entry> ring(lookahead + 1);
        const std::size_t size = ring.size();
        std::size_t head = 0, count = 0;
        for (std::size_t n = frames; n-- > 0;) {
            const float own = gain[n];
            while (count > 0 && ring[(head + count - 1) % size].gain >= own) --count;
            ring[(head + count) % size] = {n, own};
            ++count;
            while (ring[head].index >= n + lookahead) {
                head = (head + 1) % size;
                --count;
            }
            gain[n] = ring[head].gain;
        }
    }
    // Release: the gain recovers smoothly instead of jumping back after a peak.
    // Carried in double: in float the last steps towards 1 round away and the gain sticks below it.
    const double recover = 1.0 / (0.08 * sampleRate);
    double level = gain[0];
    for (std::size_t i = 1; i < frames; ++i) {
        level = std::min<double>(gain[i], level + (1.0 - level) * recover);
        gain[i] = static_cast<float>(level);
    }
    // Attack: a moving average over the look-ahead turns the steps into ramps. Every gain averaged
    // for frame i is at most the gain frame i needs, so no peak gets through. Frames before the start
    // count as the first frame's gain, which also covers the first peaks.
    double sum = static_cast<double>(gain[0]) * static_cast<double>(lookahead);
    for (std::size_t i = 0; i < frames; ++i) {
        sum += gain[i] - (i >= lookahead ? gain[i - lookahead] : gain[0]);
        const float g = std::min(1.0f, static_cast<float>(sum / static_cast<double>(lookahead)));
        for (std::size_t c = 0; c < width; ++c) {
            float& s = interleaved[i * width + c];
            s = std::clamp(s * g, -ceiling, ceiling);  // catches the last rounding error of the average
        }
    }
}

MasteringResult masterToLoudness(std::vector<float>& interleaved, int channels, int sampleRate, double targetLufs,
                                 float ceiling) {
    MasteringResult result;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    const double raw = integratedLoudness(interleaved.data(), frames, channels, sampleRate);
    if (!std::isfinite(raw)) {
        result.loudness = raw;
        return result;
    }
    // Each pass costs a full loudness measurement, and the limiter rarely takes more than a few tenths
    // of a unit: the first pass nearly always lands within half a unit, which nobody hears.
    constexpr double kTolerance = 0.5;
    // The limiter takes loudness away as it works harder: correct the gain a few times.
    double gainDb = targetLufs - raw;
    std::vector<float> out;
    for (int pass = 0; pass < 3; ++pass) {
        out = interleaved;
        const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
        for (float& s : out) s *= gain;
        limitPeaks(out, channels, sampleRate, ceiling);
        result.loudness = integratedLoudness(out.data(), frames, channels, sampleRate);
        result.gainDb = gainDb;
        if (!std::isfinite(result.loudness) || std::fabs(result.loudness - targetLufs) < kTolerance) break;
        gainDb += targetLufs - result.loudness;
    }
    interleaved.swap(out);
    result.peak = 0.0f;
    for (float s : interleaved) result.peak = std::max(result.peak, std::fabs(s));
    return result;
}
