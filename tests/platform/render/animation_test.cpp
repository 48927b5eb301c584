// Particle lifetimes and animator states, stepped frame by frame.
#include <nlohmann/json.hpp>

#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/log.h"
#include "render_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

class ParticleTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Install(RenderOptions::Headless());
        AddCamera(5);
    }
    // The system has woken by the time this returns, so what a caller changes afterwards, such as
    // loop or the start colour, reaches a system already playing unless playOnAwake is false.
    ParticleSystem* Burst(bool playOnAwake = true) {
        rt.BeginBatch();  // settings go in before the system wakes, as level data does
        auto* go = rt.CreateObject("effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->burstCount = 6;
        ps->startLifetime = 0.5f;
        ps->duration = 0.25f;
        ps->playOnAwake = playOnAwake;
        rt.EndBatch();
        return ps;
    }
};

TEST_F(ParticleTest, StopsOnceTheBurstHasDied) {
    ParticleSystem* ps = Burst();
    EXPECT_FALSE(ps->isStopped());  // playing from the start, before anything was emitted
    rt.Frame(1 / 60.0f);
    // The whole burst comes out on the first frame, not spread over the duration.
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_TRUE(ps->isAlive());
    // With the frame above this makes 21 frames, 0.35 s: past the 0.25 s duration but short of the
    // 0.5 s lifetime. In that gap the system is neither playing nor stopped, because stopped also
    // requires that no particle is left.
    rt.RunFrames(20);  // emission over at 0.25 s, particles still alive
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    rt.RunFrames(20);  // past 0.5 s of life
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, LoopingRepeatsTheBurstAndNeverStops) {
    ParticleSystem* ps = Burst();
    ps->loop = true;
    // Two seconds, or eight durations of 0.25 s; without loop the system would have stopped long
    // before.
    rt.RunFrames(120);
    EXPECT_FALSE(ps->isStopped());
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    // 40 frames are about 0.67 s, so even a particle born just before Stop outlives its 0.5 s and
    // is gone.
    rt.RunFrames(40);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, NotPlayedIsStoppedAndStartColourSetAfterCreationColoursTheBurst) {
    ParticleSystem* idle = Burst(false);
    rt.Frame(1 / 60.0f);
    EXPECT_TRUE(idle->isStopped());
    EXPECT_EQ(idle->particleCount(), 0);

    ParticleSystem* ps = Burst();
    // This works because nothing is emitted until the first frame; the burst then takes the new
    // colour.
    ps->setStartColor({0, 1, 1, 1});  // what a filter does right after making the effect
    rt.Frame(1 / 60.0f);
    const auto& verts = rs->frameGeometry().vertices();
    ASSERT_FALSE(verts.empty());
    // The idle system emitted nothing, so the first vertex belongs to the second one.
    EXPECT_EQ(verts.front().color.r, 0);
    EXPECT_EQ(verts.front().color.g, 1);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleSystem* a = Burst();
    ParticleSystem* b = Burst();
    rt.RunFrames(5);
    const auto& items = rs->frameGeometry().items();
    // One item for each system. Both index into the same vertex array, so equal particles are
    // compared by offset from each item's firstVertex.
    ASSERT_EQ(items.size(), 2u);
    const auto& v = rs->frameGeometry().vertices();
    for (int i = 0; i < items[0].vertexCount; ++i)
        EXPECT_EQ(v[static_cast<size_t>(items[0].firstVertex + i)].position,
                  v[static_cast<size_t>(items[1].firstVertex + i)].position);
    (void)a;
    (void)b;
}

// Resolves no object, asset or layer, which is enough here because these states hold only names,
// numbers and flags.
struct NoReader : SettingReader {
    GameObject* ResolveObject(const nlohmann::json&, std::string&) override { return nullptr; }
    std::shared_ptr<void> ResolveAsset(std::type_index, const std::string&, std::string&) override { return nullptr; }
    int LayerIndex(const std::string&) const override { return -1; }
};

