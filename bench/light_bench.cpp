// The light benchmarks: CastRays and DrawMesh per light per frame on the bench scenes, the exact
// visibility reference on the same scenes, and the cost of one ray through the light's query
// path and through the physics world. Before timing, each scene gets an untimed report pass:
// rays, outline entries, lit area against the exact area, heap allocations, overflows (scene E).
//
// Own flags: --report_out=FILE writes that report as JSON (the timings go to --benchmark_out);
// --dump_outlines=FILE writes the raw outline of every light of every scene (scene E at every
// sweep position) and exits, so two builds can be checked for the very same outlines with cmp;
// --no_partial turns the lights' partial passes off (a frame is then kept or recomputed in full).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "bench/bench_support.h"
#include "bench/exact_visibility.h"
#include "bench/scenes.h"
#include "lighting/light2d.h"
#include "platform/physics/ray_fan.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint::bench {
namespace {

constexpr int kRepetitions = 30;
constexpr int kSweepFrames = 600;
constexpr double kPi = 3.141592653589793;

const char* kLabels[kSceneCount] = {"A", "B", "C", "D", "E", "F", "stress"};

struct SceneRun {
    int index = -1;
    std::unique_ptr<Runtime> rt;
    std::vector<Light2D*> lights;
    std::vector<Vec2> path;  // scene E: where the light is, frame by frame
    size_t step = 0;
    std::vector<std::vector<Vec2>> directions;  // per light, the single casts of one frame
    ExactVisibility exact;
};

SceneRun gRun;
bool gPartial = true;  // --no_partial: the lights' updates make no partial passes
nlohmann::json gReport = nlohmann::json::object();

double FanArea(const Light2D& l) {
    // The drawn mesh: every written triangle of the fan, wound clockwise (lights here are unscaled).
    auto v = l.vertBuffer();
    auto t = l.triBuffer();
    double area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] == 0 && t[i + 1] == 0 && t[i + 2] == 0) continue;
        const Vec3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])], c = v[static_cast<size_t>(t[i + 2])];
        area -= 0.5 * ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
    }
    return area;
}

ExactVisibility::Result Exact(SceneRun& run, const Light2D& l) {
    const Transform* t = l.transform();
    const double psi = t->eulerAngles().z;
    const double start = (90.0 + psi - l.Angle * 0.5) * kPi / 180.0;
    const double span = l.Angle >= 360.0f ? 2 * kPi : l.Angle * kPi / 180.0;
    return run.exact.Compute(*run.rt, t->position().xy(), l.Range, l.ShadowMask, start, span);
}

void MoveLight(SceneRun& run) {
    if (run.path.empty()) return;
    Vec2 p = run.path[run.step++ % run.path.size()];
    run.lights[0]->transform()->setPosition({p.x, p.y, 0});
}

// One light frame, measured but not timed: rays, entries, area against the exact area.
struct Sample {
    double single = 0, multi = 0, entries = 0, fan = 0, exact = 0;
    bool overflow = false;
};

Sample Measure(SceneRun& run, Light2D& l, std::vector<Vec2>* dirs) {
    Sample s;
    RecordDirections(dirs);
    const RayCounts before = RayCountsNow();
    l.CastRays();
    const RayCounts after = RayCountsNow();
    RecordDirections(nullptr);
    l.DrawMesh();
    s.single = static_cast<double>(after.single - before.single);
    s.multi = static_cast<double>(after.multi - before.multi);
    s.entries = static_cast<double>(l.raycastHits().size());
    s.overflow = l.raycastHits().size() >= static_cast<size_t>(l.MaxVertCount);
    s.fan = FanArea(l);
    s.exact = Exact(run, l).area;
    return s;
}

