/*
 * Turns each incoming frame into a needed gain, takes the lowest over the window, lets it recover
 * slowly, averages it and applies it to the frame leaving the delay. All state carries over
 * between calls, so block sizes do not affect the result.
 */
#include "platform/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace glint {
namespace {
// The frame coming out plus the kLookahead frames behind it.
constexpr int kWindow = MasterLimiter::kLookahead + 1;
// About 80 ms to recover most of the way after a peak.
const float kRelease = 1.0f - std::exp(-1.0f / (0.08f * 44100.0f));
}  // namespace

MasterLimiter::MasterLimiter()
    : delay_(2 * kWindow, 0.0f), need_(kWindow, 1.0f), minQueue_(kWindow + 1, 0), avg_(kLookahead, 1.0f) {}

void MasterLimiter::Process(float* s, int frames) {
    const int cap = static_cast<int>(minQueue_.size());
    for (int i = 0; i < frames; ++i, ++n_) {
        float* x = s + 2 * i;
        const float peak = std::max(std::fabs(x[0]), std::fabs(x[1]));
        // A peak of 1.782 needs a gain of 0.5.
        const float req = peak > kCeiling ? kCeiling / peak : 1.0f;
        const int slot = static_cast<int>(n_ % kWindow);
        // Sliding minimum of the needed gain over the look-ahead window (absolute frame numbers).
        while (qHead_ != qTail_ && minQueue_[static_cast<size_t>(qHead_)] <= n_ - kWindow) qHead_ = (qHead_ + 1) % cap;
        need_[static_cast<size_t>(slot)] = req;
        // Older entries needing no less gain can never be the minimum again, so they go. The queue
        // therefore rises from head to tail, and its head is the window's minimum.
        while (qHead_ != qTail_) {
            const int back = (qTail_ + cap - 1) % cap;
            if (need_[static_cast<size_t>(minQueue_[static_cast<size_t>(back)] % kWindow)] < req) break;
            qTail_ = back;
        }
        minQueue_[static_cast<size_t>(qTail_)] = n_;
        qTail_ = (qTail_ + 1) % cap;
        const float held = need_[static_cast<size_t>(minQueue_[static_cast<size_t>(qHead_)] % kWindow)];
        // Drops at once but recovers gradually.
        released_ = std::min(held, released_ + (1.0f - released_) * kRelease);
        const size_t a = static_cast<size_t>(n_ % kLookahead);
        avgSum_ += released_ - avg_[a];
        avg_[a] = released_;
        // A held minimum fills all kLookahead entries before its peak comes out, so the gain has
        // arrived by then.
        const float g = std::min(1.0f, static_cast<float>(avgSum_ / kLookahead));
        minGain_ = std::min(minGain_, g);
        // Out comes the frame that went in kLookahead frames ago.
        const size_t out = static_cast<size_t>(2 * ((n_ + 1) % kWindow)), in = static_cast<size_t>(2 * slot);
        const float l = delay_[out] * g, r = delay_[out + 1] * g;
        delay_[in] = x[0];
        delay_[in + 1] = x[1];
        x[0] = std::clamp(l, -kCeiling, kCeiling);
        x[1] = std::clamp(r, -kCeiling, kCeiling);
    }
}

}  // namespace glint
