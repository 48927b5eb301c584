// The scene module at sizes hostile level data can reach: tearing down many objects, a long
// parent chain, a project with very many tags; and the level switch of the shipped game, to
// every level from level 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/bench_support.h"
#include "platform/data/level_data.h"
#include "platform/scene/project.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint::bench {
namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Creating n root objects, one frame, and the teardown of the runtime (timed: the teardown).
void Teardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        for (int i = 0; i < n; ++i) rt->CreateObject("o");
        rt->Frame(1.0f / 60.0f);
        const auto t0 = Clock::now();
        rt.reset();
        state.SetIterationTime(Since(t0));
    }
    state.SetComplexityN(n);
}

// Every object destroyed in one frame (the deferred destruction at the end of the frame).
void DestroyAllInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Runtime rt;
        std::vector<GameObject*> made;
        for (int i = 0; i < n; ++i) made.push_back(rt.CreateObject("o"));
        rt.Frame(1.0f / 60.0f);
        const auto t0 = Clock::now();
        for (GameObject* go : made) rt.Destroy(go);
        rt.Frame(1.0f / 60.0f);
        state.SetIterationTime(Since(t0));
    }
    state.SetComplexityN(n);
}

// A chain of n objects, each the child of the one before: built, one frame, torn down.
void ParentChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            Runtime rt;
            Transform* parent = nullptr;
            for (int i = 0; i < n; ++i) parent = rt.CreateObject("link", parent)->transform();
            rt.Frame(1.0f / 60.0f);
        }
        state.SetIterationTime(Since(t0));
    }
    state.SetComplexityN(n);
}

// n distinct tags added to a project, then each looked up once (what loading a project and its
// tagged objects does).
void Tags(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("tag" + std::to_string(i));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ProjectSettings p;
        for (const auto& s : names) p.AddTag(s);
        int found = 0;
        for (const auto& s : names) found += p.HasTag(s);
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(Since(t0));
    }
    state.SetComplexityN(n);
}

// Switching from level 1 to a shipped level, timed to the end of the load (the outgoing level's
// teardown included). Each iteration then switches back and does the same switch once more
// with the template instances read from JSON (the reference the compact forms replace), so a
// noisy moment of a shared machine moves both. `first_ms`: the first switch of a fresh runtime
// to the level, which also checks its templates into compact forms.
void LevelSwitch(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double first = 0;
    {
        auto rt = LoadScene(ShippedAssets(), 1, 2);
        if (!rt) return state.SkipWithError("level 1 did not load");
        const auto t0 = Clock::now();
        rt->scenes().Load(level);
        first = Since(t0);
        if (rt->scenes().activeIndex() != level) return state.SkipWithError("the level did not load");
    }
    auto rt = LoadScene(ShippedAssets(), 1, 2);
    LevelData* data = rt->GetSystem<LevelData>();
    double fromJson = 0;
    int objects = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rt->scenes().Load(level);
        state.SetIterationTime(Since(t0));
        state.PauseTiming();
        if (rt->scenes().activeIndex() != level) return state.SkipWithError("the level did not load");
        objects = rt->liveObjectCount();
        rt->scenes().Load(1);
        data->SetTemplateForms(false);
        const auto t1 = Clock::now();
        rt->scenes().Load(level);
        fromJson += Since(t1);
        if (rt->scenes().activeIndex() != level) return state.SkipWithError("the level did not load from JSON");
        rt->scenes().Load(1);
        data->SetTemplateForms(true);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["first_ms"] = first * 1e3;
    state.counters["from_json_ms"] = benchmark::Counter(fromJson * 1e3, benchmark::Counter::kAvgIterations);
}

void Scaled(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes) {
    for (int64_t s : sizes) b->Arg(s);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity()->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace glint::bench

int main(int argc, char** argv) {
    using namespace glint::bench;
    benchmark::Initialize(&argc, argv);
    Scaled(benchmark::RegisterBenchmark("Teardown", Teardown), {10000, 30000, 100000});
    Scaled(benchmark::RegisterBenchmark("DestroyAllInOneFrame", DestroyAllInOneFrame), {10000, 30000, 100000});
    Scaled(benchmark::RegisterBenchmark("ParentChain", ParentChain), {3000, 10000, 30000});
    Scaled(benchmark::RegisterBenchmark("Tags", Tags), {10000, 30000, 100000});
    // Every level of the shipped project (scene 0, the start screen, only loads the last level
    // played and keeps its music across loads: not a level to switch to).
    int scenes = 0;
    if (auto rt = LoadScene(ShippedAssets(), 1, 0)) scenes = rt->scenes().sceneCount();
    auto* b = benchmark::RegisterBenchmark("LevelSwitch", LevelSwitch);
    for (int i = 1; i < scenes; ++i) b->Arg(i);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7)->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
