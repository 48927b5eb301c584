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
    float duration = 1;  // seconds of one play (one cycle when looping)
    bool loop = false;
    bool playOnAwake = true;
    int burstCount = 10;  // at the start of each play and of each loop cycle
    float rateOverTime = 0;  // particles per second while emitting
    float startLifetime = 1;  // seconds each particle lives
    float startSpeed = 2;  // world units per second
    float startSize = 0.2f;  // world units across
    Color startColor = Color::White();  // alpha fades to 0 over each particle's life
    float gravityModifier = 0;  // times the project's gravity; 0 floats
    int maxParticles = 200;  // alive at once in this system; further emits are dropped
    int seed = 1;  // taken at the first Play; later plays go on with the same sequence
    std::shared_ptr<Sprite> sprite;  // none: the soft "glow"

    void Play();   // starts a play from its beginning (keeps living particles)
    void Stop();   // ends emission; living particles run out
    void Clear();  // removes every particle
    void setStartColor(Color c) { startColor = c; }  // particles already made keep theirs

    bool isPlaying() const { return emitting_; }
    // Emission is over and every particle has died (a looping system never gets there by itself).
    bool isStopped() const { return !emitting_ && particles_.empty(); }
    bool isAlive() const { return !isStopped(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }  // alive now

    ~ParticleSystem() override;  // gives its particles back to the runtime's budget
    void OnEnable() override;  // joins the runtime's particle budget; plays if playOnAwake
    void OnUpdate() override;  // ages, moves and drops particles on the game clock, then emits
    void Build(DrawList& out) override;  // one quad per particle, the "glow" sprite when none is set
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
