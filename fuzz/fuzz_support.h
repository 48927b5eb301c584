#pragma once
// What the fuzz targets share: a scratch folder that outlives the run, a whole-file writer and
// a probe component with one setting of each kind level data can hold.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/data/level_data.h"
#include "platform/setup/platform_setup.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"
#include "platform/scene/transform.h"
#include "support/state_dump.h"

namespace glint::fuzz {

// One folder per fuzzing process, so parallel jobs do not share files.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "glint-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

enum class ProbeMode { Idle, Spin, Spawn };

class FuzzProbe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    Vec2 offset;
    Vec3 point;
    Color tint;
    LayerMask mask;
    ProbeMode mode = ProbeMode::Idle;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<FuzzProbe> peer;
    std::vector<Ref<GameObject>> listeners;
    std::vector<float> weights;
    void OnUpdate() override {
        // Touch every reference the way game code does, so a stale one shows up under ASan.
        if (target) count += static_cast<int>(target->name().size());
        if (anchor) point = anchor->position();
        if (peer) peer->speed += 0;
        for (auto& l : listeners)
            if (l) l->SetActive(l->activeSelf());
    }
};

}  // namespace glint::fuzz

template <>
struct glint::EnumNames<glint::fuzz::ProbeMode> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Idle", "Spin", "Spawn"};
};

namespace glint::fuzz {

inline void RegisterProbe() {
    auto& r = ComponentRegistry::Global();
    if (r.Has<FuzzProbe>()) return;
    r.Add<FuzzProbe>("Probe")
        .setting("flag", &FuzzProbe::flag).setting("count", &FuzzProbe::count)
        .setting("speed", &FuzzProbe::speed).setting("label", &FuzzProbe::label)
        .setting("offset", &FuzzProbe::offset).setting("point", &FuzzProbe::point)
        .setting("tint", &FuzzProbe::tint).setting("mask", &FuzzProbe::mask)
        .setting("mode", &FuzzProbe::mode).setting("target", &FuzzProbe::target)
        .setting("anchor", &FuzzProbe::anchor).setting("peer", &FuzzProbe::peer)
        .setting("listeners", &FuzzProbe::listeners).setting("weights", &FuzzProbe::weights);
}

// A small project: layers, tags, sorting layers and two templates scenes can use.
inline std::string WriteProject() {
    const auto root = ScratchDir() / "project";
    WriteFile(root / "project.json", R"({
      "scenes": [{"name": "Start", "path": "scenes/start.json"}, {"name": "Fuzz", "path": "scenes/fuzz.json"}],
      "layers": ["Default", null, null, null, null, "UI", null, null, "Projectile", "Wall"],
      "collisions": {"ignore": [["Projectile", "Wall"]]},
      "sortingLayers": [{"name": "Default", "id": 0}, {"name": "Front", "id": 3}],
      "tags": ["MainCamera", "Player"]
    })");
    WriteFile(root / "scenes/start.json", R"({"objects": []})");
    WriteFile(root / "templates/box.json", R"({"id": "box", "layer": "Wall",
      "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]},
                     {"type": "Probe", "target": "lid", "anchor": "lid"}],
      "children": [{"id": "lid", "position": [0, 0.5], "components": [{"type": "CircleCollider2D", "radius": 0.25}]}]})");
    WriteFile(root / "templates/crate.json", R"({"id": "crate", "children": [{"id": "inner", "template": "box"}],
      "components": [{"type": "Probe", "peer": "inner", "listeners": ["inner", "crate"]}]})");
    return root.string();
}

// The set-up of the targets that run level data in a live platform: headless drivers, every
// module the game registers (the platform's and the game's components: lights, portals, the
// launcher, ...) and the probe, the project written. Returns the project folder.
inline std::string PreparePlatformProject() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RegisterGameModules();
    RegisterProbe();
    return WriteProject();
}

// A runtime with every platform module and the project's level data; aborts if the project
// itself (which the target wrote) cannot be loaded.
inline Platform InstallProject(Runtime& rt, const std::string& root) {
    PlatformOptions options;
    options.project = root;
    Platform platform = InstallPlatform(rt, options);
    if (!platform.data) std::abort();
    return platform;
}

// What a build left: every error, then the state of the runtime.
inline std::string Outcome(const Runtime& rt, const std::vector<LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += e.ToString() + "\n";
    return s + "--\n" + test::DescribeState(rt);
}

}  // namespace glint::fuzz
