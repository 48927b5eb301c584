#pragma once
// One walk over an object list as the loader builds it: templates expanded, each instance's
// overrides matched to the objects of its template, the instance's placement winning over its
// template root's, the nesting limits kept and "active" followed down the places. The loader's
// expansion count, the bonus counter and the editor's model all read a level through it, so
// what they see is what a level builds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace glint::data {

// A template file's parsed root by name; nullptr when there is none (the loader reports it).
using TemplateLookup = std::function<const nlohmann::json*(const std::string& name)>;

// An instance entry that puts a template's root in place.
struct InstanceLayer {
    const nlohmann::json* entry = nullptr;     // {"template": ..., placement, "overrides"}
    const nlohmann::json* override = nullptr;  // what its own placing instance overrides on it, or null
    std::string id;                            // full id of the instance ("rig", "rig/left")
    std::string scope;                         // where a "parent" id on the entry resolves
};

// One object the loader builds.
struct WalkedObject {
    const nlohmann::json* entry = nullptr;     // the plain entry that makes it (scene or template file)
    const nlohmann::json* override = nullptr;  // the placing instance's override of that entry, or null
    // For a template's root: the instances that place it, outermost first. Their placement keys
    // win over the entry's, the innermost first; each layer's override over its entry.
    std::vector<InstanceLayer> instances;
    std::string templateName;  // the file holding `entry`: "" for the scene
    std::string pointer;       // JSON pointer of `entry` inside that file ("" for a template root)
    std::string sceneEntry;    // pointer of the scene entry that brings it in ("/objects/2")
    std::string localId;       // its id inside its file ("" for none)
    std::string id;            // full id as references name it ("rig/launcher"; "" for none)
    std::string scope;         // where its references resolve ("" or "rig/")
    int parent = -1;           // index (in walk order) of the object it is placed under; -1 at the top
    int depth = 0;             // objects above it by place
    int templateDepth = 0;     // 0 in the scene, 1 in a template the scene places, 2+ deeper
    bool activeInPlace = true; // it and every object it is placed under are active ("parent" ids aside)

    // The value of a placement key as the loader applies it (override and instances included);
    // null when nothing writes it.
    const nlohmann::json* Key(std::string_view key) const;
    // Its name as the loader gives it: the placed name, else the local id, else "Object".
    std::string Name() const;
    // The entry with its override merged and the instances' placement applied, without children
    // (override problems are the loader's to report).
    nlohmann::json Effective() const;
};

// Visits every object `list` builds, in the loader's creation order; `visit` returns false to
// stop. What the loader refuses (an unknown or self-containing template, objects or templates
// nested past limits.h's depths, entries that are not objects) is skipped: the loader reports it.
void WalkObjects(const nlohmann::json& list, const TemplateLookup& templates,
                 const std::function<bool(const WalkedObject&)>& visit);
// The objects one instance of template `name` builds, its root first.
void WalkTemplate(const std::string& name, const TemplateLookup& templates,
                  const std::function<bool(const WalkedObject&)>& visit);

}  // namespace glint::data