// The state comes back even when reading fails, so a caller that passes no error pointer gets no
// sign of the failure. On success the error is set to empty.
AnimatorState ReadState(const char* json, std::string* error = nullptr) {
    AnimatorState s;
    NoReader r;
    std::string err;
    bool ok = SettingCodec<AnimatorState>::Read(s, nlohmann::json::parse(json), r, err);
    if (error) *error = ok ? "" : err;
    return s;
}

class AnimatorTest : public RenderFixture {
protected:
    // The animator sits on the sprite's own object, so an alpha track has a SpriteRenderer colour
    // to change.
    Animator* Make(std::vector<AnimatorState> states) {
        auto* sr = AddSprite("collectible", {0, 0}, "star");
        auto* an = sr->gameObject()->AddComponent<Animator>();
        an->states = std::move(states);
        return an;
    }
};

TEST_F(AnimatorTest, PlaysAScaleTrackAndHoldsTheLastPose) {
    Animator* an = Make({ReadState(R"({"name": "collectible-complete", "tracks": [
        {"property": "scale", "keys": [[0, 1], [1, 2]]},
        {"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]})")});
    an->Play("collectible-complete");
    EXPECT_TRUE(an->IsInState("collectible-complete"));
    rt.RunFrames(30);  // 0.5 s
    // Halfway between the keys at 0 s and 1 s the scale is 1.5, and the single number drives both
    // x and y.
    EXPECT_NEAR(an->transform()->localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(an->transform()->localScale().y, 1.5f, 1e-3f);
    EXPECT_NEAR(an->GetComponent<SpriteRenderer>()->color.a, 0.0f, 1e-3f);
    rt.RunFrames(60);
    EXPECT_FLOAT_EQ(an->transform()->localScale().x, 2.0f);
    EXPECT_FALSE(an->isPlaying());
}

TEST_F(AnimatorTest, LoopWrapsAndUnknownStateIsReported) {
    Animator* an = Make({ReadState(R"({"name": "spin", "loop": true, "duration": 1,
        "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}]})")});
    an->Play("spin");
    rt.RunFrames(75);  // 1.25 s
    // 1.25 s wraps to 0.25 s in the one-second loop, a quarter of 360 degrees.
    EXPECT_NEAR(an->transform()->localEulerAngles().z, 90.0f, 0.1f);
    LogCapture log;
    an->Play("missing");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no animation state named 'missing'"));
    // A failed Play leaves the current state in place.
    EXPECT_TRUE(an->IsInState("spin"));
}

TEST(AnimatorStateData, BadStatesNameWhereTheyAreWrong) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each expected text is the path of the offending value, counted from 0. In the alpha case the
    // second key goes back in time from 1 to 0, so keys/1 is blamed, not keys/0.
    const Case cases[] = {
        {R"({"tracks": []})", "/name"},
        {R"({"name": "a", "tracks": [{"property": "size", "keys": [[0, 1]]}]})", "/tracks/0/property"},
        {R"({"name": "a", "tracks": [{"property": "color", "keys": [[0, 1]]}]})", "/tracks/0/keys/0"},
        {R"({"name": "a", "tracks": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]})", "/tracks/0/keys/1"},
        {R"({"name": "a", "duration": -1})", "/duration"},
    };
    for (const Case& c : cases) {
        std::string err;
        ReadState(c.json, &err);
        EXPECT_NE(err.find(c.error), std::string::npos) << c.json << " -> " << err;
    }
    std::string err;
    AnimatorState s = ReadState(R"({"name": "a", "tracks": [{"property": "position", "keys": [[0, 1, 2], [2, 3, 4]]}]})", &err);
    EXPECT_EQ(err, "");
    EXPECT_FLOAT_EQ(s.duration, 2.0f);  // defaults to the last key
}

}  // namespace
