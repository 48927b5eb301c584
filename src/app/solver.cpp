#include "app/solver.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "app/session.h"
#include "core/launcher_behavior.h"
#include "core/snap_transform2d.h"
#include "elements/remote_rotation_controls.h"
#include "elements/rotate_gizmo_behavior.h"
#include "elements/rotate_on_drag.h"
#include "level/collectible_behavior.h"
#include "level/progress_keys.h"
#include "platform/data/atomic_file.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/transform.h"
#include "platform/services/preferences.h"
#include "platform/ui/ui_rect.h"

namespace glint {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kSettleFrames = 30;      // a slide or turn of a control ends well within this
constexpr int kDefaultShotFrame = 30;  // the shipped timelines' "no waiting" shot
constexpr int kProbeFrames = 1200;     // frames watched to find what moves and its period
constexpr float kPi = 3.14159265f;

// One thing the player can do before the shot, as timeline events from frame 0 of the move.
struct Move {
    json events = json::array();
    int length = 0;
};

json TimelineEvent(int frame, const char* type, Vec2 p, const char* space) {
    return {{"frame", frame}, {"type", type}, {"x", p.x}, {"y", p.y}, {"space", space}};
}

Vec2 Dir(float deg) { return {std::cos(deg * kPi / 180.0f), std::sin(deg * kPi / 180.0f)}; }

// Every control of the level in its present state.
std::vector<Move> FindMoves(Runtime& rt) {
    std::vector<Move> moves;
    int ui = Physics2D::NameToLayer("UI");
    for (GameObject* go : rt.objects()) {
        if (!go->activeInHierarchy() || go->isPrototype()) continue;
        if (auto* hold = go->GetComponent<RotateTargetOnHoldUI>()) {
            (void)hold;
            Rect r = UIRect::ScreenRectOf(go);
            Vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            for (int d : {15, 30}) {
                Move m;
                m.events.push_back(TimelineEvent(0, "down", p, "screen"));
                m.events.push_back({{"frame", d}, {"type", "up"}});
                m.length = d;
                moves.push_back(m);
            }
            continue;
        }
        if (go->layer() != ui) continue;
        auto* col = go->GetComponent<Collider2D>();
        if (!col || !col->isTrigger) continue;
        Vec2 c = col->OutlineToWorld(col->offset);
        auto* snap = go->GetComponent<SnapTransform2D>();
        float step = snap && snap->angleSnap > 1.0f ? snap->angleSnap : 45.0f;
        int steps = static_cast<int>(std::lround(360.0f / step));
        if (go->GetComponent<RotateOnDrag>()) {
            // Points at the finger: one drag per snapped direction.
            for (int k = 0; k < steps; ++k) {
                Vec2 d = Dir(k * step);
                Move m;
                m.events.push_back(TimelineEvent(0, "down", c + d * 0.3f, "world"));
                m.events.push_back(TimelineEvent(2, "move", c + d * 0.8f, "world"));
                m.events.push_back(TimelineEvent(4, "move", c + d * 1.2f, "world"));
                m.events.push_back({{"frame", 6}, {"type", "up"}});
                m.length = 6;
                moves.push_back(m);
            }
        } else if (go->GetComponent<RotateGizmoBehavior>()) {
            // Turns by the angle swept from the press: one drag per snapped turn.
            for (int k = 1; k < steps; ++k) {
                float turn = k * step;
                if (turn > 180.0f) turn -= 360.0f;
                int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / 45.0f)));
                Move m;
                m.events.push_back(TimelineEvent(0, "down", c + Dir(0) * 0.8f, "world"));
                for (int i = 1; i <= parts; ++i)
                    m.events.push_back(TimelineEvent(2 * i, "move", c + Dir(turn * i / parts) * 0.8f, "world"));
                m.events.push_back({{"frame", 2 * parts + 2}, {"type", "up"}});
                m.length = 2 * parts + 2;
                moves.push_back(m);
            }
        } else {
            Move m;
            m.events.push_back(TimelineEvent(0, "tap", c, "world"));
            m.length = 1;
            moves.push_back(m);
        }
    }
    return moves;
}

// A name for every object that is stable from one load of the level to the next.
std::vector<std::pair<std::string, GameObject*>> Keyed(Runtime& rt) {
    std::vector<std::pair<std::string, GameObject*>> out;
    std::map<std::string, int> seen;
    for (GameObject* go : rt.objects()) {
        if (go->isPrototype() || !go->GetComponent<Collider2D>()) continue;
        out.emplace_back(go->name() + "#" + std::to_string(seen[go->name()]++), go);
    }
    return out;
}

