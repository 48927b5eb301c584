// Frame-time distributions per shipped level: every level opened as the browser's benchmark opens
// it (a fresh session, first-time cards on, nothing touched), then each frame timed on its own,
// so the slow frames show as p95, p99 and max beside the median. Levels are interleaved over
// several rounds so that a noisy moment of a shared machine spreads over all of them.
//   spike_bench [--play] [--session] [--verbose] [--frames N] [--warm N] [--rounds N] [--levels A-B] [--draw] [--out FILE]
// --play replays the level's shipped solution (aiming, the shot, the win) instead of leaving it
// idle, and times every frame from the first; --draw renders into a 720 x 1280 offscreen image
// with SDL's software renderer (its fill time counts), so sprites, text and every other texture
// are made as they are in the game's window; without it the runtime runs headless (draw lists,
// no pixels). Beside each frame's time, the render module's one-off work in it: sprites painted
// at a new size and strings made into textures (platform/render/render_stats.h); --verbose lists
// every frame that had any.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "bench/bench_support.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_system.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int frames = 300, warm = 30, rounds = 3, first = 1, last = -1;
    bool draw = false, play = false, verbose = false, session = false;
    std::string out;
};

double Pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

int SceneCount() {
    nlohmann::json project;
    std::ifstream in(glint::bench::ShippedAssets() + "/project.json");
    try {
        in >> project;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spike_bench: assets/project.json: %s\n", e.what());
        return 0;
    }
    return static_cast<int>(project["scenes"].size());
}

struct Frames {
    std::vector<double> ms, rest;  // whole frame; without its paints and text renders
    int64_t paints = 0, texts = 0;
    double paintMs = 0, textMs = 0, worstPaintMs = 0, worstTextMs = 0;
};

glint::SessionOptions SessionFor(const Options& o) {
    glint::SessionOptions so;
    so.assets = glint::bench::ShippedAssets();
    if (o.draw) so.render = glint::RenderOptions::Offscreen(720, 1280);
    return so;
}

