// The light sensor benchmark: 8 lights (point and spot, four colours) among 40 boxes and 32
// sensors (points, circles read by any or all of their samples, colour rules). Times the sensors'
// own read of the outlines the lights already keep (each sensor's frame, the lights left as they
// are), and one whole frame of the scene; reports the heap allocations of steady frames and how
// many light passes were reused in a scene where nothing moves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_support.h"
#include "elements/light_sensor.h"
#include "lighting/light2d.h"
#include "platform/scene/game_object.h"

namespace glint::bench {
namespace {

using nlohmann::json;

constexpr int kLights = 8, kSensors = 32, kBoxes = 40;

// Writes the project (one scene) into a fresh temporary folder and returns it.
std::string WriteProject() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glint-sensor-bench-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (!dir) return {};
    std::filesystem::path root(dir);
    std::filesystem::create_directories(root / "scenes");
    json objects = json::array();
    objects.push_back({{"id", "camera"}, {"name", "Main Camera"}, {"position", {0, 0, -10}},
                       {"components", {{{"type", "Camera"}, {"orthographicSize", 9}}}}});
    const json colours[4] = {{1, 1, 1}, {0.1, 1, 1}, {1, 0.1, 1}, {1, 1, 0.1}};
    for (int i = 0; i < kLights; ++i) {
        const double a = i * 6.2831853 / kLights;
        objects.push_back({{"id", "light" + std::to_string(i)}, {"position", {6 * std::cos(a), 6 * std::sin(a)}},
                           {"rotation", i * 45 + 180},
                           {"components", {{{"type", "Light2D"}, {"Range", 10}, {"Angle", i % 2 ? 120 : 360},
                                            {"LightColor", colours[i % 4]}}}}});
    }
    unsigned seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) / 65536 % 1000 / 1000.0; };
    for (int i = 0; i < kBoxes; ++i)
        objects.push_back({{"id", "box" + std::to_string(i)}, {"position", {next() * 14 - 7, next() * 14 - 7}},
                           {"rotation", next() * 90},
                           {"components", {{{"type", "BoxCollider2D"}, {"size", {0.3 + next() * 0.8, 0.3 + next() * 0.8}}}}}});
    const char* accepts[4] = {"Any", "Cyan", "Magenta", "White"};
    for (int i = 0; i < kSensors; ++i) {
        json s = {{"type", "LightSensor"}, {"accepts", accepts[i % 4]}};
        if (i % 8 >= 4) s["radius"] = 0.3;
        if (i % 8 >= 6) s["coverage"] = "All";
        objects.push_back({{"id", "sensor" + std::to_string(i)},
                           {"position", {(i % 8) * 1.6 - 5.6, (i / 8) * 2.4 - 3.6}},
                           {"components", {s}}});
    }
    std::ofstream(root / "scenes" / "sensors.json") << json{{"objects", objects}}.dump(1);
    std::ofstream(root / "project.json")
        << json{{"scenes", {{{"name", "Sensors"}, {"path", "scenes/sensors.json"}}}},
                {"layers", {"Default"}},
                {"physics", {{"gravity", {0, 0}}}}}
               .dump(1);
    return root.string();
}

struct Run {
    std::string root;
    std::unique_ptr<Runtime> rt;
    std::vector<LightSensor*> sensors;
};

Run& Scene() {
    static Run run = [] {
        Run r;
        r.root = WriteProject();
        r.rt = LoadScene(r.root, 0, 10);
        if (!r.rt) std::exit(1);
        for (GameObject* go : r.rt->objects())
            if (auto* s = go->GetComponent<LightSensor>()) r.sensors.push_back(s);
        return r;
    }();
    return run;
}

// One frame of every sensor, the lights' outlines as the last frame left them.
void BM_SensorsRead(benchmark::State& state) {
    Run& run = Scene();
    int lit = 0;
    for (auto _ : state)
        for (LightSensor* s : run.sensors) {
            s->OnUpdate();
            lit += s->lit();
        }
    benchmark::DoNotOptimize(lit);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(run.sensors.size()));
    state.counters["sensors"] = static_cast<double>(run.sensors.size());
    // Seconds per sensor read, scaled to nanoseconds: the rate's count is in billions.
    state.counters["ns_per_sensor"] = benchmark::Counter(
        static_cast<double>(run.sensors.size()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SensorsRead)->Unit(benchmark::kMicrosecond);

// A whole frame of the static scene: heap allocations per frame (steady: none) and the share of
// light passes reused (nothing moves: all).
void BM_Frame(benchmark::State& state) {
    Run& run = Scene();
    run.rt->RunFrames(5);
    LightSwitches& switches = LightSwitches::Of(*run.rt);
    switches.stats = {};
    const int64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        run.rt->RunFrames(1);
        ++frames;
    }
    const auto stats = switches.stats;
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    state.counters["reused_share"] =
        static_cast<double>(stats.reused) / static_cast<double>(std::max<uint64_t>(1, stats.reused + stats.computed + stats.partial));
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glint::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove_all(glint::bench::Scene().root, ec);
    benchmark::Shutdown();
    return 0;
}
