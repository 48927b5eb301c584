/*
 * Turns a level's recorded solution, a JSON list of input events, into marker points and a launch
 * line. At the first frame HintControl shows its own object only if the level has seen enough
 * losses and a usable solution can be read. Go reads the solution again, records that the hint was
 * used and hands it to the scene's HintDisplay, which places the markers and the line.
 */
#include "core/hint.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/launcher_behavior.h"
#include "core/miss_cue.h"
#include "core/snap_transform2d.h"
#include "level/progress_keys.h"
#include "level/scene_loader.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"

namespace glint {
namespace {

// Pads the number to three digits: level 7 gives solutions/007.json under the root.
std::string SolutionFile(const std::string& root, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return (std::filesystem::path(root) / "solutions" / name).string();
}

// An event without "space" counts as a screen event and is refused; out is written only on
// success.
bool WorldPoint(const nlohmann::json& e, Vec2& out) {
    if (e.value("space", std::string("screen")) != "world" || !e.contains("x") || !e.contains("y")) return false;
    if (!e["x"].is_number() || !e["y"].is_number()) return false;
    out = {e["x"].get<float>(), e["y"].get<float>()};
    return true;
}

}  // namespace

bool ReadSolutionHint(const std::string& projectRoot, int level, SolutionHint& out) {
    out = {};
    std::string file = SolutionFile(projectRoot, level);
    // A level without a solution file is a normal case and is not logged, unlike a file that
    // cannot be read.
    if (!std::filesystem::exists(file)) return false;
    nlohmann::json doc;
    std::vector<LoadError> errors;
    if (!ReadJsonFile(file, doc, errors) || !doc.contains("events") || !doc["events"].is_array()) {
        Log::Error("the solution of level " + std::to_string(level) + " cannot be read: " +
                       (errors.empty() ? file + ": no \"events\" list" : errors.front().ToString()),
                   "HintControl");
        return false;
    }
    const auto& events = doc["events"];
    // The last press in world space fires; the presses, drags and taps before it set the level up.
    int launch = -1;
    // If no press qualifies, launch stays -1 and the second pass treats the whole list as setup.
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        Vec2 p;
        if (events[i].value("type", std::string()) == "down" && WorldPoint(events[i], p)) launch = i;
    }
    Vec2 last{};
    bool haveLast = false;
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
        if (i > launch && launch >= 0) {
            if (type == "move" && point) out.launchPoint = p;  // the aim as it is released
            continue;
        }
        // A drag yields its start here and its last move at the "up": down (1, 1), moves (2, 2)
        // and (3, 3), up gives (1, 1) and (3, 3).
        if ((type == "tap" || type == "down") && point) out.moves.push_back(p);
        if (type == "move" && point) {
            last = p;
            haveLast = true;
        }
        if (type == "up") {
            if (haveLast) out.moves.push_back(last);
            haveLast = false;
        }
    }
    return out.hasLaunch || !out.moves.empty();
}

void HintDisplay::OnFirstFrame() {
    for (auto& m : markers)
        if (Transform* t = m.get()) t->gameObject()->SetActive(false);
    if (Transform* l = line.get()) l->gameObject()->SetActive(false);
}

void HintDisplay::Show(const SolutionHint& hint) {
    shown_ = true;
    // Spare markers are hidden and surplus moves dropped: with three markers and five moves the
    // first three are shown.
    for (size_t i = 0; i < markers.size(); ++i) {
        Transform* t = markers[i].get();
        if (!t) continue;
        bool used = i < hint.moves.size();
        t->gameObject()->SetActive(used);
        if (used) t->setPosition(Vec3{hint.moves[i].x, hint.moves[i].y, t->position().z});
    }
    Transform* l = line.get();
    LauncherBehavior* shooter = launcher.get();
    if (!l || !shooter || !hint.hasLaunch) return;
    Vec3 from = shooter->transform()->position();
    // The line lies along +y at angle 0, hence the -90: a launch point straight above the launcher
    // gives atan2 90 degrees, so angle 0.
    float angle = std::atan2(hint.launchPoint.y - from.y, hint.launchPoint.x - from.x) * 57.29578f - 90.0f;
    // Snapped before the direction is rebuilt below, so the line's position and its rotation both
    // follow the snapped angle.
    if (auto* snap = shooter->GetComponent<SnapTransform2D>()) angle = snap->GetZRotation(angle);
    float rad = (angle + 90.0f) / 57.29578f;
    Vec3 dir{std::cos(rad), std::sin(rad), 0};
    // Half the length out from the launcher, so a line centred there begins at the launcher.
    Vec3 mid = from + dir * (lineLength * 0.5f);
    l->setPosition(Vec3{mid.x, mid.y, l->position().z});
    l->setEulerAngles(Vec3{0, 0, angle});
    l->gameObject()->SetActive(true);
}

void HintControl::OnFirstFrame() {
    int level = SceneLoader::CurrentLevelIndex();
    bool stuck = MissCue::LossesIn(level) >= lossesBeforeHint;
    LevelData* data = runtime().GetSystem<LevelData>();
    SolutionHint hint;
    // The file is read only when the player is stuck and the level data exists.
    gameObject()->SetActive(stuck && data && ReadSolutionHint(data->root(), level, hint));
}

void HintControl::Go() {
    int level = SceneLoader::CurrentLevelIndex();
    LevelData* data = runtime().GetSystem<LevelData>();
    SolutionHint hint;
    if (!data || !ReadSolutionHint(data->root(), level, hint)) return;
    // Recorded before the display is looked up, so the hint counts as used even if nothing can
    // draw it.
    Preferences::SetInt(ProgressKeys::LevelPrefix(level) + "_HINT", 1);
    Analytics::CustomEvent("HintUsed", {{"Level_string", "lvl_" + std::to_string(level)}});
    if (auto* display = runtime().FindFirst<HintDisplay>())
        display->Show(hint);
    else
        Log::Error("HintControl: no HintDisplay in the scene; the hint is not drawn", name());
}

}  // namespace glint
