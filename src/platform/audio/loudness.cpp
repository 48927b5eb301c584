/*
 * Measures loudness in two steps. Add filters a take, sums its power in 100 ms segments and pools
 * the overlapping 400 ms blocks that pass the absolute gate; integrated then applies the relative
 * gate over the whole pool. Blocks are kept as mean squares because averaging must be done on
 * power, not on decibels.
 */
#include "platform/audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace glint {
namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: each older value is moved along before the newer one overwrites it.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the K-weighting: a +4 dB shelf above about 1.7 kHz (the head) and a high
// pass at 38 Hz, made for the given rate from their analogue shapes.
Biquad Shelf(double rate) {
    const double A = std::pow(10.0, 3.99984 / 40), w = 2 * M_PI * 1681.974450955533 / rate;
    const double alpha = std::sin(w) / (2 * 0.7071752369554196), c = std::cos(w), s = 2 * std::sqrt(A) * alpha;
    const double a0 = (A + 1) - (A - 1) * c + s;
    return {A * ((A + 1) + (A - 1) * c + s) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
            A * ((A + 1) + (A - 1) * c - s) / a0, 2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - s) / a0};
}
Biquad HighPass(double rate) {
    const double w = 2 * M_PI * 38.13547087602444 / rate, alpha = std::sin(w) / (2 * 0.5003270373238773);
    const double c = std::cos(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Silence has no logarithm, so it gets a value far below either gate.
double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -1e9; }

}  // namespace

LoudnessMeter::LoudnessMeter(int sampleRate) : rate_(sampleRate) {}

void LoudnessMeter::Add(const std::vector<float>& stereo) {
    // Each channel needs its own filter history, and fresh filters per take keep one take from
    // ringing into the next.
    Biquad shelf[2] = {Shelf(rate_), Shelf(rate_)}, high[2] = {HighPass(rate_), HighPass(rate_)};
    const size_t frames = stereo.size() / 2, segment = static_cast<size_t>(rate_ / 10);
    std::vector<double> segments;  // summed K-weighted power of each 100 ms
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[2 * i + static_cast<size_t>(c)];
            peak_ = std::max(peak_, std::fabs(x));
            const double y = high[c].Step(shelf[c].Step(x));
            sum += y * y;
        }
        if ((i + 1) % segment == 0) {
            segments.push_back(sum);
            sum = 0;
        }
    }
    // A block is four neighbouring segments, so ten segments give seven blocks. Both channels'
    // power is summed, and the divisor counts frames only.
    for (size_t k = 3; k < segments.size(); ++k) {
        const double z = (segments[k - 3] + segments[k - 2] + segments[k - 1] + segments[k]) / (4.0 * static_cast<double>(segment));
        if (Lufs(z) > kSilent) blocks_.push_back(z);
    }
}

double LoudnessMeter::integrated() const {
    if (blocks_.empty()) return kSilent;
    double all = 0;
    for (double z : blocks_) all += z;
    // With block powers 1 and 0.01 the mean is 0.505, about -3.7 LUFS, so the gate lies near
    // -13.7. The quiet block, at -20.7, drops out and the result is -0.7.
    const double gate = Lufs(all / static_cast<double>(blocks_.size())) - 10;
    double kept = 0;
    size_t n = 0;
    for (double z : blocks_)
        if (Lufs(z) > gate) kept += z, ++n;
    return n ? Lufs(kept / static_cast<double>(n)) : kSilent;
}

}  // namespace glint
