/*
 * Walks object lists depth first, handing the visitor each plain entry before its children. An
 * entry with a "template" key is not visited itself: it becomes a layer, and the walk moves on
 * into the template's root, which takes over the collected layers. Walk keeps the template stack
 * and the running index for the whole walk, while a Frame holds what the objects of one file
 * share. Key, Name and Effective resolve the layers later through pointers into the JSON, so that
 * JSON must still be alive and unchanged.
 */
#include "platform/data/object_walk.h"

#include <algorithm>

#include "platform/data/json_path.h"
#include "platform/data/object_entry.h"
#include "platform/scene/limits.h"

namespace glint::data {
using nlohmann::json;

namespace {

// Takes null and non-objects too, so callers can pass an optional override or layer straight in.
const json* Find(const json* o, std::string_view key) {
    if (!o || !o->is_object()) return nullptr;
    auto it = o->find(key);
    return it == o->end() ? nullptr : &*it;
}

std::string StringAt(const json& o, const char* key) {
    const json* v = Find(&o, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The file being walked: the scene, or a template an instance places.
struct Frame {
    std::string templateName;
    std::string sceneEntry;        // the scene entry that placed this file ("" for the scene)
    // Prefix that makes local ids full: "" in the scene, "rig/left/" inside instance "left" of
    // instance "rig".
    std::string scope;
    const json* overrides = nullptr;  // the placing instance's {"<id>": {...}}
    int templateDepth = 0;
};

class Walk {
public:
    Walk(const TemplateLookup& templates, const std::function<bool(const WalkedObject&)>& visit)
        : templates_(templates), visit_(visit) {}

    // `layers` are the instances placing this entry when it is a template's root.
    bool Object(const json& e, const std::string& ptr, const Frame& f, int parent, int depth, bool parentActive,
                std::vector<InstanceLayer>& layers) {
        // True means carry on with the next sibling, also for skipped entries; false comes only
        // from the visitor and unwinds the whole walk.
        if (!e.is_object() || depth > limits::kMaxObjectDepth) return true;
        std::string localId = StringAt(e, "id");
        const json* override = localId.empty() ? nullptr : Find(f.overrides, localId);
        if (override && !override->is_object()) override = nullptr;
        if (e.contains("template")) {
            std::string name = StringAt(e, "template");
            // A name already on the stack would expand into itself without end.
            if (name.empty() || std::count(stack_.begin(), stack_.end(), name) ||
                stack_.size() >= static_cast<size_t>(limits::kMaxTemplateDepth))
                return true;
            const json* tpl = templates_(name);
            if (!tpl) return true;
            const json* overrides = Find(&e, "overrides");
            Frame inner{name, f.templateDepth == 0 ? ptr : f.sceneEntry, f.scope + (localId.empty() ? name : localId) + "/",
                        overrides && overrides->is_object() ? overrides : nullptr, f.templateDepth + 1};
            // Pushed before the recursion, so the outermost instance stands first. Parent and
            // depth pass on unchanged because an instance adds no object of its own.
            layers.push_back({&e, override, f.scope + (localId.empty() ? name : localId), f.scope});
            stack_.push_back(name);
            bool go = Object(*tpl, "", inner, parent, depth, parentActive, layers);
            stack_.pop_back();
            return go;
        }
        WalkedObject w;
        w.entry = &e;
        w.override = override;
        w.instances = std::move(layers);
        layers.clear();
        w.templateName = f.templateName;
        w.pointer = ptr;
        w.sceneEntry = f.templateDepth == 0 ? ptr : f.sceneEntry;
        w.localId = localId;
        // A template's root goes by its outermost instance's id: placed by "rig" it is "rig",
        // while its child "launcher" is "rig/launcher".
        w.id = !w.instances.empty() ? w.instances.front().id : localId.empty() ? "" : f.scope + localId;
        w.scope = f.scope;
        w.parent = parent;
        w.depth = depth;
        w.templateDepth = f.templateDepth;
        const json* active = w.Key("active");
        // Only a boolean false switches an object off; a missing or non-boolean value counts as
        // active.
        w.activeInPlace = parentActive && !(active && active->is_boolean() && !active->get<bool>());
        // Numbered before the children are walked, so a parent's index is lower than its
        // children's.
        int me = count_++;
        if (!visit_(w)) return false;
        if (const json* children = Find(&e, "children"); children && children->is_array())
            for (size_t i = 0; i < children->size(); ++i) {
                std::vector<InstanceLayer> none;
                if (!Object((*children)[i], Pointer(Pointer(ptr, "children"), i), f, me, depth + 1, w.activeInPlace, none))
                    return false;
            }
        return true;
    }

private:
    const TemplateLookup& templates_;
    const std::function<bool(const WalkedObject&)>& visit_;
    std::vector<std::string> stack_;  // templates being expanded
    int count_ = 0;
};

}  // namespace

// The first hit wins, so an outer instance beats an inner one, and both beat the template's own
// entry.
const json* WalkedObject::Key(std::string_view key) const {
    for (const InstanceLayer& layer : instances) {
        if (const json* v = Find(layer.override, key)) return v;
        if (const json* v = Find(layer.entry, key)) return v;
    }
    if (const json* v = Find(override, key)) return v;
    return Find(entry, key);
}

std::string WalkedObject::Name() const {
    const json* name = Key("name");
    std::string n = name && name->is_string() ? name->get<std::string>() : localId;
    return n.empty() ? "Object" : n;
}

json WalkedObject::Effective() const {
    json d = json::object();
    for (auto& [k, v] : entry->items())
        if (k != "children") d[k] = v;
    std::vector<OverrideProblem> ignored;
    if (override) MergeOverride(d, *override, ignored);
    // Goes from innermost to outermost, each write replacing the last, which gives the same winner
    // as Key's search from the other end.
    for (auto layer = instances.rbegin(); layer != instances.rend(); ++layer)
        for (const json* source : {layer->entry, layer->override})
            for (std::string_view key : kPlacementKeys)
                if (const json* v = Find(source, key)) d[std::string(key)] = *v;
    return d;
}

void WalkObjects(const json& list, const TemplateLookup& templates, const std::function<bool(const WalkedObject&)>& visit) {
    if (!list.is_array()) return;
    Walk walk(templates, visit);
    Frame scene;
    for (size_t i = 0; i < list.size(); ++i) {
        std::vector<InstanceLayer> none;
        if (!walk.Object(list[i], Pointer("/objects", i), scene, -1, 0, true, none)) return;
    }
}

void WalkTemplate(const std::string& name, const TemplateLookup& templates,
                  const std::function<bool(const WalkedObject&)>& visit) {
    json instance = {{"template", name}};
    Walk walk(templates, visit);
    std::vector<InstanceLayer> none;
    walk.Object(instance, "", Frame{}, -1, 0, true, none);
}

}  // namespace glint::data
