#pragma once
// Project settings: the ordered scene list, physics layers and their collision matrix,
// sorting layers and tags. Read from assets/project.json by the level-data loader.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/scene/math.h"

namespace glint {

struct SceneEntry {
    std::string name;
    std::string path;  // relative to the project folder
};

struct SortingLayer {
    std::string name;
    int id = 0;
};

struct ProjectSettings {
    std::string root;  // project folder
    std::vector<SceneEntry> scenes;
    std::array<std::string, 32> layers{};
    // Bit j of collisions[i] is set when layers i and j collide (kept symmetric).
    std::array<uint32_t, 32> collisions{};
    std::vector<SortingLayer> sortingLayers{{"Default", 0}};
    std::vector<std::string> tags{"Untagged"};
    Vec2 gravity{0, -9.81f};
    float fixedDeltaTime = 0.02f;

    ProjectSettings();
    int LayerIndex(const std::string& name) const;  // -1 when unknown
    const std::string& LayerName(int index) const;
    bool LayersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((collisions[a] >> b) & 1u);
    }
    void SetLayersCollide(int a, int b, bool collide);
    int SortingLayerIndex(const std::string& name) const;  // position in the list, -1 unknown
    int SortingLayerOrderById(int id) const;               // position of the layer with that id
    // Tag lookups through a hash index, so projects with very many tags load in linear time.
    // The index follows `tags` as long as it only grows (AddTag, or push_back).
    bool HasTag(const std::string& name) const;
    void AddTag(const std::string& name);  // once: a name already listed is not repeated

private:
    mutable std::unordered_set<std::string> tagIndex_;
    mutable size_t indexedTags_ = 0;
};

}  // namespace glint
