#include "app/solver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/session.h"
#include "core/launcher_behavior.h"
#include "core/snap_transform2d.h"
#include "elements/light_sensor.h"
#include "elements/remote_rotation_controls.h"
#include "lighting/light2d.h"
#include "elements/rotate_gizmo_behavior.h"
#include "elements/rotate_on_drag.h"
#include "level/collectible_behavior.h"
#include "level/progress_keys.h"
#include "platform/data/atomic_file.h"
#include "platform/data/canonical_json.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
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
constexpr size_t kMaxWinPaths = 12;    // win paths reported (each is played once more)

// One thing the player can do before the shot, as timeline events from frame 0 of the move.
struct Move {
    // Frames here are relative; whoever plays the move shifts them to its own start.
    json events = json::array();
    int length = 0;
};

json TimelineEvent(int frame, const char* type, Vec2 p, const char* space) {
    return {{"frame", frame}, {"type", type}, {"x", p.x}, {"y", p.y}, {"space", space}};
}

// Degrees run from +x towards +y: 0 is (1, 0) and 90 is (0, 1).
Vec2 Dir(float deg) { return {std::cos(deg * kPi / 180.0f), std::sin(deg * kPi / 180.0f)}; }

// Where the finger is released to fire at `deg` degrees (counter-clockwise from +x).
Vec2 AimPoint(Vec3 origin, double deg) {
    Vec2 d = Dir(static_cast<float>(deg));
    Vec2 aim{origin.x + 3.0f * d.x, origin.y + 3.0f * d.y};
    // A finger exactly above the launcher leaves the aim alone: lean a hair aside.
    if (std::fabs(aim.x - origin.x) < 0.01f) aim.x = origin.x + 0.01f;
    return aim;
}

bool IsUiTrigger(GameObject* go) {
    auto* col = go->GetComponent<Collider2D>();
    return go->layer() == Physics2D::NameToLayer("UI") && col && col->isTrigger;
}

Vec2 TriggerCentre(GameObject* go) {
    auto* col = go->GetComponent<Collider2D>();
    return col->OutlineToWorld(col->offset);
}

// The snapped steps of a control's turn (45 degrees when it does not snap).
int SnapSteps(GameObject* go, float& step) {
    auto* snap = go->GetComponent<SnapTransform2D>();
    step = snap && snap->angleSnap > 1.0f ? snap->angleSnap : 45.0f;
    return static_cast<int>(std::lround(360.0f / step));
}

void HoldMoves(GameObject* go, std::vector<Move>& moves) {
    Rect r = UIRect::ScreenRectOf(go);
    Vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    for (int d : {15, 30}) {
        Move m;
        m.events.push_back(TimelineEvent(0, "down", p, "screen"));
        m.events.push_back({{"frame", d}, {"type", "up"}});
        m.length = d;
        moves.push_back(m);
    }
}

// Points at the finger: one drag per snapped direction.
void DialMoves(GameObject* go, std::vector<Move>& moves) {
    Vec2 c = TriggerCentre(go);
    float step;
    int steps = SnapSteps(go, step);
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
}

// Turns by the angle swept from the press: one drag per snapped turn.
void RingMoves(GameObject* go, std::vector<Move>& moves) {
    Vec2 c = TriggerCentre(go);
    float step;
    int steps = SnapSteps(go, step);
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
}

void TapMoves(GameObject* go, std::vector<Move>& moves) {
    Move m;
    m.events.push_back(TimelineEvent(0, "tap", TriggerCentre(go), "world"));
    m.length = 1;
    moves.push_back(m);
}

// Every kind of pre-shot control: what marks an object as one, and the moves it offers in its
// present state. The first kind that matches an object is its kind, so a new kind of control
// goes in this table, above the plain tap that any trigger on the UI layer falls back to.
struct ControlKind {
    const char* name;
    bool (*matches)(GameObject*);
    void (*moves)(GameObject*, std::vector<Move>&);
};