struct Pose {
    float x, y, r;
    bool active;
};

Pose PoseOf(GameObject* go) {
    Vec3 p = go->transform()->position();
    return {p.x, p.y, go->transform()->eulerAngles().z, go->activeInHierarchy()};
}

bool Near(const Pose& a, const Pose& b) {
    float dr = std::fabs(a.r - b.r);
    dr = std::min(dr, 360.0f - dr);
    return a.active == b.active && std::fabs(a.x - b.x) < 0.02f && std::fabs(a.y - b.y) < 0.02f && dr < 0.5f;
}

// The set-up state: where every still collider is and whether it is there at all.
std::string StateKey(Runtime& rt, const std::set<std::string>& moving) {
    std::vector<std::string> parts;
    for (auto& [key, go] : Keyed(rt)) {
        if (moving.count(key)) continue;
        Pose p = PoseOf(go);
        char buf[160];
        float r = std::fmod(std::round(p.r) + 360.0f, 360.0f);
        std::snprintf(buf, sizeof buf, "%s %.1f %.1f %.0f %d", key.c_str(), std::round(p.x * 20) / 20,
                      std::round(p.y * 20) / 20, r, p.active ? 1 : 0);
        parts.emplace_back(buf);
    }
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (auto& s : parts) out += s + "\n";
    return out;
}

