// Whole headless frames: the heaviest shipped level (the one with the most colliders) and the
// stress scene (scene C plus 50 moving bodies). Each frame is split into physics, scripts,
// lighting, culling and draw-list building, with its heap allocations counted.
//
// The split: two probe systems, installed before and after the platform's, time the fixed
// steps and the render step from inside the frame loop. Lighting runs inside the updates, so it
// is timed by running the lights' frame work once more after the frame (same state, same work),
// and draw-list building by building every renderer's geometry once more; scripts are the rest of
// the frame, culling the rest of the render step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "bench/bench_support.h"
#include "bench/scenes.h"
#include "lighting/light2d.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/services/preferences.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"

namespace glint::bench {
namespace {

using Clock = std::chrono::steady_clock;
double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

struct Phases {
    double fixedStart = 0, renderStart = 0;
    double physics = 0, render = 0;
    int steps = 0;
};
Phases gPhases;

struct FirstProbe : RuntimeSystem {
    void FixedStep(float) override { gPhases.fixedStart = Now(); }
    void Render() override { gPhases.renderStart = Now(); }
};
struct LastProbe : RuntimeSystem {
    void FixedStep(float) override {
        gPhases.physics += Now() - gPhases.fixedStart;
        ++gPhases.steps;
    }
    void Render() override { gPhases.render += Now() - gPhases.renderStart; }
};

struct Level {
    std::string project;
    int index = -1;
    std::string name;
    int colliders = 0;
};

// The shipped level with the most colliders, among those that load now.
Level Heaviest() {
    Level best;
    nlohmann::json project;
    std::ifstream in(ShippedAssets() + "/project.json");
    try {
        in >> project;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_bench: assets/project.json: %s\n", e.what());
        return best;
    }
    const auto& scenes = project["scenes"];
    for (int i = 1; i < static_cast<int>(scenes.size()); ++i) {  // 0 is the start menu
        const std::string path = scenes[static_cast<size_t>(i)].value("path", "");
        if (!std::filesystem::exists(ShippedAssets() + "/" + path)) continue;
        auto rt = LoadScene(ShippedAssets(), i, 1);
        if (!rt) continue;
        const int n = ColliderCount(*rt);
        if (n > best.colliders) best = {ShippedAssets(), i, path, n};
    }
    return best;
}

void Frames(benchmark::State& state, Level level) {
    auto first = std::make_shared<FirstProbe>();
    auto last = std::make_shared<LastProbe>();
    auto rt = LoadScene(level.project, level.index, 120, first, last);  // two seconds in: steady state
    if (!rt) {
        state.SkipWithError("scene did not load");
        return;
    }
    std::vector<Light2D*> lights = Lights(*rt);
    std::vector<Renderer*> renderers;
    rt->FindAll<Renderer>(renderers);
    DrawList scratch;
    double total = 0, physics = 0, render = 0, lighting = 0, drawList = 0;
    int64_t allocations = 0;
    int steps = 0;
    for (auto _ : state) {
        gPhases = {};
        const int64_t a0 = AllocationCount();
        const double t0 = Now();
        rt->Frame(1.0f / 60.0f);
        const double t1 = Now();
        allocations += AllocationCount() - a0;
        state.SetIterationTime(t1 - t0);
        total += t1 - t0;
        physics += gPhases.physics;
        render += gPhases.render;
        steps += gPhases.steps;
        // The side measurements, outside the frame's time.
        // With reuse off: the lighting column is the work of a full pass.
        LightSwitches::Of(*rt).reuse = false;
        const double l0 = Now();
        for (Light2D* l : lights) l->OnUpdate();
        const double l1 = Now();
        LightSwitches::Of(*rt).reuse = true;
        scratch.Clear();
        for (Renderer* r : renderers)
            if (r->isActiveAndEnabled()) r->Build(scratch);
        const double l2 = Now();
        lighting += l1 - l0;
        drawList += l2 - l1;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [&](double s) { return s / n * 1e6; };
    state.counters["physics_us"] = us(physics);
    state.counters["lighting_us"] = us(lighting);
    state.counters["scripts_us"] = us(std::max(0.0, total - physics - render - lighting));
    state.counters["culling_us"] = us(std::max(0.0, render - drawList));
    state.counters["drawlist_us"] = us(drawList);
    state.counters["steps_per_frame"] = steps / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["lights"] = static_cast<double>(lights.size());
    state.counters["renderers"] = static_cast<double>(renderers.size());
    state.counters["colliders"] = ColliderCount(*rt);
    state.counters["rtf"] = benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
    lights.clear();
    renderers.clear();
}

// The played frame: the level's shipped solution replayed in a session as a player plays it (the
// solution's own taps dismiss the first-time cards), timing only frames with the shot in flight:
// after the solution's last touch (the release) and before the win. At the win, or when the
// shot has flown for 20 s, the level starts again in a fresh session, untimed.
class Replay {
public:
    explicit Replay(int level) : level_(level) {
        char name[32];
        std::snprintf(name, sizeof name, "/solutions/%03d.json", level);
        solution_ = ShippedAssets() + name;
        std::snprintf(name, sizeof name, "LEVEL_%03d_COMPLETE", level);
        won_ = name;
    }
    // Steps untimed until the next frame is one with the shot in flight; false when the level
    // cannot be played.
    bool Ready() {
        for (int guard = 0; guard < 100; ++guard) {
            while (session_ && frame_ <= release_) Step();
            if (session_ && frame_ < release_ + 1200 && Preferences::GetInt(won_, 0) == 0) return true;
            if (!Restart()) return false;
        }
        return false;
    }
    void Step() {
        session_->Frame();
        ++frame_;
    }
    Runtime& runtime() { return session_->runtime(); }

private:
    bool Restart() {
        session_.reset();
        SessionOptions so;
        so.assets = ShippedAssets();
        session_ = std::make_unique<Session>(so);
        auto script = std::make_shared<ScriptedInput>();
        if (!session_->ok() || !script->LoadFile(solution_)) return false;
        release_ = script->events().empty() ? 0 : script->events().back().frame;
        session_->platform().input->SetSource(script);
        frame_ = 0;
        return session_->Start(level_);
    }

    int level_;
    std::string solution_, won_;
    std::unique_ptr<Session> session_;
    int frame_ = 0, release_ = 0;
};

void Played(benchmark::State& state, int level) {
    Replay replay(level);
    if (!replay.Ready()) {
        state.SkipWithError("the level's solution does not play");
        return;
    }
    int64_t allocations = 0;
    double lighting = 0;
    for (auto _ : state) {
        if (!replay.Ready()) {
            state.SkipWithError("the level's solution does not play");
            return;
        }
        const int64_t a0 = AllocationCount();
        const double t0 = Now();
        replay.Step();
        const double t1 = Now();
        allocations += AllocationCount() - a0;
        state.SetIterationTime(t1 - t0);
        // The lights' share, outside the frame's time: a full pass of each once more.
        std::vector<Light2D*> lights = Lights(replay.runtime());
        LightSwitches& switches = LightSwitches::Of(replay.runtime());
        switches.reuse = false;
        const double l0 = Now();
        for (Light2D* l : lights) l->OnUpdate();
        lighting += Now() - l0;
        switches.reuse = true;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["lighting_us"] = lighting / n * 1e6;
    state.counters["lights"] = static_cast<double>(Lights(replay.runtime()).size());
    state.counters["colliders"] = ColliderCount(replay.runtime());
    state.counters["rtf"] = benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Fn, class Arg>
void Register(const std::string& name, Fn fn, Arg arg) {
    benchmark::RegisterBenchmark(name.c_str(), fn, arg)
        ->Repetitions(30)
        ->MinTime(0.1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); })
        ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace glint::bench

int main(int argc, char** argv) {
    using namespace glint::bench;
    benchmark::Initialize(&argc, argv);
    Level heaviest = Heaviest();
    if (heaviest.index < 0) {
        std::printf("frame_bench: no shipped level loads yet; only the stress scene is measured\n");
    } else {
        std::printf("frame_bench: heaviest shipped level: %d (%s), %d colliders\n", heaviest.index,
                    heaviest.name.c_str(), heaviest.colliders);
        Register("Frame/shipped_" + std::to_string(heaviest.index), Frames, heaviest);
        // The same level played: cards dismissed, the shot in flight.
        Register("Frame/shipped_" + std::to_string(heaviest.index) + "_played", Played, heaviest.index);
    }
    Register("Frame/stress", Frames, Level{BenchAssets(), kStress, "stress", 0});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
