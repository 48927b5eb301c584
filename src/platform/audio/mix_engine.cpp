/*
 * Mixes a fixed set of voice slots into stereo. Play fills a slot, and the other calls mostly set
 * targets or fade directions that Render carries out frame by frame, so changes do not click.
 * Render sums voices into one bus per group, ramps the group gains, adds the buses together and
 * limits the sum. A capture keeps the master, the group stems and a record per voice along the
 * way. One mutex guards this state, because the device callback renders while the game makes its
 * calls.
 */
#include "platform/audio/mix_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace glint {
namespace {
constexpr float kPi = 3.14159265f;
// Change per frame for a full 0 to 1 ramp: 100 frames give 0.01. A time under one frame gives 1, a
// ramp done in a single step.
float PerFrame(float seconds) { return 1.0f / std::max(1.0f, seconds * MixEngine::kRate); }
}  // namespace

MixEngine::MixEngine() : slots_(kMaxVoices) {}

MixEngine::Slot* MixEngine::Find(VoiceId id) {
    // Id 0 marks a free slot, so searching for it would return an unused one. Callers hold mutex_.
    if (id == 0) return nullptr;
    for (auto& s : slots_)
        if (s.id == id) return &s;
    return nullptr;
}

const MixEngine::Slot* MixEngine::Find(VoiceId id) const { return const_cast<MixEngine*>(this)->Find(id); }

MixEngine::VoiceId MixEngine::Play(const Voice& v) {
    if (!v.clip || v.clip->frames() <= 0 || v.group < 0) return 0;  // a negative group has no bus
    std::lock_guard lock(mutex_);
    Slot* slot = nullptr;
    for (auto& s : slots_)
        if (!s.id) {
            slot = &s;
            break;
        }
    if (!slot) {
        // Every voice busy: take the one closest to its end among those already fading, else the oldest.
        slot = &*std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
            if (a.stopping != b.stopping) return a.stopping;
            return a.id < b.id;
        });
        slot->stopping = true;  // cut short, as a stop would
        // Must run before the slot is overwritten, since it closes the old voice's capture record.
        Finish(*slot, 0);
    }
    *slot = Slot{};
    slot->id = nextId_++;
    // After wrapping round, the counter skips 0, which means no voice.
    if (nextId_ == 0) nextId_ = 1;
    slot->v = v;
    slot->v.pan = std::clamp(v.pan, -1.0f, 1.0f);
    // Clip frames to advance per output frame: a clip at half of kRate played at pitch 2 advances
    // by exactly 1.
    slot->step = static_cast<double>(v.clip->sampleRate()) / kRate * std::max(0.01f, v.pitch);
    // The gain starts on its target; only the fade brings the voice in.
    slot->gain = slot->gainTarget = std::max(0.0f, v.gain);
    slot->fade = 0;
    slot->fadeStep = PerFrame(kStartFade);
    // Render indexes the buses by group, so the arrays must cover this one. A group whose gain was
    // never set plays at 1.
    if (v.group >= static_cast<int>(groupGain_.size())) {
        groupGain_.resize(static_cast<size_t>(v.group) + 1, 1.0f);
        groupTarget_.resize(static_cast<size_t>(v.group) + 1, 1.0f);
    }
    if (capture_) {
        slot->record = static_cast<int>(cap_.voices.size());
        MixCapture::Voice record;
        record.frame = rendered_;
        record.clip = v.clip->name();
        record.group = v.group;
        cap_.voices.push_back(std::move(record));
    }
    return slot->id;
}

void MixEngine::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(id)) {
        s->stopping = true;
        // The fade runs down from wherever it stands, so a voice stopped during its start fade
        // does not jump.
        s->fadeStep = -PerFrame(kStopFade);
        if (s->firstEdge < 0) Finish(*s, 0);  // stopped before it sounded: nothing to fade
    }
}

void MixEngine::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    Slot* s = Find(id);
    // A voice being stopped ignores this, or resuming would turn its fade round and bring it back.
    if (!s || s->stopping) return;
    // Only starts the fade; Render marks the voice paused once it reaches zero, and the kept
    // position lets it resume from there.
    if (paused) s->fadeStep = -PerFrame(kStopFade);
    else {
        s->paused = false;
        s->fadeStep = PerFrame(kStopFade);
    }
}

