#pragma once
// A look-ahead peak limiter for the master: the signal is delayed by a short window, and the
// gain reaches what the loudest sample in that window needs before the sample comes out, so the
// output stays under the ceiling without a gain step (the gain is smoothed over the window).
#include <cstdint>
#include <vector>

namespace glint {

class MasterLimiter {
public:
    // No output sample goes beyond it, either sign.
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr int kLookahead = 64;      // frames, 1.5 ms at 44.1 kHz

    MasterLimiter();  // starts silent: the first kLookahead frames out are zeros
    // Limits interleaved stereo in place; the output lags the input by kLookahead frames.
    void Process(float* stereo, int frames);
    // A linear factor, 1 while nothing needed limiting.
    float gainReduction() const { return minGain_; }  // the lowest gain applied so far

private:
    std::vector<float> delay_;     // kLookahead + 1 stereo frames
    std::vector<float> need_;      // the gain each delayed frame needs
    std::vector<int64_t> minQueue_;  // monotonic queue of frame numbers (sliding minimum)
    int qHead_ = 0, qTail_ = 0;
    std::vector<float> avg_;       // last kLookahead released gains, for the smoothing
    double avgSum_ = kLookahead;
    int64_t n_ = 0;
    float released_ = 1;
    float minGain_ = 1;
};

}  // namespace glint