// One visit of `level`: in a fresh session, or with --session in the one the round plays every
// level in (as a player goes from level to level: what earlier levels painted is kept); idle,
// `warm` frames then `frames` frames timed one by one; playing, every frame of the solution and
// 120 after it.
bool Visit(const Options& o, int level, Frames& f, glint::Session* shared) {
    const glint::SessionOptions so = SessionFor(o);
    std::unique_ptr<glint::Session> own;
    if (!shared) own = std::make_unique<glint::Session>(so);
    glint::Session& s = shared ? *shared : *own;
    if (!s.ok()) return false;
    int frames = o.frames, warm = o.warm;
    if (o.play) {
        char name[32];
        std::snprintf(name, sizeof name, "/solutions/%03d.json", level);
        auto script = std::make_shared<glint::ScriptedInput>();
        if (!script->LoadFile(so.assets + name)) return false;
        s.platform().input->SetSource(script);
        frames = (script->events().empty() ? 0 : script->events().back().frame) + 120;
        warm = 0;
    }
    if (!s.Start(level)) return false;
    for (int i = 0; i < warm; ++i) s.Frame();
    glint::RenderStats& stats = glint::RenderStats::Now();
    for (int i = 0; i < frames; ++i) {
        const glint::RenderStats before = stats;
        const auto t0 = Clock::now();
        s.Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const double paint = (stats.paintSeconds - before.paintSeconds) * 1e3;
        const double text = (stats.textSeconds - before.textSeconds) * 1e3;
        f.ms.push_back(ms);
        f.rest.push_back(std::max(0.0, ms - paint - text));
        f.paints += stats.spritePaints - before.spritePaints;
        f.texts += stats.textRenders - before.textRenders;
        f.paintMs += paint, f.textMs += text;
        f.worstPaintMs = std::max(f.worstPaintMs, paint);
        f.worstTextMs = std::max(f.worstTextMs, text);
        if (o.verbose && (stats.spritePaints != before.spritePaints || stats.textRenders != before.textRenders))
            std::printf("level %d frame %d: %.2f ms; %ld paints %.2f ms, %ld texts %.2f ms\n", level, i + 1, ms,
                        static_cast<long>(stats.spritePaints - before.spritePaints), paint,
                        static_cast<long>(stats.textRenders - before.textRenders), text);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // --verbose lines as they come
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
        if (!std::strcmp(argv[i], "--frames")) o.frames = std::atoi(next());
        else if (!std::strcmp(argv[i], "--warm")) o.warm = std::atoi(next());
        else if (!std::strcmp(argv[i], "--rounds")) o.rounds = std::atoi(next());
        else if (!std::strcmp(argv[i], "--draw")) o.draw = true;
        else if (!std::strcmp(argv[i], "--play")) o.play = true;
        else if (!std::strcmp(argv[i], "--verbose")) o.verbose = true;
        else if (!std::strcmp(argv[i], "--session")) o.session = true;
        else if (!std::strcmp(argv[i], "--out")) o.out = next();
        else if (!std::strcmp(argv[i], "--levels")) {
            const char* a = next();
            o.first = std::atoi(a);
            const char* dash = std::strchr(a, '-');
            o.last = dash ? std::atoi(dash + 1) : o.first;
        } else {
            std::fprintf(stderr, "spike_bench: unknown argument '%s'\n", argv[i]);
            return 2;
        }
    }
    const int count = SceneCount();
    if (o.last < 0 || o.last >= count) o.last = count - 1;
    if (count < 2 || o.first < 1 || o.first > o.last || o.frames < 1 || o.rounds < 1) {
        std::fprintf(stderr, "spike_bench: nothing to measure (levels %d-%d of %d scenes)\n", o.first, o.last, count);
        return 2;
    }
    std::vector<Frames> times(static_cast<size_t>(o.last + 1));
    for (int r = 0; r < o.rounds; ++r) {
        std::unique_ptr<glint::Session> shared;
        if (o.session) shared = std::make_unique<glint::Session>(SessionFor(o));
        for (int level = o.first; level <= o.last; ++level)
            if (!Visit(o, level, times[static_cast<size_t>(level)], shared.get()))
                std::fprintf(stderr, "spike_bench: level %d did not start\n", level);
    }

    nlohmann::json result = {{"draw", o.draw}, {"play", o.play}, {"session", o.session}, {"frames", o.frames}, {"rounds", o.rounds},
                             {"levels", nlohmann::json::array()}};
    std::printf("%s, %s, %s, %d rounds\n", o.draw ? "drawn (software, 720 x 1280)" : "headless",
                o.play ? "the solution played" : "idle", o.session ? "one session per round" : "a session per level",
                o.rounds);
    std::printf("level | frames | median | p95 | p99 | max (ms) | without paints and text: p99 | max (ms) | "
                "paints | paint ms (worst frame) | texts | text ms (worst frame)\n");
    for (int level = o.first; level <= o.last; ++level) {
        const Frames& f = times[static_cast<size_t>(level)];
        if (f.ms.empty()) continue;
        const double mx = *std::max_element(f.ms.begin(), f.ms.end());
        const double rmx = *std::max_element(f.rest.begin(), f.rest.end());
        std::printf("%3d | %zu | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %ld | %.2f (%.2f) | %ld | %.2f (%.2f)\n", level,
                    f.ms.size(), Pct(f.ms, 0.5), Pct(f.ms, 0.95), Pct(f.ms, 0.99), mx, Pct(f.rest, 0.99), rmx,
                    static_cast<long>(f.paints), f.paintMs, f.worstPaintMs, static_cast<long>(f.texts), f.textMs,
                    f.worstTextMs);
        result["levels"].push_back({{"level", level}, {"frames", f.ms.size()}, {"medianMs", Pct(f.ms, 0.5)},
                                    {"p95Ms", Pct(f.ms, 0.95)}, {"p99Ms", Pct(f.ms, 0.99)}, {"maxMs", mx},
                                    {"restP99Ms", Pct(f.rest, 0.99)}, {"restMaxMs", rmx}, {"paints", f.paints},
                                    {"paintMs", f.paintMs}, {"worstPaintMs", f.worstPaintMs}, {"texts", f.texts},
                                    {"textMs", f.textMs}, {"worstTextMs", f.worstTextMs}});
    }
    if (!o.out.empty()) std::ofstream(o.out) << result.dump(2) << "\n";
    return 0;
}