void ReportScene(SceneRun& run) {
    nlohmann::json scene;
    scene["lights"] = run.lights.size();
    nlohmann::json perLight = nlohmann::json::array();
    run.directions.assign(run.lights.size(), {});
    double single = 0, multi = 0, entries = 0, fan = 0, exact = 0;
    for (size_t i = 0; i < run.lights.size(); ++i) {
        run.directions[i].reserve(20000);
        Sample s = Measure(run, *run.lights[i], &run.directions[i]);
        perLight.push_back({{"rays", s.single},
                            {"multiRays", s.multi},
                            {"entries", s.entries},
                            {"fanArea", s.fan},
                            {"exactArea", s.exact},
                            {"areaDiffPct", 100.0 * (s.fan - s.exact) / s.exact}});
        single += s.single, multi += s.multi, entries += s.entries, fan += s.fan, exact += s.exact;
    }
    const double n = static_cast<double>(run.lights.size());
    scene["perLight"] = perLight;
    scene["raysPerLight"] = single / n;
    scene["multiRaysPerLight"] = multi / n;
    scene["entriesPerLight"] = entries / n;
    scene["areaDiffPct"] = 100.0 * (fan - exact) / exact;

    // Steady state: the light path of 20 frames, allocations counted.
    for (int w = 0; w < 3; ++w)
        for (Light2D* l : run.lights) l->CastRays(), l->DrawMesh();
    const int64_t a0 = AllocationCount();
    for (int f = 0; f < 20; ++f)
        for (Light2D* l : run.lights) {
            MoveLight(run);
            l->CastRays();
            l->DrawMesh();
        }
    scene["allocationsPerFrame"] = static_cast<double>(AllocationCount() - a0) / 20.0;

    if (!run.path.empty()) {  // scene E: the whole sweep, twice; the second lap is the steady state
        run.step = 0;
        const int64_t lap0 = AllocationCount();
        for (int f = 0; f < kSweepFrames; ++f) {
            MoveLight(run);
            run.lights[0]->CastRays();
            run.lights[0]->DrawMesh();
        }
        const int64_t lap1 = AllocationCount();
        for (int f = 0; f < kSweepFrames; ++f) {
            MoveLight(run);
            run.lights[0]->CastRays();
            run.lights[0]->DrawMesh();
        }
        const int64_t lap2 = AllocationCount();  // before the report itself allocates
        scene["firstLapAllocations"] = lap1 - lap0;
        scene["allocationsPerFrame"] = static_cast<double>(lap2 - lap1) / kSweepFrames;
        run.step = 0;
        int overflows = 0;
        double maxEntries = 0, sumEntries = 0, sumRays = 0, sumDiff = 0;
        int diffs = 0;
        for (int f = 0; f < kSweepFrames; ++f) {
            MoveLight(run);
            Light2D& l = *run.lights[0];
            const RayCounts before = RayCountsNow();
            l.CastRays();
            sumRays += static_cast<double>(RayCountsNow().single - before.single);
            l.DrawMesh();
            const double e = static_cast<double>(l.raycastHits().size());
            sumEntries += e;
            maxEntries = std::max(maxEntries, e);
            if (l.raycastHits().size() >= static_cast<size_t>(l.MaxVertCount)) {
                ++overflows;
            } else if (f % 10 == 0) {
                const double ex = Exact(run, l).area;
                sumDiff += 100.0 * (FanArea(l) - ex) / ex;
                ++diffs;
            }
        }
        scene["sweepFrames"] = kSweepFrames;
        scene["overflowFrames"] = overflows;
        scene["overflowPct"] = 100.0 * overflows / kSweepFrames;
        scene["sweepMaxEntries"] = maxEntries;
        scene["sweepMeanEntries"] = sumEntries / kSweepFrames;
        scene["sweepMeanRays"] = sumRays / kSweepFrames;
        scene["sweepAreaDiffPct"] = diffs ? sumDiff / diffs : 0;
        run.step = 0;
    }
    gReport[kLabels[run.index]] = scene;
}

SceneRun& Use(int index) {
    if (gRun.index == index) return gRun;
    gRun.lights.clear();
    gRun.rt.reset();  // one runtime at a time: the physics queries go to the current one
    gRun = SceneRun{};
    gRun.index = index;
    gRun.rt = LoadScene(BenchAssets(), index, 3);
    if (!gRun.rt) std::exit(1);
    LightSwitches::Of(*gRun.rt).partial = gPartial;
    gRun.lights = Lights(*gRun.rt);
    if (index == kSceneE) gRun.path = SweepPath(kSweepFrames);
    if (!gReport.contains(kLabels[index])) {
        ReportScene(gRun);
    } else {  // loaded again after another scene: only the directions of one frame's casts
        gRun.directions.assign(gRun.lights.size(), {});
        for (size_t i = 0; i < gRun.lights.size(); ++i) {
            gRun.directions[i].reserve(20000);
            RecordDirections(&gRun.directions[i]);
            gRun.lights[i]->CastRays();
            RecordDirections(nullptr);
        }
    }
    return gRun;
}

