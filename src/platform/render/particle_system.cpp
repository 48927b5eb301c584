/*
 * Simulates and draws particles that fly out from the object's position in random directions. Play
 * arms the emission, and each OnUpdate first ages, moves and removes what lives, then emits the
 * burst and the steady rate through Emit. Build turns the survivors into quads without applying
 * the object's transform, so particles already made do not follow it. All systems of a runtime
 * count their particles in one shared Tally, so whatever adds or drops particles must keep it in
 * step.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/limits.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"

namespace glint {

float ParticleSystem::Random01() {
    // splitmix64: small, fast and the same on every machine
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// The runtime's count of live particles. Each system shares ownership, so its destructor can still
// give its particles back.
struct ParticleSystem::Tally : RuntimeSystem, std::enable_shared_from_this<ParticleSystem::Tally> {
    size_t live = 0;
    int toldLoad = -1;  // the level whose budget error was given
};

namespace {
size_t Capacity(int maxParticles) {
    return static_cast<size_t>(std::clamp<long long>(maxParticles, 0, static_cast<long long>(limits::kMaxParticlesTotal)));
}
// The buffer made when a system is enabled (it grows past that only if a system holds more).
size_t FirstBuffer(int maxParticles) { return std::min<size_t>(Capacity(maxParticles), 4096); }
}  // namespace

ParticleSystem::~ParticleSystem() { Release(particles_.size()); }

void ParticleSystem::Release(size_t n) {
    // Capped at the count, since an unsigned subtraction below zero would wrap to a huge number
    // and block all emission.
    if (tally_) tally_->live -= std::min(n, tally_->live);
}

void ParticleSystem::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const {
    if (maxParticles < 0 || static_cast<size_t>(maxParticles) > limits::kMaxParticlesTotal)
        problems.emplace_back("maxParticles", "must lie from 0 to " + std::to_string(limits::kMaxParticlesTotal) +
                                                  " (the budget of all particle systems together)");
}

void ParticleSystem::ReserveForPlay(RecycledNeeds& needs, int copies) const {
    // Must ask for the same size OnEnable reserves, hence the shared FirstBuffer.
    needs.Add(FirstBuffer(maxParticles) * sizeof(Particle), copies);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (!tally_) {
        if (auto* t = runtime().GetSystem<Tally>()) {
            tally_ = t->shared_from_this();
        } else {
            tally_ = std::make_shared<Tally>();
            runtime().AddSystem(tally_);
        }
    }
    if (particles_.capacity() < Capacity(maxParticles)) particles_.reserve(FirstBuffer(maxParticles));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Seeded only while the state is 0, so a later Play carries the random sequence on instead of
    // repeating it. Adding 1 gives seed 0 a nonzero state.
    if (rng_ == 0) rng_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x2545F4914F6CDD1Dull + 1;
    emitting_ = true;
    burstDone_ = false;
    elapsed_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    Release(particles_.size());
    particles_.clear();
}

void ParticleSystem::Emit(int n) {
    Vec2 origin = transform()->position().xy();
    const size_t own = Capacity(maxParticles);
    for (int i = 0; i < n && particles_.size() < own; ++i) {
        if (tally_ && tally_->live >= limits::kMaxParticlesTotal) {
            // The error is given once per scene load, whichever system hits the budget first.
            if (tally_->toldLoad != runtime().scenes().loadCount()) {
                tally_->toldLoad = runtime().scenes().loadCount();
                Log::Error("particles not made: the particle systems together hold " +
                               std::to_string(limits::kMaxParticlesTotal) + " (the budget); further particles wait until some die",
                           DescribeComponent(this));
            }
            break;
        }
        if (tally_) ++tally_->live;
        float a = Random01() * 2.0f * mathf::kPi;
        float speed = startSpeed * (0.5f + 0.5f * Random01());
        particles_.push_back({origin, Vec2{std::cos(a), std::sin(a)} * speed, 0.0f, startLifetime, startSize, startColor});
    }
}

void ParticleSystem::OnUpdate() {
    float dt = Time::deltaTime;
    Vec2 g = runtime().project().gravity * gravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before anything is emitted, so their room is free in this same update.
    Release(std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; }));

    if (!emitting_) return;
    if (!burstDone_) {
        burstDone_ = true;
        Emit(burstCount);
    }
    float step = dt;
    // The last step of a single run is cut at its end: with duration 1, 0.9 elapsed and a frame of
    // 0.2, only 0.1 emits.
    if (!loop && elapsed_ + step > duration) step = std::max(0.0f, duration - elapsed_);
    rateCarry_ += rateOverTime * step;
    // Whole particles are emitted and the fraction carried over: 40 a second over 0.0625 s gives
    // 2.5, so 2 now and 3 next time. What Emit turns away at a limit is not saved up.
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    elapsed_ += dt;
    if (elapsed_ >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot, so cycles do not drift: 2.25 elapsed of 2 starts the next at
            // 0.25. A frame spanning several cycles still rearms one burst.
            elapsed_ = std::fmod(elapsed_, duration);
            burstDone_ = false;  // the burst comes again with each cycle
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Build(DrawList& out) {
    if (particles_.empty()) return;
    if (!sprite) sprite = Assets::Get<Sprite>("glow");
    out.Begin(this, sprite.get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
              gameObject()->layer());
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Particle& p : particles_) {
        float h = p.size * 0.5f;
        const Vec2 q[4] = {p.position + Vec2{-h, -h}, p.position + Vec2{h, -h}, p.position + Vec2{h, h},
                           p.position + Vec2{-h, h}};
        Color c = p.color;
        // Alpha falls linearly with age: a quarter of the way through its life a particle keeps
        // three quarters. The floor on the lifetime avoids 0 / 0 for one made with lifetime 0.
        c.a *= 1.0f - mathf::Clamp01(p.age / std::max(p.lifetime, 1e-6f));
        out.AddQuad(q, uv, c);
    }
    out.End();
}

}  // namespace glint
