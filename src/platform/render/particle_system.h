#pragma once
// Sprite particles simulated in world space on the game clock. A play lasts `duration`
// seconds: `burstCount` particles at its start and `rateOverTime` per second through it; a
// looping system starts over. Particles leave the object's position in random directions at
// `startSpeed`, fall with `gravityModifier` times the project's gravity and fade out over
// their life. The random sequence is the system's own, so runs repeat exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/math.h"
#include "platform/scene/describe.h"

namespace glint {

class Sprite;

class ParticleSystem : public Renderer {
public:
    GLINT_COMPONENT(ParticleSystem);
    GLINT_SETTINGS(duration, loop, playOnAwake, burstCount, rateOverTime, startLifetime, startSpeed, startSize,
                   startColor, gravityModifier, maxParticles, seed, sprite, sortingLayerName, sortingLayerID,
                   sortingOrder)
    GLINT_OPERATIONS(Play, Stop, Clear)
    // Settings
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    int burstCount = 10;
    float rateOverTime = 0;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;  // world units across
    Color startColor = Color::White();
    float gravityModifier = 0;
    int maxParticles = 200;
    int seed = 1;
    std::shared_ptr<Sprite> sprite;  // none: the soft "glow"

    void Play();   // starts a play from its beginning (keeps living particles)
    void Stop();   // ends emission; living particles run out
    void Clear();  // removes every particle
    void setStartColor(Color c) { startColor = c; }

    bool isPlaying() const { return emitting_; }
    // Emission is over and every particle has died (a looping system never gets there by itself).
    bool isStopped() const { return !emitting_ && particles_.empty(); }
    bool isAlive() const { return !isStopped(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    ~ParticleSystem() override;
    void OnEnable() override;
    void OnUpdate() override;
    void Build(DrawList& out) override;
    // maxParticles from 0 to the budget of all systems (limits.h).
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;
    void ReserveForPlay(RecycledNeeds& needs, int copies) const override;  // the particle buffer

    // The particles alive in every system of a runtime, held to limits::kMaxParticlesTotal.
    struct Tally;

private:
    void Release(size_t n);
    std::shared_ptr<Tally> tally_;  // shared by the runtime's systems; outlives a torn-down runtime
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    void Emit(int n);
    float Random01();

    // From the scene's recycled memory: a burst's buffer goes to the next burst.
    std::vector<Particle, RecycledAllocator<Particle>> particles_;
    bool emitting_ = false;
    bool burstDone_ = false;
    float elapsed_ = 0;
    float rateCarry_ = 0;
    uint64_t rng_ = 0;
};

}  // namespace glint
