#pragma once
// Measuring a mix: K-weighted, gated integrated loudness in LUFS (400 ms blocks every 100 ms,
// the absolute gate at -70 LUFS and the relative one 10 LU under the ungated level) and the
// sample peak. Several takes can be pooled, so "the effects over every level" is one figure.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glint {

class LoudnessMeter {
public:
    static constexpr double kSilent = -70.0;  // what a take with nothing above the gate measures

    explicit LoudnessMeter(int sampleRate = 44100);  // frames per second, 10 or more (not checked)
    // One take of interleaved stereo; its blocks join those of earlier takes.
    // Whole 100 ms steps count: a take under 400 ms adds no block, and its last partial 100 ms
    // is left out.
    void Add(const std::vector<float>& stereo);
    // kSilent when no block passed the absolute gate.
    double integrated() const;  // LUFS
    float peak() const { return peak_; }  // largest |sample|, 0..1 of full scale
    size_t blocks() const { return blocks_.size(); }  // 400 ms blocks above the absolute gate, pooled over every take

private:
    int rate_;
    std::vector<double> blocks_;  // mean square of each gated-in candidate block
    float peak_ = 0;
};

}  // namespace glint