// A shot's copy of the level logs what the level says on a loss or a win many times over; the
// level's own problems show in the parent's play of each state.
void QuietChild() {
    if (std::getenv("GLINT_SOLVE_DEBUG")) return;
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

bool Launched(Runtime& rt, Vec3 origin) {
    for (GameObject* go : rt.objects())
        if (go->CompareTag("Projectile") && go->activeInHierarchy() && !go->isPrototype()) {
            Vec3 p = go->transform()->position();
            if (std::fabs(p.x - origin.x) > 0.05f || std::fabs(p.y - origin.y) > 0.05f) return true;
        }
    return false;
}

// A level playing from its start under a timeline.
struct Play {
    std::unique_ptr<Session> session;
    int frame = 0;

    bool Start(const std::string& assets, int scene, const json& events) {
        SessionOptions so;
        so.assets = assets;
        so.headless = true;
        so.analytics = false;
        so.introCards = false;  // shipped timelines get their card taps from scripts/solutions-intro-taps.py
        session = std::make_unique<Session>(so);
        if (!session->ok()) return false;
        auto script = std::make_shared<ScriptedInput>();
        if (!script->LoadJson(json{{"events", events}}.dump(), "solver timeline")) return false;
        session->platform().input->SetSource(script);
        return session->Start(scene);
    }
    void RunTo(int f) {
        while (frame < f) {
            session->Frame();
            ++frame;
        }
    }
};

struct Shot {
    int moves;
    double deg;
    int frame;  // press frame in the level's timeline
    json prefix;
};

struct Outcome {
    bool won = false;
    int collected = 0;
};

// Forks the running level, fires in the child and reports by exit status.
class ShotPool {
public:
    explicit ShotPool(int workers) : workers_(std::max(1, workers)) {}

    void Fire(Play& play, Vec3 origin, const Shot& shot, int frames, const std::string& key) {
        while (static_cast<int>(running_.size()) >= workers_) Reap(true);
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            QuietChild();
            Vec2 d = Dir(static_cast<float>(shot.deg));
            Vec2 aim{origin.x + 3.0f * d.x, origin.y + 3.0f * d.y};
            // A finger exactly above the launcher leaves the aim alone: lean a hair aside.
            if (std::fabs(aim.x - origin.x) < 0.01f) aim.x = origin.x + 0.01f;
            auto script = std::make_shared<ScriptedInput>();
            script->Down(1, 0, aim, PointSpace::World).Up(3, 0);
            play.session->platform().input->SetSource(script);
            Runtime& rt = play.session->runtime();
            int loads = rt.scenes().loadCount();
            int status = 0;
            // For level authors: GLINT_SOLVE_PATHS=DIR keeps the flight of every win there.
            const char* paths = std::getenv("GLINT_SOLVE_PATHS");
            GameObject* projectile = nullptr;
            for (GameObject* go : rt.objects())
                if (go->CompareTag("Projectile") && !go->isPrototype()) projectile = go;
            json flight = json::array();
            for (int f = 0; f < frames; ++f) {
                play.session->Frame();
                if (rt.scenes().loadCount() != loads) break;  // lost: the level reloads
                if (paths && projectile) {
                    Vec3 p = projectile->transform()->position();
                    flight.push_back({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
                }
                if (Preferences::GetInt(key, 0) == 1) {
                    status = 64 + std::min(CollectibleBehavior::collected(), 63);
                    break;
                }
                if (rt.scenes().loadCount() != loads) break;  // lost: the level reloads
            }
            if (paths && (status >= 64 || std::getenv("GLINT_SOLVE_MISSES"))) {
                json j = {{"moves", shot.moves}, {"deg", shot.deg}, {"frame", shot.frame},
                          {"collected", status >= 64 ? status - 64 : -1}, {"prefix", shot.prefix}, {"path", flight}};
                std::ofstream(fs::path(paths) / ("win_" + std::to_string(getpid()) + ".json")) << j.dump();
            }
            _exit(status);
        }
        if (pid < 0) {
            std::perror("glint: fork");
            return;
        }
        running_[pid] = shot;
    }

    void Reap(bool block) {
        int status = 0;
        pid_t pid = waitpid(-1, &status, block ? 0 : WNOHANG);
        if (pid <= 0) return;
        auto it = running_.find(pid);
        if (it == running_.end()) return;
        Outcome o;
        if (WIFEXITED(status)) {
            int code = WEXITSTATUS(status);
            o.won = code >= 64;
            o.collected = o.won ? code - 64 : 0;
        }
        done_.emplace_back(it->second, o);
        running_.erase(it);
    }

    std::vector<std::pair<Shot, Outcome>> Finish() {
        while (!running_.empty()) Reap(true);
        return std::move(done_);
    }

private:
    int workers_;
    std::map<pid_t, Shot> running_;
    std::vector<std::pair<Shot, Outcome>> done_;
};

// What moves on its own (tracks, orbits) and after how many frames it repeats.
bool Probe(const SolveOptions& o, int scene, std::set<std::string>& moving, int& period, Vec3& origin,
           int& controls, int& bonusItems, std::string& error) {
    Play play;
    if (!play.Start(o.assets, scene, json::array())) {
        error = "the level cannot be started";
        return false;
    }
    play.RunTo(kDefaultShotFrame);
    auto* launcher = play.session->runtime().FindFirst<LauncherBehavior>();
    if (!launcher) {
        error = "the level has no launcher";
        return false;
    }
    origin = launcher->transform()->position();
    controls = static_cast<int>(FindMoves(play.session->runtime()).size()) > 0;
    {
        // Count controls, not their steps.
        std::set<GameObject*> objs;
        int ui = Physics2D::NameToLayer("UI");
        for (GameObject* go : play.session->runtime().objects()) {
            if (!go->activeInHierarchy() || go->isPrototype()) continue;
            auto* col = go->GetComponent<Collider2D>();
            if (go->GetComponent<RotateTargetOnHoldUI>() || (go->layer() == ui && col && col->isTrigger)) objs.insert(go);
        }
        controls = static_cast<int>(objs.size());
    }
    bonusItems = 0;
    for (GameObject* go : play.session->runtime().objects())
        bonusItems += !go->isPrototype() && go->activeInHierarchy() && go->GetComponent<CollectibleBehavior>();
    auto keyed = Keyed(play.session->runtime());
    std::vector<std::vector<Pose>> track;
    for (int f = 0; f < kProbeFrames; ++f) {
        std::vector<Pose> poses;
        for (auto& [k, go] : keyed) poses.push_back(PoseOf(go));
        track.push_back(std::move(poses));
        play.RunTo(play.frame + 1);
    }
    std::vector<size_t> idx;
    for (size_t i = 0; i < keyed.size(); ++i)
        for (auto& poses : track)
            if (!Near(poses[i], track[0][i])) {
                moving.insert(keyed[i].first);
                idx.push_back(i);
                break;
            }
    period = 0;
    if (std::getenv("GLINT_SOLVE_DEBUG"))
        for (size_t i : idx)
            for (size_t f = 0; f < track.size(); f += 24)
                std::fprintf(stderr, "moving %s frame %zu: %.2f %.2f %.1f\n", keyed[i].first.c_str(), f + kDefaultShotFrame,
                             track[f][i].x, track[f][i].y, track[f][i].r);
    if (idx.empty()) return true;
    int half = kProbeFrames / 2;
    // Timers step in whole frames, so a cycle may be off by a frame: the period is the first
    // shift that matches about as well as the best one.
    auto gap = [](const Pose& a, const Pose& b) {
        float dr = std::fabs(a.r - b.r);
        dr = std::min(dr, 360.0f - dr);
        return a.active != b.active ? 100.0f : std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), dr / 30.0f});
    };
    std::vector<float> err(half + 1, 0.0f);
    float best = 1e9f;
    for (int p = 10; p <= half; ++p) {
        for (int f = 0; f < half; ++f)
            for (size_t i : idx) err[p] = std::max(err[p], gap(track[f][i], track[f + p][i]));
        best = std::min(best, err[p]);
    }
    if (best < 0.2f)
        for (int p = 10; p <= half && period == 0; ++p)
            if (err[p] <= best + 0.03f) period = p;
    if (period == 0) period = half;  // never quite repeats (physics): sample ten seconds
    return true;
}