const ControlKind kControlKinds[] = {
    {"hold", [](GameObject* go) { return go->GetComponent<RotateTargetOnHoldUI>() != nullptr; }, HoldMoves},
    {"dial", [](GameObject* go) { return IsUiTrigger(go) && go->GetComponent<RotateOnDrag>(); }, DialMoves},
    {"ring", [](GameObject* go) { return IsUiTrigger(go) && go->GetComponent<RotateGizmoBehavior>(); }, RingMoves},
    {"tap", IsUiTrigger, TapMoves},
};

const ControlKind* ControlKindOf(GameObject* go) {
    if (!go->activeInHierarchy() || go->isPrototype()) return nullptr;
    for (const ControlKind& kind : kControlKinds)
        if (kind.matches(go)) return &kind;
    return nullptr;
}

// Every control of the level in its present state.
std::vector<Move> FindMoves(Runtime& rt) {
    std::vector<Move> moves;
    for (GameObject* go : rt.objects())
        if (const ControlKind* kind = ControlKindOf(go)) kind->moves(go, moves);
    return moves;
}

int CountControls(Runtime& rt) {
    int n = 0;
    for (GameObject* go : rt.objects()) n += ControlKindOf(go) != nullptr;
    return n;
}

// A name for every object that is stable from one load of the level to the next.
std::vector<std::pair<std::string, GameObject*>> Keyed(Runtime& rt) {
    std::vector<std::pair<std::string, GameObject*>> out;
    std::map<std::string, int> seen;
    for (GameObject* go : rt.objects()) {
        // Lamps and light sensors are part of a set-up too: a switched lamp, a latched sensor.
        if (go->isPrototype() ||
            !(go->GetComponent<Collider2D>() || go->GetComponent<Light2D>() || go->GetComponent<LightSensor>()))
            continue;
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
    // Angles are compared round the circle: 359.8 and 0.1 differ by 0.3, not 359.7, and count as
    // near.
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
        float r = mathf::Wrap360(std::round(p.r));
        const auto* sensor = go->GetComponent<LightSensor>();
        std::snprintf(buf, sizeof buf, "%s %.1f %.1f %.0f %d %d", key.c_str(), std::round(p.x * 20) / 20,
                      std::round(p.y * 20) / 20, r, p.active ? 1 : 0, sensor ? static_cast<int>(sensor->state()) : -1);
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
    // Setting GLINT_SOLVE_DEBUG keeps the children's messages visible.
    if (std::getenv("GLINT_SOLVE_DEBUG")) return;
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        // Replaces the descriptor in this process alone; the parent's error output goes on as
        // before.
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

// Tells a fired projectile from a waiting one by distance: more than 0.05 units from the launcher
// on either axis counts as fired.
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
    // Frames stepped since the start. Step the session through RunTo in the parent, or this count
    // and the timeline drift apart.
    int frame = 0;

    // Call once per Play. Each one builds a Session, which resets process-wide services, so the
    // previous Play has to be gone before the next is started.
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
        // Installed before the scene loads, so events from frame 0 on are available.
        session->platform().input->SetSource(script);
        return session->Start(scene);
    }
    // Goes forward only: a frame already passed leaves the level where it is.
    void RunTo(int f) {
        while (frame < f) {
            session->Frame();
            ++frame;
        }
    }
};

struct Shot {
    int state;   // index of the set-up state, in the order the search played them
    int dir;     // index into the launcher's snapped directions
    int moves;
    double deg;
    int frame;   // press frame in the level's timeline
    bool sweep;  // one of the straight-up shots over every release frame, outside `shots`
    json prefix;
};

struct Outcome {
    bool won = false;
    int collected = 0;
    uint64_t items = 0;  // bit i: the level's i-th bonus item, in load order, was taken
};

// A forked copy of this process that reports through a pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