void MixEngine::SetGain(VoiceId id, float gain) {
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(id)) s->gainTarget = std::max(0.0f, gain);
}

bool MixEngine::Active(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

float MixEngine::voiceGain(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(id);
    // Gains are kept at 0 or above, so -1 can only mean an unknown voice.
    return s ? s->gainTarget : -1.0f;
}

int MixEngine::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.id != 0; }));
}

void MixEngine::SetGroupGain(int group, float gain, bool immediate) {
    if (group < 0) return;
    std::lock_guard lock(mutex_);
    if (group >= static_cast<int>(groupGain_.size())) {
        groupGain_.resize(static_cast<size_t>(group) + 1, 1.0f);
        groupTarget_.resize(static_cast<size_t>(group) + 1, 1.0f);
    }
    groupTarget_[static_cast<size_t>(group)] = std::max(0.0f, gain);
    // Without this the gain stays where it is and Render ramps it to the target.
    if (immediate) groupGain_[static_cast<size_t>(group)] = groupTarget_[static_cast<size_t>(group)];
}

// Frees the slot, with mutex_ held by the caller. The frame is an offset into the block being
// rendered, or 0 outside Render. The voice's last level counts as an edge, since that is the jump
// left when it ends.
void MixEngine::Finish(Slot& s, int atFrame) {
    if (capture_) {
        cap_.worstEdge = std::max(cap_.worstEdge, std::fabs(s.last));
        if (s.record >= 0 && s.record < static_cast<int>(cap_.voices.size())) {
            auto& r = cap_.voices[static_cast<size_t>(s.record)];
            r.end = rendered_ + atFrame;
            r.stopped = s.stopping;
        }
    }
    s.id = 0;
    s.v.clip.reset();
}

void MixEngine::Render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    RenderLocked(out, frames);
}

