#pragma once
// The light scenes of the benchmarks, as plain data. bench_levels writes them out as level
// files (assets/bench) and the benchmarks load those files, so what is timed is what the app
// shows with `glint play --headless --assets assets/bench --scene N`.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/math.h"

namespace glint::bench {

struct ShapeDef {
    enum class Kind { Box, Circle, Polygon, Edge };
    Kind kind = Kind::Box;
    Vec2 position;
    float rotation = 0;       // degrees
    Vec2 size{1, 1};          // box
    float radius = 0.5f;      // circle
    std::vector<Vec2> points; // polygon path or edge points
};

struct LightDef {
    Vec2 position;
    float range = 5;
    float angle = 360;
    float rotation = 0;
    Color color = Color::White();
};

struct BodyDef {  // a moving ball: bouncy, no gravity
    Vec2 position;
    float radius = 0.3f;
    float speed = 4;
    float heading = 0;  // degrees
};

struct SceneDef {
    std::string name;
    std::string file;  // under scenes/
    float viewSize = 10;  // camera half height
    Vec2 viewCenter;
    std::vector<ShapeDef> shapes;
    std::vector<LightDef> lights;
    std::vector<BodyDef> bodies;
};

// Scene indices in assets/bench/project.json.
enum SceneIndex { kSceneA, kSceneB, kSceneC, kSceneD, kSceneE, kSceneF, kStress, kSceneCount };

std::vector<SceneDef> AllScenes();
// The points along which the light of scene E sweeps through the clutter, one per frame.
std::vector<Vec2> SweepPath(int frames);

nlohmann::json SceneJson(const SceneDef& s);
nlohmann::json ProjectJson(const std::vector<SceneDef>& scenes);

}  // namespace glint::bench