// The state each move leads to, each in a forked copy of the running level; 0 for a move that
// fired the projectile instead.
std::vector<size_t> TryMoves(Play& play, const std::vector<Move>& moves, const std::set<std::string>& moving,
                             Vec3 origin, int workers) {
    std::vector<size_t> keys(moves.size(), 0);
    std::vector<std::pair<pid_t, int>> open(moves.size(), {-1, -1});
    size_t next = 0, done = 0;
    auto collect = [&](size_t i) {
        size_t key = 0;
        ssize_t got = 0, r;
        auto* bytes = reinterpret_cast<char*>(&key);
        while (got < static_cast<ssize_t>(sizeof key) && (r = read(open[i].second, bytes + got, sizeof key - got)) > 0)
            got += r;
        if (got != static_cast<ssize_t>(sizeof key)) key = 0;
        close(open[i].second);
        waitpid(open[i].first, nullptr, 0);
        keys[i] = key;
    };
    while (next < moves.size()) {
        if (static_cast<int>(next - done) >= std::max(1, workers)) collect(done++);
        int fds[2];
        if (pipe(fds) != 0) break;
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            QuietChild();
            close(fds[0]);
            json events = moves[next].events;
            for (auto& e : events) e["frame"] = e["frame"].get<int>() + 1;
            auto script = std::make_shared<ScriptedInput>();
            script->LoadJson(json{{"events", events}}.dump(), "solver move");
            play.session->platform().input->SetSource(script);
            play.RunTo(play.frame + 1 + moves[next].length + kSettleFrames);
            Runtime& rt = play.session->runtime();
            size_t key = Launched(rt, origin) ? 0 : std::hash<std::string>{}(StateKey(rt, moving));
            if (key == 0 && !Launched(rt, origin)) key = 1;
            ssize_t w = write(fds[1], &key, sizeof key);
            _exit(w == static_cast<ssize_t>(sizeof key) ? 0 : 1);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        open[next++] = {pid, fds[0]};
    }
    while (done < next) collect(done++);
    return keys;
}

}  // namespace

json LevelFigures::ToJson() const {
    json j = {{"level", level},
              {"states", states},
              {"shots", shots},
              {"winning", winning},
              {"winningAllBonus", winningAllBonus},
              {"simplestWins", simplestWins},
              {"simplestWinsAllBonus", simplestWinsAllBonus},
              {"defaultShotWins", defaultShotWins},
              {"minMovesToWin", minMovesToWin < 0 ? json() : json(minMovesToWin)},
              {"bonusItems", bonusItems},
              {"bonusMax", bonusMax},
              {"bonusOnSimplestWin", bonusOnSimplestWin},
              {"minMovesAllBonus", minMovesAllBonus < 0 ? json() : json(minMovesAllBonus)},
              {"controls", controls},
              {"cycleFrames", cycleFrames},
              {"winDirections", winDirections},
              {"seconds", std::round(seconds * 100) / 100}};
    if (!error.empty()) j["error"] = error;
    return j;
}

LevelFigures LevelFigures::FromJson(const json& j) {
    LevelFigures f;
    auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<int>() : -1; };
    f.level = num("level");
    f.states = num("states");
    f.shots = num("shots");
    f.winning = num("winning");
    f.winningAllBonus = num("winningAllBonus");
    f.simplestWins = num("simplestWins");
    f.simplestWinsAllBonus = num("simplestWinsAllBonus");
    f.defaultShotWins = j.value("defaultShotWins", false);
    f.minMovesToWin = num("minMovesToWin");
    f.bonusItems = num("bonusItems");
    f.bonusMax = num("bonusMax");
    f.bonusOnSimplestWin = num("bonusOnSimplestWin");
    f.minMovesAllBonus = num("minMovesAllBonus");
    f.controls = num("controls");
    f.cycleFrames = num("cycleFrames");
    if (j.contains("winDirections")) f.winDirections = j["winDirections"].get<std::vector<double>>();
    f.seconds = j.value("seconds", 0.0);
    f.error = j.value("error", "");
    return f;
}