void MixEngine::RenderLocked(float* out, int frames) {
    const size_t groups = groupGain_.size();
    // Buses lie one after another: with 512 frames, group 2 starts at float 2048.
    bus_.assign(groups * 2 * static_cast<size_t>(frames), 0.0f);
    const float gainStep = PerFrame(kGainRamp);
    const float tail = kTailFade * kRate;

    for (auto& s : slots_) {
        if (!s.id || s.paused) continue;
        const AudioClip& clip = *s.v.clip;
        const std::vector<float>& pcm = clip.samples();
        const int ch = clip.channels();
        const int64_t len = clip.frames();
        // Equal-power pan; a centred voice has both sides at 1/sqrt(2).
        const float angle = (s.v.pan + 1) * kPi / 4;
        const float panL = std::cos(angle), panR = std::sin(angle);
        float* bus = bus_.data() + static_cast<size_t>(s.v.group) * 2 * static_cast<size_t>(frames);
        for (int i = 0; i < frames; ++i) {
            if (s.pos >= static_cast<double>(len)) {
                if (!s.v.loop) {
                    // Finish lets go of the clip that the references above point into, so the loop
                    // must be left at once.
                    Finish(s, i);
                    break;
                }
                s.pos = std::fmod(s.pos, static_cast<double>(len));  // a clip shorter than a step wraps more than once
            }
            const int64_t i0 = static_cast<int64_t>(s.pos);
            const float frac = static_cast<float>(s.pos - static_cast<double>(i0));
            int64_t i1 = i0 + 1;
            // The neighbour for interpolation: a loop blends its last frame into its first, while
            // an unlooped clip holds its last.
            if (i1 >= len) i1 = s.v.loop ? 0 : i0;
            float l, r;
            const float* a = pcm.data() + i0 * ch;
            const float* b = pcm.data() + i1 * ch;
            l = a[0] + (b[0] - a[0]) * frac;
            r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
            // Gain, stop and pause ramps, and the fade over an unlooped clip's last samples.
            if (s.gain != s.gainTarget)
                s.gain = s.gain < s.gainTarget ? std::min(s.gainTarget, s.gain + gainStep)
                                               : std::max(s.gainTarget, s.gain - gainStep);
            if (s.fadeStep != 0) {
                s.fade += s.fadeStep;
                if (s.fade >= 1) s.fade = 1, s.fadeStep = 0;
            }
            float env = s.gain * std::max(0.0f, s.fade);
            if (!s.v.loop) {
                // Counted in output frames, so the fade lasts equally long at any pitch: 100 clip
                // frames at step 2 are 50.
                const float left = static_cast<float>((static_cast<double>(len) - s.pos) / s.step);
                if (left < tail) env *= std::max(0.0f, left / tail);
            }
            const float outL = l * env * panL, outR = r * env * panR;
            bus[2 * i] += outL;
            bus[2 * i + 1] += outR;
            const float g = groupTarget_[static_cast<size_t>(s.v.group)];
            const float edge = std::max(std::fabs(outL), std::fabs(outR)) * g;
            // Negative until the first frame is mixed; Stop uses this to tell that nothing has
            // sounded yet.
            if (s.firstEdge < 0) {
                s.firstEdge = edge;
                if (capture_) cap_.worstEdge = std::max(cap_.worstEdge, edge);
            }
            s.last = edge;
            if (capture_ && s.record >= 0) {
                auto& head = cap_.voices[static_cast<size_t>(s.record)].head;
                if (head.size() < MixCapture::kHead) head.push_back(outL + outR);
            }
            s.pos += s.step;
            // The step was added above, so a voice just starting or resuming is already over 0
            // here. Reaching 0 means a stop or a pause has finished fading.
            if (s.fade <= 0) {
                if (s.stopping) {
                    Finish(s, i);
                    break;
                }
                s.paused = true;
                s.fade = 0;
                s.fadeStep = 0;
                break;
            }
        }
    }

    // Groups into the master, each gain ramped toward its target.
    std::fill(out, out + 2 * frames, 0.0f);
    if (capture_ && cap_.groups.size() < groups) cap_.groups.resize(groups);
    for (size_t g = 0; g < groups; ++g) {
        const float* bus = bus_.data() + g * 2 * static_cast<size_t>(frames);
        float gain = groupGain_[g];
        const float target = groupTarget_[g];
        std::vector<float>* stem = capture_ ? &cap_.groups[g] : nullptr;
        const bool used = std::any_of(bus, bus + 2 * frames, [](float v) { return v != 0; });
        // A stem stays empty until its group first sounds, then gets zeros for the time already
        // rendered, so it lines up with the other stems.
        if (stem && (used || !stem->empty())) stem->resize(static_cast<size_t>(2 * rendered_), 0.0f);
        for (int i = 0; i < frames; ++i) {
            if (gain != target) gain = gain < target ? std::min(target, gain + gainStep) : std::max(target, gain - gainStep);
            const float l = bus[2 * i] * gain, r = bus[2 * i + 1] * gain;
            out[2 * i] += l;
            out[2 * i + 1] += r;
            if (stem && (used || !stem->empty())) {
                stem->push_back(l);
                stem->push_back(r);
            }
        }
        groupGain_[g] = gain;
        if (meter_.groups.size() < groups) meter_.groups.resize(groups, 0.0f);
        float& peak = meter_.groups[g];
        for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(bus[i]) * gain);
    }
    // The stems were taken before this point, so they are neither limited nor delayed as the
    // master is.
    limiter_.Process(out, frames);
    for (int i = 0; i < 2 * frames; ++i) meter_.master = std::max(meter_.master, std::fabs(out[i]));
    meter_.frames += frames;
    if (capture_) cap_.master.insert(cap_.master.end(), out, out + 2 * frames);
    // Moved on last: until here it is the block's first frame, which the end times and stem
    // padding count from.
    rendered_ += frames;
}

MixEngine::Meter MixEngine::TakeMeter() {
    std::lock_guard lock(mutex_);
    Meter m = std::move(meter_);
    meter_ = Meter{};
    return m;
}

void MixEngine::StartCapture() {
    std::lock_guard lock(mutex_);
    capture_ = true;
    cap_ = MixCapture{};
    // The indices point into the discarded list. Voices already playing are still heard in the new
    // capture but get no record.
    for (auto& s : slots_) s.record = -1;
    rendered_ = 0;
}

bool MixEngine::capturing() const {
    std::lock_guard lock(mutex_);
    return capture_;
}

MixCapture MixEngine::TakeCapture() {
    std::lock_guard lock(mutex_);
    // Groups that stayed silent, or fell short, are filled up so every stem is as long as the
    // master.
    for (auto& s : cap_.groups) s.resize(cap_.master.size(), 0.0f);
    MixCapture c = std::move(cap_);
    cap_ = MixCapture{};
    for (auto& s : slots_) s.record = -1;
    capture_ = false;
    return c;
}

}  // namespace glint
