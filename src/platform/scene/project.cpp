/*
 * Looks up layers, sorting layers and tags, and edits the collision matrix and tag list. Layers
 * are found by linear scan, first match winning. Tags use a hash set that HasTag extends on
 * demand.
 */
#include "platform/scene/project.h"

namespace glint {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    collisions.fill(0xFFFFFFFFu);
}

int ProjectSettings::LayerIndex(const std::string& name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layers[i] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerName(int index) const {
    static const std::string none;
    return index >= 0 && index < 32 ? layers[index] : none;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        // For layers 2 and 5 this sets bit 5 of row 2, then bit 2 of row 5.
        collisions[a] |= 1u << b;
        collisions[b] |= 1u << a;
    } else {
        collisions[a] &= ~(1u << b);
        collisions[b] &= ~(1u << a);
    }
}

int ProjectSettings::SortingLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i].name == name) return static_cast<int>(i);
    return -1;
}

int ProjectSettings::SortingLayerOrderById(int id) const {
    for (size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i].id == id) return static_cast<int>(i);
    // An unknown id sorts with the first layer, unlike the -1 for an unknown name.
    return 0;
}

bool ProjectSettings::HasTag(const std::string& name) const {
    if (indexedTags_ > tags.size()) {  // shrunk or replaced: index again
        tagIndex_.clear();
        indexedTags_ = 0;
    }
    // With 3 tags indexed and 5 listed, only the last two are hashed.
    for (; indexedTags_ < tags.size(); ++indexedTags_) tagIndex_.insert(tags[indexedTags_]);
    return tagIndex_.count(name) != 0;
}

void ProjectSettings::AddTag(const std::string& name) {
    if (!HasTag(name)) {
        tags.push_back(name);
        tagIndex_.insert(name);
        ++indexedTags_;
    }
}

}  // namespace glint
