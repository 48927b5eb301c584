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

// One entry of the scene list; its index is the level number.
struct SceneEntry {
    std::string name;  // shown in logs and traces
    std::string path;  // relative to the project folder
};

// A sorting layer: drawn in list order; renderers name it by its id, which stays put when the
// list is reordered.
struct SortingLayer {
    std::string name;
    int id = 0;
};

// What assets/project.json says, with the defaults of a project that says nothing.
struct ProjectSettings {
    std::string root;  // project folder
    std::vector<SceneEntry> scenes;
    std::array<std::string, 32> layers{};  // physics layer names by index; "" for an unnamed one
    // Bit j of collisions[i] is set when layers i and j collide (kept symmetric).
    std::array<uint32_t, 32> collisions{};
    std::vector<SortingLayer> sortingLayers{{"Default", 0}};
    std::vector<std::string> tags{"Untagged"};
    Vec2 gravity{0, -9.81f};       // m/s^2
    float fixedDeltaTime = 0.02f;  // seconds per physics step

    ProjectSettings();  // layer 0 "Default"; every layer collides with every layer
    int LayerIndex(const std::string& name) const;  // -1 when unknown
    std::string LayerName(int index) const;  // "" outside 0..31
    bool LayersCollide(int a, int b) const {  // false for an index outside 0..31
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((collisions[a] >> b) & 1u);
    }
    void SetLayersCollide(int a, int b, bool collide);  // both ways; an index outside 0..31 does nothing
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
