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

#include "bench/bench_support.h"
#include "bench/scenes.h"
#include "lighting/light2d.h"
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

void Register(const std::string& name, Level level) {
    benchmark::RegisterBenchmark(name.c_str(), Frames, level)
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
        Register("Frame/shipped_" + std::to_string(heaviest.index), heaviest);
    }
    Register("Frame/stress", {BenchAssets(), kStress, "stress", 0});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
