// The scene module at sizes hostile level data can reach: tearing down many objects, a long
// parent chain, a project with very many tags; and the level switch of the shipped game (the
// heaviest level loaded over the lightest, then back).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_support.h"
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

// Switching from level 1 to the heaviest shipped level (the most colliders), timed to the end
// of the load.
void LevelSwitch(benchmark::State& state) {
    auto rt = LoadScene(ShippedAssets(), 1, 2);
    if (!rt) {
        state.SkipWithError("level 1 did not load");
        return;
    }
    const int heavy = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rt->scenes().Load(heavy);
        state.SetIterationTime(Since(t0));
        state.PauseTiming();
        rt->scenes().Load(1);
        state.ResumeTiming();
    }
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
    benchmark::RegisterBenchmark("LevelSwitch", LevelSwitch)
        ->Arg(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