void PerLight(benchmark::State& state, size_t lights) {
    state.counters["per_light"] =
        benchmark::Counter(static_cast<double>(lights), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CastRays(benchmark::State& state, int index) {
    SceneRun& run = Use(index);
    for (auto _ : state) {
        MoveLight(run);
        for (Light2D* l : run.lights) l->CastRays();
        benchmark::ClobberMemory();
    }
    PerLight(state, run.lights.size());
    const auto& r = gReport[kLabels[index]];
    state.counters["rays"] = r.value("sweepMeanRays", r["raysPerLight"].get<double>());
    state.counters["entries"] = r.value("sweepMeanEntries", r["entriesPerLight"].get<double>());
}

void DrawMesh(benchmark::State& state, int index) {
    SceneRun& run = Use(index);
    for (Light2D* l : run.lights) l->CastRays();
    for (auto _ : state) {
        for (Light2D* l : run.lights) l->DrawMesh();
        benchmark::ClobberMemory();
    }
    PerLight(state, run.lights.size());
}

void ExactReference(benchmark::State& state, int index) {
    SceneRun& run = Use(index);
    for (auto _ : state) {
        MoveLight(run);
        for (Light2D* l : run.lights) benchmark::DoNotOptimize(Exact(run, *l).area);
    }
    PerLight(state, run.lights.size());
}

// One frame's single casts of every light, through the light's query path (gathering included).
void RayQuery(benchmark::State& state, int index) {
    SceneRun& run = Use(index);
    run.step = 0;
    MoveLight(run);
    RayFan rays;
    size_t casts = 0;
    for (auto& d : run.directions) casts += d.size();
    for (auto _ : state) {
        for (size_t i = 0; i < run.lights.size(); ++i) {
            const Light2D& l = *run.lights[i];
            rays.Begin(*run.rt, l.transform()->position().xy(), l.Range, l.ShadowMask);
            for (Vec2 d : run.directions[i]) benchmark::DoNotOptimize(rays.Cast(d));
        }
    }
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(casts),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same casts through the physics world's general query.
void WorldRay(benchmark::State& state, int index) {
    SceneRun& run = Use(index);
    run.step = 0;
    MoveLight(run);
    size_t casts = 0;
    for (auto& d : run.directions) casts += d.size();
    for (auto _ : state) {
        for (size_t i = 0; i < run.lights.size(); ++i) {
            const Light2D& l = *run.lights[i];
            const Vec2 p0 = l.transform()->position().xy();
            for (Vec2 d : run.directions[i]) benchmark::DoNotOptimize(Physics2D::Raycast(p0, d, l.Range, l.ShadowMask));
        }
    }
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(casts),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- interleaved against the reference -----------------------------------------------------

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The interleaved runs' counters: light and reference seconds over `frames` light-frames.
void ReportInterleaved(benchmark::State& state, double light, double exact, double frames) {
    state.counters["light_us"] = light / frames * 1e6;
    state.counters["exact_us"] = exact / frames * 1e6;
    state.counters["ratio"] = exact > 0 ? light / exact : 0;
}

// What moves between frames.
enum class Motion { None, OneBall, AllBodies, Light };
const char* MotionName(Motion m) {
    switch (m) {
        case Motion::None: return "static";
        case Motion::OneBall: return "one_ball";
        case Motion::AllBodies: return "all_moving";
        default: return "light_moving";
    }
}

// Moves what the motion names by a small step back and forth and steps the physics once
// (untimed), so the shapes the rays hit are where the colliders are.
// `nearest`: the ball is the one nearest to a light; otherwise the first circle the runtime lists
// (what the outline dump has always moved, so dumps from older builds still compare).
void Move(SceneRun& run, Motion m, int frame, bool nearest = true) {
    if (m == Motion::None) return;
    if (m == Motion::Light) return MoveLight(run);
    const float step = (frame % 40 < 20 ? 0.03f : -0.03f);
    std::vector<Collider2D*> all;
    run.rt->FindAll(all);
    if (m == Motion::OneBall && !nearest) {
        for (Collider2D* c : all)
            if (c->type().name() == "CircleCollider2D") {
                all.assign(1, c);
                break;
            }
    } else if (m == Motion::OneBall) {
        // The ball nearest to a light (the lowest instance id on a tie), so every run moves the
        // same one and it is in a light's reach.
        Collider2D* ball = nullptr;
        float best = INFINITY;
        for (Collider2D* c : all) {
            if (c->type().name() != "CircleCollider2D") continue;
            for (Light2D* l : run.lights) {
                const float d = Vec2::Distance(c->transform()->position().xy(), l->transform()->position().xy());
                if (d < best || (d == best && ball && c->instanceId() < ball->instanceId())) best = d, ball = c;
            }
        }
        all.assign(1, ball);
    }
    for (Collider2D* c : all) {
        if (!c) continue;
        Transform* t = c->transform();
        const Vec3 p = t->position();
        t->setPosition({p.x + step, p.y + 0.5f * step, p.z});
    }
    if (auto* w = run.rt->GetSystem<PhysicsWorld>()) w->FixedStep(0);
}

// Each iteration: the motion, every light's frame work (timed), then the exact reference of
// every light (timed apart), so a noisy phase of the machine moves both sides of the ratio.
// `update`: the frame's real work (OnUpdate, reusing what did not change); otherwise the full
// pass (CastRays + DrawMesh).
void Versus(benchmark::State& state, int index, Motion motion, bool update) {
    SceneRun& run = Use(index);
    run.step = 0;
    double light = 0, exact = 0;
    int frame = 0;
    LightSwitches& switches = LightSwitches::Of(*run.rt);
    switches.reuse = true;
    for (Light2D* l : run.lights) l->OnUpdate();  // a first pass to reuse from
    switches.stats = {};
    for (auto _ : state) {
        Move(run, motion, frame++);
        const auto t0 = Clock::now();
        for (Light2D* l : run.lights) {
            if (update) {
                l->OnUpdate();
            } else {
                l->CastRays();
                l->DrawMesh();
            }
        }
        const auto t1 = Clock::now();
        for (Light2D* l : run.lights) benchmark::DoNotOptimize(Exact(run, *l).area);
        const auto t2 = Clock::now();
        light += Seconds(t0, t1);
        exact += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(run.lights.size());
    ReportInterleaved(state, light, exact, n);
    // What the lights' frames were (update mode): kept, recast in part, recomputed in full.
    const Light2D::ReuseStats st = switches.stats;
    const double frames = static_cast<double>(st.reused + st.partial + st.computed);
    state.counters["reused_pct"] = frames > 0 ? 100.0 * static_cast<double>(st.reused) / frames : 0;
    state.counters["partial_pct"] = frames > 0 ? 100.0 * static_cast<double>(st.partial) / frames : 0;
    state.counters["full_pct"] = frames > 0 ? 100.0 * static_cast<double>(st.computed) / frames : 0;
    run.step = 0;
}

// --- scaling and far colliders --------------------------------------------------------------

// A runtime of its own: L lights (range 6) and N boxes of 0.3 to 0.9 over a square sized so
// that about 12 boxes fall within each light's range, plus `far` boxes 20 to 60 units away from
// every light. `far` = -1 lays the N boxes (0.1 to 0.3) all within one light's range instead,
// spread evenly over the disc of radius 5.5 around it. Built from scene A's project (its light
// and its ten far boxes stay).
struct Field {
    std::unique_ptr<Runtime> rt;
    std::vector<Light2D*> lights;
};

Field MakeField(int n, int lights, int far) {
    Field f;
    gRun.lights.clear();
    gRun.rt.reset();
    gRun = SceneRun{};
    f.rt = LoadScene(BenchAssets(), kSceneA, 1);
    if (!f.rt) std::exit(1);
    uint64_t seed = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(n * 131 + lights * 7 + far + 1);
    auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return static_cast<float>((seed >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    const bool reach = far < 0;
    const float side = std::sqrt(static_cast<float>(n) * 3.14159f * 36.0f / 12.0f);
    auto box = [&](Vec2 at) {
        GameObject* go = f.rt->CreateObject("Box");
        go->transform()->setPosition({at.x, at.y, 0});
        go->transform()->setLocalEulerAngles({0, 0, next() * 360});
        const float lo = reach ? 0.1f : 0.3f, span = reach ? 0.2f : 0.6f;
        go->AddComponent<BoxCollider2D>()->size = {lo + span * next(), lo + span * next()};
    };
    for (int i = 0; i < n; ++i) {
        if (!reach) {
            box({(next() - 0.5f) * side, (next() - 0.5f) * side});
            continue;
        }
        const float a = next() * 6.2831853f, d = 5.5f * std::sqrt(next());
        box({std::cos(a) * d, std::sin(a) * d});
    }
    for (int i = 0; i < far; ++i) {
        const float a = next() * 6.2831853f, d = side * 0.5f + 20 + 40 * next();
        box({std::cos(a) * d, std::sin(a) * d});
    }
    for (int i = 0; i < lights; ++i) {
        GameObject* go = f.rt->CreateObject("Light");
        if (!reach) go->transform()->setPosition({(next() - 0.5f) * side, (next() - 0.5f) * side, 0});
        go->AddComponent<Light2D>()->Range = 6;
    }
    f.rt->RunFrames(2);
    f.lights = Lights(*f.rt);
    std::erase_if(f.lights, [](Light2D* l) { return l->gameObject()->name() != "Light"; });  // scene A's own is out
    return f;
}

void Scaling(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), lights = static_cast<int>(state.range(1)),
              far = static_cast<int>(state.range(2));
    Field f = MakeField(n, lights, far);
    ExactVisibility exact;
    double light = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (Light2D* l : f.lights) l->CastRays(), l->DrawMesh();
        const auto t1 = Clock::now();
        for (Light2D* l : f.lights) {
            const Transform* t = l->transform();
            benchmark::DoNotOptimize(exact.Compute(*f.rt, t->position().xy(), l->Range, l->ShadowMask, 0, 7).area);
        }
        const auto t2 = Clock::now();
        light += Seconds(t0, t1);
        ref += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double k = static_cast<double>(state.iterations()) * static_cast<double>(f.lights.size());
    ReportInterleaved(state, light, ref, k);
    f.lights.clear();
    f.rt.reset();
}

void Register(const std::string& name, void (*fn)(benchmark::State&, int), int index) {
    benchmark::RegisterBenchmark((name + "/" + kLabels[index]).c_str(), fn, index)
        ->Repetitions(kRepetitions)
        ->MinTime(0.02)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); })
        ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace glint::bench

namespace glint::bench {
namespace {
int DumpOutlines(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    auto dump = [&](const Light2D& l) {
        for (const auto& e : l.raycastHits()) out.write(reinterpret_cast<const char*>(&e), sizeof e);
        out.write("|", 1);
    };
    Light2D::ReuseStats st;  // over every scene's runtime
    for (int s : {kSceneA, kSceneB, kSceneC, kSceneD, kSceneE, kSceneF, kStress}) {
        Use(s);
        for (Light2D* l : gRun.lights) l->CastRays(), dump(*l);
        gRun.step = 0;
        for (int f = 0; !gRun.path.empty() && f < kSweepFrames; ++f) {
            MoveLight(gRun);
            gRun.lights[0]->CastRays();
            dump(*gRun.lights[0]);
        }
        if (s == kStress)  // moving bodies: the lights of whole frames
            for (int f = 0; f < 120; ++f) {
                gRun.rt->Frame(1.0f / 60.0f);
                for (Light2D* l : gRun.lights) dump(*l);
            }
        if (s == kSceneC)  // the frame's own work (reuse, partial passes): one ball, then every body moving
            for (Motion m : {Motion::OneBall, Motion::AllBodies})
                for (int f = 0; f < 80; ++f) {
                    Move(gRun, m, f, false);
                    for (Light2D* l : gRun.lights) l->OnUpdate(), dump(*l);
                }
        const Light2D::ReuseStats& one = LightSwitches::Of(*gRun.rt).stats;
        st.reused += one.reused, st.partial += one.partial, st.computed += one.computed;
    }
    gRun.lights.clear();
    gRun.rt.reset();
    std::fprintf(stderr, "light_bench: frames of OnUpdate: %llu reused, %llu partial, %llu full\n",
                 static_cast<unsigned long long>(st.reused), static_cast<unsigned long long>(st.partial),
                 static_cast<unsigned long long>(st.computed));
    if (!out) std::fprintf(stderr, "light_bench: cannot write %s\n", file.c_str());
    return out ? 0 : 1;
}
}  // namespace
}  // namespace glint::bench

int main(int argc, char** argv) {
    using namespace glint::bench;
    std::string reportOut;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--report_out=", 13) == 0) reportOut = argv[i] + 13;
        else if (std::strncmp(argv[i], "--dump_outlines=", 16) == 0) return DumpOutlines(argv[i] + 16);
        else if (std::strcmp(argv[i], "--no_partial") == 0) gPartial = false;  // to compare
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    auto stats = [](benchmark::internal::Benchmark* b) {
        b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); })
            ->ReportAggregatesOnly(true);
    };
    struct VersusCase {
        int scene;
        Motion motion;
    };
    for (VersusCase c : {VersusCase{kSceneA, Motion::None}, VersusCase{kSceneB, Motion::None},
                         VersusCase{kSceneC, Motion::None}, VersusCase{kSceneD, Motion::None},
                         VersusCase{kSceneC, Motion::OneBall}, VersusCase{kSceneC, Motion::AllBodies},
                         VersusCase{kSceneE, Motion::Light}})
        for (bool update : {true, false}) {
            const std::string name = std::string("Versus/") + kLabels[c.scene] + "/" + MotionName(c.motion) + "/" +
                                     (update ? "update" : "full");
            stats(benchmark::RegisterBenchmark(name.c_str(), Versus, c.scene, c.motion, update)
                      ->Repetitions(kRepetitions)
                      ->MinTime(0.02)
                      ->UseManualTime()
                      ->Unit(benchmark::kMicrosecond));
        }
    for (int s : {kSceneA, kSceneB, kSceneC, kSceneD, kSceneE}) {
        Register("CastRays", CastRays, s);
        Register("DrawMesh", DrawMesh, s);
        Register("ExactReference", ExactReference, s);
        Register("RayQuery", RayQuery, s);
        Register("WorldRay", WorldRay, s);
    }
    // Last: these build runtimes of their own, and the scene runs above keep per-scene state.
    for (int far : {0, 500, 5000})
        stats(benchmark::RegisterBenchmark("Far", Scaling)
                  ->Args({50, 1, far})
                  ->Repetitions(10)
                  ->MinTime(0.01)
                  ->UseManualTime()
                  ->Unit(benchmark::kMicrosecond));
    for (int lights : {1, 8, 32})
        for (int n : {10, 50, 200, 1000, 5000})
            stats(benchmark::RegisterBenchmark("Scaling", Scaling)
                      ->Args({n, lights, 0})
                      ->Repetitions(5)
                      ->MinTime(0.01)
                      ->UseManualTime()
                      ->Unit(benchmark::kMicrosecond));
    for (int n : {10, 30, 100, 300, 1000})  // every collider within the light's range
        stats(benchmark::RegisterBenchmark("Reach", Scaling)
                  ->Args({n, 1, -1})
                  ->Repetitions(5)
                  ->MinTime(0.01)
                  ->UseManualTime()
                  ->Unit(benchmark::kMicrosecond));
    benchmark::RunSpecifiedBenchmarks();
    Use(kSceneF);  // accuracy only
    gRun.lights.clear();
    gRun.rt.reset();
    benchmark::Shutdown();
    const std::string text = gReport.dump(1);
    std::printf("%s\n", text.c_str());
    if (!reportOut.empty()) {
        std::ofstream out(reportOut);
        out << text << "\n";
        if (!out) std::fprintf(stderr, "light_bench: cannot write %s\n", reportOut.c_str());
    }
    return 0;
}