// Runs `work` in a forked copy of this process; what it returns is the child's report.
bool Spawn(Child& c, bool quiet, const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (quiet) QuietChild();
        std::string text = work();
        size_t done = 0;
        while (done < text.size()) {
            ssize_t w = write(fds[1], text.data() + done, text.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    c = {pid, fds[0]};
    return true;
}

// The child's whole report (empty when it died before writing one), once it has ended.
std::string Collect(const Child& c) {
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t r = read(c.fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        text.append(buf, static_cast<size_t>(r));
    }
    close(c.fd);
    while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return text;
}

// Plays one shot to its end in the forked copy of the running level: "won collected items".
std::string PlayShot(Play& play, Vec3 origin, const Shot& shot, int frames, const std::string& key) {
    auto script = std::make_shared<ScriptedInput>();
    script->Down(1, 0, AimPoint(origin, shot.deg), PointSpace::World).Up(3, 0);
    play.session->platform().input->SetSource(script);
    Runtime& rt = play.session->runtime();
    int loads = rt.scenes().loadCount();
    Outcome out;
    // For level authors: GLINT_SOLVE_PATHS=DIR keeps the flight of every win there.
    const char* paths = std::getenv("GLINT_SOLVE_PATHS");
    GameObject* projectile = nullptr;
    std::vector<Ref<GameObject>> items;
    for (GameObject* go : rt.objects()) {
        if (go->CompareTag("Projectile") && !go->isPrototype()) projectile = go;
        if (go->GetComponent<CollectibleBehavior>() && !go->isPrototype()) items.emplace_back(go);
    }
    json flight = json::array();
    for (int f = 0; f < frames; ++f) {
        play.session->Frame();
        if (rt.scenes().loadCount() != loads) break;  // lost: the level reloads
        if (paths && projectile) {
            Vec3 p = projectile->transform()->position();
            flight.push_back({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
        }
        if (Preferences::GetInt(key, 0) == 1) {
            out.won = true;
            out.collected = CollectibleBehavior::collected();
            for (size_t i = 0; i < items.size() && i < 64; ++i) {
                GameObject* item = items[i].get();
                if (!item || !item->activeInHierarchy()) out.items |= uint64_t{1} << i;
            }
            break;
        }
    }
    if (paths && (out.won || std::getenv("GLINT_SOLVE_MISSES"))) {
        json j = {{"moves", shot.moves}, {"deg", shot.deg}, {"frame", shot.frame},
                  {"collected", out.won ? out.collected : -1}, {"prefix", shot.prefix}, {"path", flight}};
        std::ofstream(fs::path(paths) / ("win_" + std::to_string(getpid()) + ".json")) << j.dump();
    }
    return std::to_string(out.won ? 1 : 0) + " " + std::to_string(out.collected) + " " + std::to_string(out.items);
}

// Fires each shot in a forked copy of the running level, `workers` at a time, and waits only
// for those children.
class ShotPool {
public:
    explicit ShotPool(int workers) : workers_(std::max(1, workers)) {}

    void Fire(Play& play, Vec3 origin, const Shot& shot, int frames, const std::string& key) {
        while (static_cast<int>(running_.size()) >= workers_) ReapOne();
        Child c;
        if (!Spawn(c, true, [&] { return PlayShot(play, origin, shot, frames, key); })) {
            std::perror("glint: a shot cannot be started");
            return;
        }
        running_.emplace_back(c, shot);
    }

    std::vector<std::pair<Shot, Outcome>> Finish() {
        while (!running_.empty()) ReapOne();
        return std::move(done_);
    }

private:
    // Waits until one of the running shots has reported (or died), and records it.
    void ReapOne() {
        std::vector<pollfd> fds;
        for (auto& [c, shot] : running_) fds.push_back({c.fd, POLLIN, 0});
        while (poll(fds.data(), fds.size(), -1) < 0 && errno == EINTR) {
        }
        size_t i = 0;
        while (i + 1 < fds.size() && fds[i].revents == 0) ++i;
        Outcome o;
        int won = 0, collected = 0;
        unsigned long long items = 0;
        if (std::sscanf(Collect(running_[i].first).c_str(), "%d %d %llu", &won, &collected, &items) == 3 && won == 1) {
            o.won = true;
            o.collected = collected;
            o.items = items;
        }
        done_.emplace_back(running_[i].second, o);
        running_.erase(running_.begin() + static_cast<long>(i));
    }

    int workers_;
    std::vector<std::pair<Child, Shot>> running_;
    std::vector<std::pair<Shot, Outcome>> done_;
};

// What a first look at the level finds: its launcher, controls and items, and what moves on its
// own (tracks, orbits) with the period after which it repeats.
struct LevelProbe {
    Vec3 origin;
    std::vector<double> directions;  // the launcher's snapped directions, degrees from +x
    int straightUp = 0;              // index of 90 degrees in `directions`: they start there
    std::set<std::string> moving;
    int period = 0;
    int controls = 0;
    int bonusItems = 0;
    nlohmann::json items = nlohmann::json::array();  // every bonus item the shots track, in load order
};

bool Probe(const SolveOptions& o, int scene, LevelProbe& probe, std::string& error) {
    Play play;
    if (!play.Start(o.assets, scene, json::array())) {
        error = "the level cannot be started";
        return false;
    }
    play.RunTo(kDefaultShotFrame);
    Runtime& rt = play.session->runtime();
    auto* launcher = rt.FindFirst<LauncherBehavior>();
    if (!launcher) {
        error = "the level has no launcher";
        return false;
    }
    probe.origin = launcher->transform()->position();
    // The launcher turns from straight up in its own snapped steps; unsnapped it is tried every
    // 22.5 degrees.
    auto* snap = launcher->GetComponent<SnapTransform2D>();
    double step = snap && snap->angleSnap >= 1.0f ? snap->angleSnap : 22.5;
    int count = std::max(1, static_cast<int>(std::lround(360.0 / step)));
    for (int k = 0; k < count; ++k) probe.directions.push_back(std::fmod(90.0 + k * step, 360.0));
    probe.controls = CountControls(rt);
    probe.bonusItems = 0;
    for (GameObject* go : rt.objects())
        probe.bonusItems += !go->isPrototype() && go->activeInHierarchy() && go->GetComponent<CollectibleBehavior>();
    // The same items, in the same order, as each shot tracks them.
    for (GameObject* go : rt.objects())
        if (go->GetComponent<CollectibleBehavior>() && !go->isPrototype()) {
            Vec3 p = go->transform()->position();
            probe.items.push_back({{"name", go->name()}, {"active", go->activeInHierarchy()}, {"position", {p.x, p.y}}});
        }
    auto keyed = Keyed(rt);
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
                probe.moving.insert(keyed[i].first);
                idx.push_back(i);
                break;
            }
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
        for (int p = 10; p <= half && probe.period == 0; ++p)
            if (err[p] <= best + 0.03f) probe.period = p;
    if (probe.period == 0) probe.period = half;  // never quite repeats (physics): sample ten seconds
    return true;
}

// The state each move leads to, each in a forked copy of the running level; 0 for a move that
// fired the projectile instead.
std::vector<size_t> TryMoves(Play& play, const std::vector<Move>& moves, const std::set<std::string>& moving,
                             Vec3 origin, int workers) {
    std::vector<size_t> keys(moves.size(), 0);
    std::vector<Child> open(moves.size());
    size_t next = 0, done = 0;
    auto collect = [&](size_t i) {
        std::string text = Collect(open[i]);
        keys[i] = text.empty() || text == "fired" ? 0 : std::max<size_t>(1, std::stoull(text));
    };
    while (next < moves.size()) {
        if (static_cast<int>(next - done) >= std::max(1, workers)) collect(done++);
        const Move& move = moves[next];
        bool started = Spawn(open[next], true, [&] {
            json events = move.events;
            for (auto& e : events) e["frame"] = e["frame"].get<int>() + 1;
            auto script = std::make_shared<ScriptedInput>();
            script->LoadJson(json{{"events", events}}.dump(), "solver move");
            play.session->platform().input->SetSource(script);
            play.RunTo(play.frame + 1 + move.length + kSettleFrames);
            Runtime& rt = play.session->runtime();
            return Launched(rt, origin) ? std::string("fired")
                                        : std::to_string(std::hash<std::string>{}(StateKey(rt, moving)));
        });
        if (!started) break;
        ++next;
    }
    while (done < next) collect(done++);
    return keys;
}

double Round2(double v) { return std::round(v * 100) / 100; }

// The whole timeline of a shot: its set-up, then the press and release that fire it.
json ShotTimeline(const Shot& shot, Vec3 origin) {
    json events = shot.prefix;
    events.push_back(TimelineEvent(shot.frame + 1, "down", AimPoint(origin, shot.deg), "world"));
    events.push_back({{"frame", shot.frame + 3}, {"type", "up"}});
    return {{"events", events}};
}

// The legs of a winning shot's flight: straight runs between bounces, and a new leg where a
// portal moves the shot on. Played once from the level's start under its timeline.
// The set-up of a shot as the player's gestures, in world units: taps, drags (the finger's
// points from press to release) and holds. A tap by path (a card) is not a set-up move.
json SetupGestures(const json& events) {
    json out = json::array();
    Camera* cam = Camera::main();
    auto world = [&](const json& e) {
        Vec2 p{e.value("x", 0.0f), e.value("y", 0.0f)};
        if (e.value("space", std::string("screen")) == "screen" && cam) p = cam->ScreenToWorldPoint({p.x, p.y, 0}).xy();
        return json::array({Round2(p.x), Round2(p.y)});
    };
    json gesture;
    for (const json& e : events) {
        std::string type = e.value("type", "");
        if (type == "tap" && e.contains("x")) out.push_back({{"kind", "tap"}, {"points", json::array({world(e)})}});
        else if (type == "down" && e.contains("x")) gesture = {{"kind", "hold"}, {"points", json::array({world(e)})}};
        else if (type == "move" && gesture.is_object() && e.contains("x")) gesture["points"].push_back(world(e)), gesture["kind"] = "drag";
        else if (type == "up" && gesture.is_object()) out.push_back(gesture), gesture = nullptr;
    }
    return out;
}

json FlightLegs(const SolveOptions& o, int scene, const json& timeline, json* gestures = nullptr) {
    json legs = json::array();
    Play play;
    if (!play.Start(o.assets, scene, timeline["events"])) return legs;
    Runtime& rt = play.session->runtime();
    if (gestures) {
        json setup = timeline["events"];
        if (setup.size() >= 2) setup.erase(setup.end() - 2, setup.end());  // the shot's own press and release
        *gestures = SetupGestures(setup);
    }
    auto* launcher = rt.FindFirst<LauncherBehavior>();
    if (!launcher) return legs;
    const Vec3 origin = launcher->transform()->position();
    GameObject* projectile = nullptr;
    for (GameObject* go : rt.objects())
        if (go->CompareTag("Projectile") && !go->isPrototype()) projectile = go;
    if (!projectile) return legs;
    const std::string key = ProgressKeys::LevelComplete(scene);
    const int loads = rt.scenes().loadCount();
    int end = timeline["events"].back()["frame"].get<int>() + o.frames;
    std::vector<Vec2> path{{origin.x, origin.y}};
    while (play.frame < end && Preferences::GetInt(key, 0) != 1 && rt.scenes().loadCount() == loads) {
        play.RunTo(play.frame + 1);
        if (!Launched(rt, origin) || !projectile->activeInHierarchy()) continue;
        Vec3 p = projectile->transform()->position();
        path.push_back({p.x, p.y});
    }
    auto point = [](Vec2 p) { return json::array({Round2(p.x), Round2(p.y)}); };
    Vec2 start = path.front(), dir{0, 0};
    for (size_t i = 1; i < path.size(); ++i) {
        Vec2 step = path[i] - path[i - 1];
        float len = step.magnitude();
        if (len < 1e-4f) continue;
        bool jumped = len > 0.6f;  // a frame moves the shot about 0.17: a portal carried it
        bool turned = dir.sqrMagnitude() > 0 && Vec2::Dot(dir, step * (1.0f / len)) < 0.99f;
        if (jumped || turned) {
            if ((path[i - 1] - start).magnitude() > 0.05f) legs.push_back({point(start), point(path[i - 1])});
            start = jumped ? path[i] : path[i - 1];
            dir = jumped ? Vec2{0, 0} : step * (1.0f / len);
            continue;
        }
        if (dir.sqrMagnitude() == 0) dir = step * (1.0f / len);
    }
    if ((path.back() - start).magnitude() > 0.05f) legs.push_back({point(start), point(path.back())});
    return legs;
}

}  // namespace

json LevelFigures::ToJson() const {
    json j = {{"level", level},
              {"states", states},
              {"directions", directions},
              {"shots", shots},
              {"choices", choices},
              {"winningChoices", winningChoices},
              {"decisionBits", decisionBits < 0 ? json() : json(Round2(decisionBits))},
              {"winning", winning},
              {"winningAllBonus", winningAllBonus},
              {"simplestWins", simplestWins},
              {"simplestWinsAllBonus", simplestWinsAllBonus},
              {"defaultShotWins", defaultShotWins},
              {"defaultShotWinFrames", defaultShotWinFrames},
              {"minMovesToWin", minMovesToWin < 0 ? json() : json(minMovesToWin)},
              {"bonusItems", bonusItems},
              {"bonusMax", bonusMax},
              {"bonusOnSimplestWin", bonusOnSimplestWin},
              {"freeItems", freeItems},
              {"minMovesAllBonus", minMovesAllBonus < 0 ? json() : json(minMovesAllBonus)},
              {"controls", controls},
              {"cycleFrames", cycleFrames},
              {"winDirections", winDirections},
              {"unreachableItems", unreachableItems},
              {"seconds", Round2(seconds)}};
    if (!winPaths.is_null()) j["winPaths"] = winPaths;
    if (!error.empty()) j["error"] = error;
    return j;
}

LevelFigures LevelFigures::FromJson(const json& j) {
    LevelFigures f;
    auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<int>() : -1; };
    f.level = num("level");
    f.states = num("states");
    f.directions = num("directions");
    f.shots = num("shots");
    f.choices = num("choices");
    f.winningChoices = num("winningChoices");
    f.decisionBits = j.contains("decisionBits") && j["decisionBits"].is_number() ? j["decisionBits"].get<double>() : -1;
    f.winning = num("winning");
    f.winningAllBonus = num("winningAllBonus");
    f.simplestWins = num("simplestWins");
    f.simplestWinsAllBonus = num("simplestWinsAllBonus");
    f.defaultShotWins = j.value("defaultShotWins", false);
    f.defaultShotWinFrames = num("defaultShotWinFrames");
    f.minMovesToWin = num("minMovesToWin");
    f.bonusItems = num("bonusItems");
    f.bonusMax = num("bonusMax");
    f.bonusOnSimplestWin = num("bonusOnSimplestWin");
    f.freeItems = num("freeItems");
    f.minMovesAllBonus = num("minMovesAllBonus");
    f.controls = num("controls");
    f.cycleFrames = num("cycleFrames");
    if (j.contains("winDirections")) f.winDirections = j["winDirections"].get<std::vector<double>>();
    if (j.contains("unreachableItems") && j["unreachableItems"].is_array()) f.unreachableItems = j["unreachableItems"];
    if (j.contains("winPaths")) f.winPaths = j["winPaths"];
    f.seconds = j.value("seconds", 0.0);
    f.error = j.value("error", "");
    return f;
}

std::vector<LevelFigures> SolveLevels(const SolveOptions& o, const std::vector<int>& scenes) {
    std::vector<LevelFigures> out(scenes.size());
    auto solve = [&](int scene) {
        LevelFigures f = SolveLevel(o, scene);
        if (!WriteLevelFiles(o, f) && f.error.empty()) f.error = "its files cannot be written";
        return f;
    };
    if (o.levelsAtOnce <= 1) {
        for (size_t i = 0; i < scenes.size(); ++i) out[i] = solve(scenes[i]);
        return out;
    }
    std::deque<std::pair<Child, size_t>> running;
    auto finish = [&] {
        auto [c, i] = running.front();
        running.pop_front();
        json j = json::parse(Collect(c), nullptr, false);
        if (j.is_object()) {
            out[i] = LevelFigures::FromJson(j);
        } else {
            out[i].level = scenes[i];
            out[i].error = "the search stopped before reporting";
        }
    };
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (static_cast<int>(running.size()) >= o.levelsAtOnce) finish();
        Child c;
        if (Spawn(c, false, [&] { return solve(scenes[i]).ToJson().dump(); }))
            running.emplace_back(c, i);
        else
            out[i] = solve(scenes[i]);
    }
    while (!running.empty()) finish();
    return out;
}