std::vector<LevelFigures> SolveLevels(const SolveOptions& o, const std::vector<int>& scenes) {
    std::vector<LevelFigures> out(scenes.size());
    if (o.levelsAtOnce <= 1) {
        for (size_t i = 0; i < scenes.size(); ++i) out[i] = SolveLevel(o, scenes[i]);
        return out;
    }
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Child> running;
    auto finish = [&](Child c) {
        std::string text;
        char buf[4096];
        ssize_t r;
        while ((r = read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(r));
        close(c.fd);
        waitpid(c.pid, nullptr, 0);
        json j = json::parse(text, nullptr, false);
        if (j.is_object()) {
            out[c.index] = LevelFigures::FromJson(j);
        } else {
            out[c.index].level = scenes[c.index];
            out[c.index].error = "the search stopped before reporting";
        }
    };
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (static_cast<int>(running.size()) >= o.levelsAtOnce) {
            finish(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (pipe(fds) != 0) {
            out[i] = SolveLevel(o, scenes[i]);
            continue;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string text = SolveLevel(o, scenes[i]).ToJson().dump();
            size_t done = 0;
            while (done < text.size()) {
                ssize_t w = write(fds[1], text.data() + done, text.size() - done);
                if (w <= 0) break;
                done += static_cast<size_t>(w);
            }
            _exit(0);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            out[i] = SolveLevel(o, scenes[i]);
            continue;
        }
        running.push_back({pid, fds[0], i});
    }
    for (auto& c : running) finish(c);
    return out;
}

LevelFigures SolveLevel(const SolveOptions& o, int scene) {
    auto t0 = std::chrono::steady_clock::now();
    LevelFigures fig;
    fig.level = scene;
    std::set<std::string> moving;
    int period = 0;
    Vec3 origin;
    if (!Probe(o, scene, moving, period, origin, fig.controls, fig.bonusItems, fig.error)) return fig;
    fig.cycleFrames = period;
    const std::string key = ProgressKeys::LevelComplete(scene);
    int samples = period > 0 ? std::max(1, std::min(o.timingSamples, period)) : 1;

    ShotPool pool(o.workers);
    std::set<size_t> seen;
    struct Node {
        json events;
        int moves;
        int ready;  // frame the set-up is done and the shot may come
    };
    std::deque<Node> queue{{json::array(), 0, kDefaultShotFrame}};
    seen.insert(0);
    while (!queue.empty() && fig.states < o.maxStates) {
        Node n = queue.front();
        queue.pop_front();
        Play play;
        if (!play.Start(o.assets, scene, n.events)) {
            fig.error = "the level cannot be started";
            break;
        }
        play.RunTo(n.ready);
        if (fig.states == 0) seen.insert(std::hash<std::string>{}(StateKey(play.session->runtime(), moving)));
        ++fig.states;
        if (n.moves < o.maxMoves) {
            // Each move tried in a copy of this running level: only new states are played again.
            std::vector<Move> moves = FindMoves(play.session->runtime());
            auto keys = TryMoves(play, moves, moving, origin, o.workers);
            for (size_t i = 0; i < moves.size(); ++i) {
                if (keys[i] == 0 || !seen.insert(keys[i]).second) continue;
                Node child{n.events, n.moves + 1, n.ready + 1 + moves[i].length + kSettleFrames};
                for (auto e : moves[i].events) {
                    e["frame"] = e["frame"].get<int>() + n.ready + 1;
                    child.events.push_back(e);
                }
                queue.push_back(std::move(child));
            }
        }
        for (int s = 0; s < samples; ++s) {
            int at = n.ready + (period * s) / samples;
            play.RunTo(at);
            for (int d = 0; d < 16; ++d) {
                pool.Fire(play, origin, Shot{n.moves, d * 22.5, at, n.events}, o.frames, key);
                ++fig.shots;
            }
        }
    }
    bool first = true;
    int bestCollected = -1, bestMoves = 0, bestFrame = 0;
    auto results = pool.Finish();
    for (auto& [shot, out] : results) {
        if (shot.moves == 0 && shot.frame == kDefaultShotFrame && shot.deg == 90.0) fig.defaultShotWins = out.won;
        if (!out.won) continue;
        ++fig.winning;
        if (out.collected >= fig.bonusItems) ++fig.winningAllBonus;
        fig.bonusMax = std::max(fig.bonusMax, out.collected);
        if (fig.minMovesToWin < 0 || shot.moves < fig.minMovesToWin) fig.minMovesToWin = shot.moves;
        if (out.collected >= fig.bonusItems && (fig.minMovesAllBonus < 0 || shot.moves < fig.minMovesAllBonus))
            fig.minMovesAllBonus = shot.moves;
        bool better = first || out.collected > bestCollected ||
                      (out.collected == bestCollected &&
                       (shot.moves < bestMoves || (shot.moves == bestMoves && shot.frame < bestFrame)));
        if (better) {
            first = false;
            bestCollected = out.collected;
            bestMoves = shot.moves;
            bestFrame = shot.frame;
            Vec2 d = Dir(static_cast<float>(shot.deg));
            Vec2 aim{origin.x + 3.0f * d.x, origin.y + 3.0f * d.y};
            if (std::fabs(aim.x - origin.x) < 0.01f) aim.x = origin.x + 0.01f;
            json events = shot.prefix;
            events.push_back(TimelineEvent(shot.frame + 1, "down", aim, "world"));
            events.push_back({{"frame", shot.frame + 3}, {"type", "up"}});
            fig.bestTimeline = {{"events", events}};
        }
    }
    std::set<double> dirs;
    for (auto& [shot, out] : results)
        if (out.won && shot.moves == fig.minMovesToWin) {
            dirs.insert(shot.deg);
            fig.bonusOnSimplestWin = std::max(fig.bonusOnSimplestWin, out.collected);
            ++fig.simplestWins;
            fig.simplestWinsAllBonus += out.collected >= fig.bonusItems;
        }
    fig.winDirections.assign(dirs.begin(), dirs.end());
    fig.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return fig;
}

int RunSolve(const SolveOptions& o) {
    std::vector<int> scenes;
    if (o.all) {
        int count = 0;
        {
            SessionOptions so;
            so.assets = o.assets;
            Session s(so);
            if (!s.ok()) return 2;
            count = s.runtime().scenes().sceneCount();
        }
        for (int i = 1; i < count; ++i) scenes.push_back(i);
    } else {
        if (o.scene < 1) {
            std::fprintf(stderr, "glint: scene %d is not a level (levels start at scene 1)\n", o.scene);
            return 2;
        }
        scenes.push_back(o.scene);
    }
    json all = json::array();
    bool ok = true;
    auto t0 = std::chrono::steady_clock::now();
    // Side by side only when no timeline has to be written (those stay in the children).
    std::vector<LevelFigures> figures;
    if (o.levelsAtOnce > 1 && !o.write) figures = SolveLevels(o, scenes);
    for (size_t i = 0; i < scenes.size(); ++i) {
        int scene = scenes[i];
        LevelFigures f = figures.empty() ? SolveLevel(o, scene) : figures[i];
        if (!f.error.empty()) {
            std::fprintf(stderr, "glint: level %d: %s\n", scene, f.error.c_str());
            ok = false;
        }
        json j = f.ToJson();
        all.push_back(j);
        if (!o.quiet) std::printf("%s\n", j.dump().c_str());
        if (o.write && f.bestTimeline.is_object()) {
            char file[32];
            std::snprintf(file, sizeof file, "%03d.json", scene);
            fs::path out = fs::path(o.assets) / "solutions" / file;
            fs::create_directories(out.parent_path());
            std::string why;
            if (data::ReplaceFile(out.string(), f.bestTimeline.dump(2) + "\n", why)) {
                std::printf("  written to %s\n", out.string().c_str());
            } else {
                std::fprintf(stderr, "glint: level %d: solution not written (the old one stays): %s\n", scene, why.c_str());
                ok = false;
            }
        }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!o.quiet) std::printf("searched %zu level(s) in %.1f s\n", scenes.size(), secs);
    if (!o.report.empty()) {
        std::ofstream out(o.report);
        out << (o.all ? all : all[0]).dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "glint: cannot write the report '%s'\n", o.report.c_str());
            return 2;
        }
    }
    return ok ? 0 : 2;
}

}  // namespace glint
