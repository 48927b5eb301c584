/*
 * Turns a level's recorded input into a hint that is drawn step by step. HintControl shows its
 * object only after enough losses and when the hint file can be read. Its Go reads the file again,
 * raises the step stored in Preferences and hands hint and step to HintDisplay, which places
 * markers for the set-up moves and lines for the legs. Because the step is stored under the
 * level's own key, it carries over a reload.
 */
#include "core/hint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/launcher_behavior.h"
#include "core/miss_cue.h"
#include "core/snap_transform2d.h"
#include "level/progress_keys.h"
#include "level/scene_loader.h"
#include "platform/data/level_data.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"

namespace glint {
namespace {

// An event without a "space" counts as screen and is refused; on false `out` keeps its old value.
bool WorldPoint(const nlohmann::json& e, Vec2& out) {
    if (e.value("space", std::string("screen")) != "world" || !e.contains("x") || !e.contains("y")) return false;
    if (!e["x"].is_number() || !e["y"].is_number()) return false;
    out = {e["x"].get<float>(), e["y"].get<float>()};
    return true;
}

bool ReadPoint(const nlohmann::json& p, Vec2& out) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    out = {p[0].get<float>(), p[1].get<float>()};
    return true;
}

}  // namespace

// Pads the level to three digits: level 7 gives hints/007.json under the root.
std::string HintFile(const std::string& root, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return (std::filesystem::path(root) / "hints" / name).string();
}

// Clears `out` first, so nothing of an earlier hint survives a failed read. A missing file is a
// plain false with no log entry; one that exists but cannot be used is logged.
bool ReadSolutionHint(const std::string& projectRoot, int level, SolutionHint& out) {
    out = {};
    std::string file = HintFile(projectRoot, level);
    if (!std::filesystem::exists(file)) return false;
    nlohmann::json doc;
    std::vector<LoadError> errors;
    if (!ReadJsonFile(file, doc, errors) || !doc.contains("events") || !doc["events"].is_array()) {
        Log::Error("the hint of level " + std::to_string(level) + " cannot be read: " +
                       (errors.empty() ? file + ": no \"events\" list" : errors.front().ToString()),
                   "HintControl");
        return false;
    }
    if (doc.contains("legs")) {
        const auto& legs = doc["legs"];
        bool ok = legs.is_array();
        for (size_t i = 0; ok && i < legs.size(); ++i) {
            std::pair<Vec2, Vec2> leg;
            ok = legs[i].is_array() && legs[i].size() == 2 && ReadPoint(legs[i][0], leg.first) &&
                 ReadPoint(legs[i][1], leg.second);
            if (ok) out.legs.push_back(leg);
        }
        if (!ok) {
            Log::Error("the hint of level " + std::to_string(level) + " cannot be read: " + file +
                           ": \"legs\" is not a list of [[x, y], [x, y]] pairs",
                       "HintControl");
            // Drops the pairs read before the bad one, so no partial line is left.
            out = {};
            return false;
        }
    }
    const auto& events = doc["events"];
    // The last press in world space fires; the presses, drags and taps before it set the level up.
    int launch = -1;
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        Vec2 p;
        if (events[i].value("type", std::string()) == "down" && WorldPoint(events[i], p)) launch = i;
    }
    Vec2 last{};
    bool haveLast = false;
    // For down A, move B, up, down C, move D, up, `launch` is 3: A and B become moves, and the
    // launch point is first C, then D.
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const auto& e = events[i];
        std::string type = e.value("type", std::string());
        Vec2 p;
        bool point = WorldPoint(e, p);
        if (i == launch) {
            out.launchPoint = p;
            out.hasLaunch = true;
            haveLast = false;
            continue;
        }
        // Without a launch press `launch` stays -1, and the second test keeps the events on the
        // set-up side.
        if (i > launch && launch >= 0) {
            if (type == "move" && point) out.launchPoint = p;  // the aim as it is released
            continue;
        }
        if ((type == "tap" || type == "down") && point) out.moves.push_back(p);
        if (type == "move" && point) {
            last = p;
            haveLast = true;
        }
        // A drag thus adds two points, its press and its last position, while a press without
        // movement adds one. Clearing the flag keeps a later press from adding the old drag's end
        // again.
        if (type == "up") {
            if (haveLast) out.moves.push_back(last);
            haveLast = false;
        }
    }
    // Legs alone do not make a hint; it takes a launch or at least one move.
    return out.hasLaunch || !out.moves.empty();
}

void HintDisplay::OnFirstFrame() {
    for (auto& m : markers)
        if (Transform* t = m.get()) t->gameObject()->SetActive(false);
    if (Transform* l = line.get()) l->gameObject()->SetActive(false);
}