LevelFigures SolveLevel(const SolveOptions& o, int scene) {
    auto t0 = std::chrono::steady_clock::now();
    LevelFigures fig;
    fig.level = scene;
    LevelProbe probe;
    if (!Probe(o, scene, probe, fig.error)) return fig;
    const int period = probe.period;
    fig.cycleFrames = period;
    fig.controls = probe.controls;
    fig.bonusItems = probe.bonusItems;
    fig.directions = static_cast<int>(probe.directions.size());
    const std::string key = ProgressKeys::LevelComplete(scene);
    const int samples = period > 0 ? std::max(1, std::min(o.timingSamples, period)) : 1;
    std::set<int> sampledTimes;  // release frames after the set-up, spread over one cycle
    for (int s = 0; s < samples; ++s) sampledTimes.insert((period * s) / samples);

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
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > o.maxSeconds) {
            char budget[32];
            std::snprintf(budget, sizeof budget, "%g", o.maxSeconds);
            fig.error = std::string("the search stopped at its time budget (--max-seconds ") + budget + ") after " +
                        std::to_string(fig.states) + " states; the figures cover those only";
            break;
        }
        Node n = queue.front();
        queue.pop_front();
        Play play;
        if (!play.Start(o.assets, scene, n.events)) {
            fig.error = "the level cannot be started";
            break;
        }
        play.RunTo(n.ready);
        const int state = fig.states++;
        if (state == 0) seen.insert(std::hash<std::string>{}(StateKey(play.session->runtime(), probe.moving)));
        if (n.moves < o.maxMoves) {
            // Each move tried in a copy of this running level: only new states are played again.
            std::vector<Move> moves = FindMoves(play.session->runtime());
            auto keys = TryMoves(play, moves, probe.moving, probe.origin, o.workers);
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
        // Every direction at the sampled release times; from the untouched level the shot
        // straight up also at every other release frame of the cycle.
        std::vector<int> releases(sampledTimes.begin(), sampledTimes.end());
        if (state == 0)
            for (int t = 0; t < period; ++t) releases.push_back(t);
        std::sort(releases.begin(), releases.end());
        releases.erase(std::unique(releases.begin(), releases.end()), releases.end());
        for (int t : releases) {
            bool sampled = sampledTimes.count(t) > 0;
            play.RunTo(n.ready + t);
            for (int d = 0; d < fig.directions; ++d) {
                if (!sampled && d != probe.straightUp) continue;
                pool.Fire(play, probe.origin, Shot{state, d, n.moves, probe.directions[d], n.ready + t, !sampled, n.events},
                          o.frames, key);
                fig.shots += sampled;
            }
        }
    }
    bool first = true;
    int bestCollected = -1, bestMoves = 0, bestFrame = 0;
    const Shot* simplest = nullptr;
    std::set<std::pair<int, int>> winningChoices;
    uint64_t onEveryWin = ~uint64_t{0}, onSomeWin = 0;
    auto results = pool.Finish();
    for (auto& [shot, out] : results) {
        bool defaultShot = shot.state == 0 && shot.dir == probe.straightUp;
        if (defaultShot) fig.defaultShotWinFrames += out.won;
        if (!out.won) continue;
        onSomeWin |= out.items;
        winningChoices.insert({shot.state, shot.dir});
        if (shot.sweep) continue;
        ++fig.winning;
        onEveryWin &= out.items;
        if (out.collected >= fig.bonusItems) ++fig.winningAllBonus;
        fig.bonusMax = std::max(fig.bonusMax, out.collected);
        if (fig.minMovesToWin < 0 || shot.moves < fig.minMovesToWin) fig.minMovesToWin = shot.moves;
        if (out.collected >= fig.bonusItems && (fig.minMovesAllBonus < 0 || shot.moves < fig.minMovesAllBonus))
            fig.minMovesAllBonus = shot.moves;
        if (!simplest || shot.moves < simplest->moves || (shot.moves == simplest->moves && shot.frame < simplest->frame))
            simplest = &shot;
        bool better = first || out.collected > bestCollected ||
                      (out.collected == bestCollected &&
                       (shot.moves < bestMoves || (shot.moves == bestMoves && shot.frame < bestFrame)));
        if (better) {
            first = false;
            bestCollected = out.collected;
            bestMoves = shot.moves;
            bestFrame = shot.frame;
            fig.bestTimeline = ShotTimeline(shot, probe.origin);
        }
    }
    if (simplest) fig.simplestTimeline = ShotTimeline(*simplest, probe.origin);
    fig.defaultShotWins = fig.defaultShotWinFrames > 0;
    if (fig.winning > 0) fig.freeItems = std::popcount(onEveryWin & ((uint64_t{1} << std::min(fig.bonusItems, 63)) - 1));
    fig.choices = fig.states * fig.directions;
    fig.winningChoices = static_cast<int>(winningChoices.size());
    if (fig.winningChoices > 0)
        fig.decisionBits = std::log2(static_cast<double>(fig.choices) / fig.winningChoices);
    std::set<double> dirs;
    for (auto& [shot, out] : results)
        if (out.won && !shot.sweep && shot.moves == fig.minMovesToWin) {
            dirs.insert(shot.deg);
            fig.bonusOnSimplestWin = std::max(fig.bonusOnSimplestWin, out.collected);
            ++fig.simplestWins;
            fig.simplestWinsAllBonus += out.collected >= fig.bonusItems;
        }
    fig.winDirections.assign(dirs.begin(), dirs.end());
    // Items no win collects: a reward the level can never give (only once some shot wins).
    if (!winningChoices.empty())
        for (size_t i = 0; i < probe.items.size() && i < 64; ++i)
            if (probe.items[i]["active"].get<bool>() && !(onSomeWin & (uint64_t{1} << i))) {
                json item = probe.items[i];
                item.erase("active");
                item["index"] = i;
                fig.unreachableItems.push_back(item);
            }
    if (o.paths) {
        // One path per fewest-moves choice (set-up and direction), its earliest release.
        std::map<std::pair<int, int>, const Shot*> firsts;
        for (auto& [shot, out] : results)
            if (out.won && !shot.sweep && shot.moves == fig.minMovesToWin) {
                const Shot*& f = firsts[{shot.state, shot.dir}];
                if (!f || shot.frame < f->frame) f = &shot;
            }
        fig.winPaths = json::array();
        for (auto& [choice, shot] : firsts) {
            if (fig.winPaths.size() >= kMaxWinPaths) break;
            json gestures;
            json legs = FlightLegs(o, scene, ShotTimeline(*shot, probe.origin), &gestures);
            fig.winPaths.push_back({{"deg", shot->deg}, {"moves", shot->moves}, {"setup", gestures}, {"legs", legs}});
        }
    }
    fig.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return fig;
}