// Leg 0 uses the `line` object itself. Later legs use copies, made when first needed and kept for
// the next call, so leg 2 is extraLines_[1].
void HintDisplay::ShowLeg(size_t index, Vec2 from, Vec2 to) {
    Transform* first = line.get();
    if (!first) return;
    GameObject* go = first->gameObject();
    if (index > 0) {
        while (extraLines_.size() < index) {
            GameObject* copy = runtime().Instantiate(go);
            copy->transform()->SetParent(first->parent(), true);
            extraLines_.emplace_back(copy);
        }
        go = extraLines_[index - 1].get();
        if (!go) return;
    }
    Vec2 d = to - from;
    float length = d.magnitude();
    // Straight up gives 90 - 90 = 0, to the right 0 - 90 = -90.
    float angle = std::atan2(d.y, d.x) * 57.29578f - 90.0f;  // the sprite lies along its +y
    Transform* t = go->transform();
    t->setPosition(Vec3{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, t->position().z});
    t->setEulerAngles(Vec3{0, 0, angle});
    if (auto* sprite = go->GetComponent<SpriteRenderer>()) sprite->size.y = length;
    go->SetActive(true);
}

void HintDisplay::Show(const SolutionHint& hint, int step) {
    step_ = std::clamp(step, 1, kSteps);
    // Hides the lines of the previous call first, as this hint may need fewer.
    for (auto& l : extraLines_)
        if (GameObject* go = l.get()) go->SetActive(false);
    if (Transform* l = line.get()) l->gameObject()->SetActive(false);
    // Without legs in the file, the one leg is the launch direction.
    std::vector<std::pair<Vec2, Vec2>> legs = hint.legs;
    LauncherBehavior* shooter = launcher.get();
    if (legs.empty() && hint.hasLaunch && shooter) {
        Vec3 from = shooter->transform()->position();
        float angle = std::atan2(hint.launchPoint.y - from.y, hint.launchPoint.x - from.x) * 57.29578f - 90.0f;
        // Passes the aim through the launcher's own snapping, so the line takes the angle that
        // component returns.
        if (auto* snap = shooter->GetComponent<SnapTransform2D>()) angle = snap->GetZRotation(angle);
        // Undoes the 90 degree shift, since cos and sin count from +x: angle 0 becomes 90 degrees
        // and the direction (0, 1).
        float rad = (angle + 90.0f) / 57.29578f;
        Vec2 start{from.x, from.y};
        legs.emplace_back(start, start + Vec2{std::cos(rad), std::sin(rad)} * lineLength);
    }
    // Step 1: the first set-up move, or the first leg when there is none. Step 2: the set-up and
    // the first leg (the first two legs without a set-up). Step 3: the set-up and the whole line.
    const bool setUp = !hint.moves.empty();
    // With two moves and three legs, the steps show 1 move and no leg, 2 moves and 1 leg, then 2
    // moves and 3 legs.
    size_t movesShown = setUp ? (step_ == 1 ? 1 : hint.moves.size()) : 0;
    size_t legsShown = step_ == kSteps ? legs.size() : setUp ? (step_ == 1 ? 0 : 1) : static_cast<size_t>(step_);
    // A single leg without a set-up would ask for two at step 2; the cap keeps the drawing loop
    // inside the list.
    legsShown = std::min(legsShown, legs.size());
    // Walks the markers, not the moves, so leftover markers are switched off and moves beyond the
    // last marker are not drawn.
    for (size_t i = 0; i < markers.size(); ++i) {
        Transform* t = markers[i].get();
        if (!t) continue;
        bool used = i < movesShown;
        t->gameObject()->SetActive(used);
        if (used) t->setPosition(Vec3{hint.moves[i].x, hint.moves[i].y, t->position().z});
    }
    for (size_t i = 0; i < legsShown; ++i) ShowLeg(i, legs[i].first, legs[i].second);
}

void HintControl::OnFirstFrame() {
    int level = SceneLoader::CurrentLevelIndex();
    bool stuck = MissCue::LossesIn(level) >= lossesBeforeHint;
    LevelData* data = runtime().GetSystem<LevelData>();
    SolutionHint hint;
    // The loss count is tested first, so the file is read only for a level lost often enough. The
    // hint read here is dropped; only the success counts.
    gameObject()->SetActive(stuck && data && ReadSolutionHint(data->root(), level, hint));
}

void HintControl::Go() {
    int level = SceneLoader::CurrentLevelIndex();
    LevelData* data = runtime().GetSystem<LevelData>();
    SolutionHint hint;
    // Leaves before the step is stored, so a press without a readable hint uses up no step.
    if (!data || !ReadSolutionHint(data->root(), level, hint)) return;
    auto* display = runtime().FindFirst<HintDisplay>();
    // Each press shows one step more than the level has shown so far, here or before a reload.
    const std::string key = ProgressKeys::LevelHint(level);
    // Takes the larger of the stored and the displayed step: stored 1 with the display at 0 gives
    // 2, and at the last step further presses repeat it.
    int step = std::clamp(std::max(Preferences::GetInt(key, 0), display ? display->step() : 0) + 1, 1,
                          HintDisplay::kSteps);
    Preferences::SetInt(key, step);
    Analytics::CustomEvent("HintUsed", {{"Level_string", "lvl_" + std::to_string(level)}});
    if (display)
        display->Show(hint, step);
    else
        Log::Error("HintControl: no HintDisplay in the scene; the hint is not drawn", name());
}

}  // namespace glint