bool WriteLevelFiles(const SolveOptions& o, const LevelFigures& f) {
    auto save = [&](const char* folder, const json& doc) {
        char file[32];
        std::snprintf(file, sizeof file, "%03d.json", f.level);
        fs::path out = fs::path(o.assets) / folder / file;
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        std::string why;
        // In the project's canonical form, so a new solution reads as the lines that changed.
        std::string text = data::CanonicalText(nlohmann::ordered_json::parse(doc.dump()));
        if (!data::ReplaceFile(out.string(), text, why)) {
            std::fprintf(stderr, "glint: level %d: '%s' not written (the old one stays): %s\n", f.level, out.string().c_str(),
                         why.c_str());
            return false;
        }
        if (!o.quiet) std::printf("  written to %s\n", out.string().c_str());
        return true;
    };
    bool ok = true;
    if (o.write && f.bestTimeline.is_object()) ok = save("solutions", f.bestTimeline) && ok;
    if ((o.write || o.writeHint) && f.simplestTimeline.is_object()) {
        json hint = f.simplestTimeline;
        hint["legs"] = FlightLegs(o, f.level, f.simplestTimeline);
        ok = save("hints", hint) && ok;
    }
    return ok;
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
    std::vector<LevelFigures> figures = SolveLevels(o, scenes);
    for (size_t i = 0; i < scenes.size(); ++i) {
        int scene = scenes[i];
        const LevelFigures& f = figures[i];
        if (!f.error.empty()) {
            std::fprintf(stderr, "glint: level %d: %s\n", scene, f.error.c_str());
            ok = false;
        }
        json j = f.ToJson();
        all.push_back(j);
        if (!o.quiet) std::printf("%s\n", j.dump().c_str());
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
