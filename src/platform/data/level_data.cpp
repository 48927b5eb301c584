/*
 * Turns scene and template JSON into live objects in a Runtime, and collects every problem as a
 * file, a JSON pointer and a message instead of stopping at the first. A build runs in two passes:
 * the first creates objects and components and queues parent links and settings, the second
 * resolves them once all ids are known. LevelData keeps parsed templates, their compact forms,
 * object counts and built originals between builds, so a template's file is parsed once however
 * often it is placed. A build that adds an error is taken down again, so callers get a whole scene
 * or template or nothing. The same path serves the running game, through the scene builder
 * callback, and the check of a whole project.
 */
#include "platform/data/level_data.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/data/json_path.h"
#include "platform/data/object_walk.h"
#include "platform/data/template_form.h"
#include "platform/scene/limits.h"
#include "platform/scene/assets.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"
#include "platform/scene/time.h"

namespace glint {
namespace fs = std::filesystem;
using nlohmann::json;
using data::Placement;
using data::Pointer;
using data::TemplateForm;

// --- scene building --------------------------------------------------------------------

namespace {

// Read once every object exists (references can then resolve). The value stays in the JSON
// it came from; the strings are the builder's or a template form's.
struct SettingJob {
    Component* component;
    const SettingInfo* setting;
    // Points into a JSON document, so that document has to stay alive and unmoved until Finish has
    // read the job.
    const json* value;
    // The scope is the id prefix of the template instance the setting was read in, such as
    // "menu/", and decides where Finish starts looking for a referenced id.
    const std::string *file, *path, *scope;
};

// The empty id prefix of objects written directly in a scene. It is a named constant because jobs
// keep the address of their scope, which a temporary string could not provide.
const std::string kNoScope;

// An instance's overrides and where they are written (errors in them name the instance's file).
struct Overrides {
    // Not null whenever an Overrides is passed on: BuildInstance hands down a null Overrides
    // pointer when the entry has no usable overrides, so readers may dereference the map after
    // testing that pointer alone.
    const json* map;
    std::string file, path;
};

// Holds the state of one build: ids, queued work and the strings that work points at. Use one
// Builder per scene or template original, call the build method first and Finish once after it,
// and judge success by whether the error list grew.
class Builder : public SettingReader {
public:
    Builder(LevelData& data, std::vector<LoadError>& errors) : data_(data), rt_(data.runtime()), errors_(errors) {}

    // Builds a list of objects (scene "objects") under `parent`.
    void BuildList(const json& list, const std::string& file, const std::string& path, const std::string* scope,
                   Transform* parent) {
        if (!list.is_array()) return Error(file, path, "expected a list of objects");
        // Top-level objects start at depth 0 with no overrides. The loop also ends when the object
        // limit is hit, so one error stands for all the objects that are left.
        for (size_t i = 0; i < list.size() && !stopped_; ++i)
            BuildObject(list[i], file, Pointer(path, i), scope, parent, nullptr, 0);
    }

    // The one reader of object entries, plain or template instance: every key is checked here
    // once. `overrides` are the enclosing instance's, applied to this template file's objects.
    GameObject* BuildObject(const json& entry, const std::string& file, const std::string& path,
                            const std::string* scope, Transform* parent, const Overrides* overrides, int depth) {
        if (stopped_) return nullptr;
        if (!entry.is_object()) {
            Error(file, path, "expected an object");
            return nullptr;
        }
        // Bounds the recursion. A template's root takes the depth of the entry that places it, so
        // nesting through templates and nesting through children count against the same limit.
        if (depth > limits::kMaxObjectDepth) {
            Error(file, path, "objects nest deeper than " + std::to_string(limits::kMaxObjectDepth) + " levels");
            return nullptr;
        }
        // The mere presence of the key decides, even if its value is not a string; BuildInstance
        // reports a value of the wrong type.
        const bool instance = entry.contains("template");
        // A wrong key is reported but does not end the reading, so a single run can list all the
        // mistakes of an entry. The build fails anyway because the error list has grown.
        for (auto& [k, v] : entry.items()) {
            if (!data::IsObjectKey(k)) Error(file, Pointer(path, k), "unknown key");
            else if (instance && (k == "components" || k == "children"))
                Error(file, Pointer(path, k), "a template instance takes its " + k + " from the template");
            else if (!instance && k == "overrides")
                Error(file, Pointer(path, k), "only a template instance (an object with \"template\") takes overrides");
        }
        std::string localId;
        // An empty or non-string id is reported and the object is then treated as one without an
        // id, so it is not registered and no override can match it.
        if (auto it = entry.find("id"); it != entry.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) Error(file, Pointer(path, "id"), "expected a string id");
            else localId = it->get<std::string>();
        }
        if (auto it = entry.find("name"); it != entry.end() && !it->is_string())
            Error(file, Pointer(path, "name"), "expected a string");
        const json* parentId = nullptr;
        // Just remembered here: the parent may stand later in the list, so the link is made in
        // Finish. Only an entry without an enclosing object may name one.
        if (auto it = entry.find("parent"); it != entry.end()) {
            if (parent) Error(file, Pointer(path, "parent"), "a nested object takes its parent from its place");
            else if (!it->is_string()) Error(file, Pointer(path, "parent"), "expected an object id");
            else parentId = &*it;
        }

        GameObject* go = nullptr;
        if (instance) {
            go = BuildInstance(entry, file, path, scope, parent, localId, depth);
            if (!go) return nullptr;
            if (auto it = entry.find("name"); it != entry.end() && it->is_string()) go->setName(it->get<std::string>());
            // The instance's own placement and activity win over the template's, and an override
            // the enclosing instance writes for it wins over both.
            ReadPlacement(go, Placement::Of(entry), file, path);
            // The override belongs to the instance one level out, which is why it is looked up by
            // this entry's local id and errors in it name the outer file.
            if (overrides && !localId.empty())
                if (auto it = overrides->map->find(localId); it != overrides->map->end() && it->is_object())
                    OverrideInstance(go, *it, *overrides, localId);
        } else {
            // Only an object the overrides name is copied (without its children) to apply them.
            const json* mine = nullptr;
            if (overrides && !localId.empty())
                if (auto it = overrides->map->find(localId); it != overrides->map->end()) mine = &*it;
            // From here on, name, placement and components come from src, with overrides merged
            // in, while children come from the entry itself, because the merged copy leaves them
            // out.
            const json* src = &entry;
            if (mine) {
                json& merged = merged_.emplace_back(json::object());  // settings point into it until Finish
                for (auto& [k, v] : entry.items())
                    if (k != "children") merged[k] = v;
                ApplyOverrides(merged, *mine, overrides->file, Pointer(overrides->path, localId));
                src = &merged;
            }
            // The name falls back in steps: a string "name", then the local id, then "Object".
            std::string name = localId;
            if (auto it = src->find("name"); it != src->end() && it->is_string()) name = it->get<std::string>();
            if (name.empty()) name = "Object";
            go = NewObject(name, parent, KeepFile(file), Keep(path));
            if (!go) return nullptr;
            if (!localId.empty()) {
                // Ids are stored with their scope in front: "start" inside an instance "menu"
                // becomes "menu/start", so two instances of one template do not clash. On a
                // duplicate the first object keeps the id.
                std::string fullId = *scope + localId;
                if (ids_.count(fullId)) Error(file, Pointer(path, "id"), "duplicate id '" + fullId + "'");
                else ids_[fullId] = go;
            }
            ReadPlacement(go, Placement::Of(*src), file, path);
            if (auto it = src->find("components"); it != src->end()) {
                if (!it->is_array()) {
                    Error(file, Pointer(path, "components"), "expected a list of components");
                } else {
                    // Two components of one type can sit on an object, but an override names just
                    // the type. The set lets the first of them take the override note and makes
                    // later ones skip it.
                    std::set<std::string> seenTypes;
                    for (size_t i = 0; i < it->size(); ++i) {
                        // The size before the call shows NoteOverride whether BuildComponent added
                        // anything; an unknown type, for example, adds nothing and must not leave
                        // the note on the previous component.
                        size_t before = built_.size();
                        BuildComponent(go, (*it)[i], file, Pointer(Pointer(path, "components"), i), scope);
                        // The override names a type; it was merged into the first of that type.
                        const json& c = (*it)[i];
                        if (!mine || !c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                        std::string type = c["type"].get<std::string>();
                        if (!seenTypes.insert(type).second) continue;
                        if (auto ov = mine->find(type); ov != mine->end() && ov->is_object())
                            NoteOverride(before, &*ov, overrides->file, Pointer(Pointer(overrides->path, localId), type));
                    }
                }
            }
            if (auto it = entry.find("children"); it != entry.end()) {
                if (!it->is_array()) {
                    Error(file, Pointer(path, "children"), "expected a list of objects");
                } else {
                    // Children get the same scope and overrides as this object, so an instance's
                    // overrides reach objects at any depth of the template, by id alone.
                    for (size_t i = 0; i < it->size() && !stopped_; ++i)
                        BuildObject((*it)[i], file, Pointer(Pointer(path, "children"), i), scope, go->transform(),
                                    overrides, depth + 1);
                }
            }
        }
        // The strings are copied into the job, so it does not depend on the entry. The scope goes
        // along because the parent id is looked up from where it was written.
        if (parentId) parents_.push_back({go, parentId->get<std::string>(), file, Pointer(path, "parent"), *scope});
        return go;
    }

    // Second pass: parents by id, then every setting (references can now resolve), then the
    // values each component and object cannot run with.
    void Finish() {
        // The limit that sets this flag has already reported an error, so the build fails in any
        // case. Going on would add misleading errors about ids of objects that were not built.
        if (stopped_) return;
        for (auto& p : parents_) {
            GameObject* target = Lookup(p.id, p.scope);
            if (!target) {
                Error(p.file, p.path, "no object with id '" + p.id + "'");
                continue;
            }
            // Links made earlier in this loop count, which is how longer cycles are found. If A
            // names B and B names A, A is first put under B; then B's target A is already below B,
            // and the second link is refused.
            if (target->transform()->IsChildOf(p.go->transform())) {
                Error(p.file, p.path, "parent cycle: '" + p.id + "' is '" + p.go->name() + "' or one of its children");
                continue;
            }
            p.go->transform()->SetParent(target->transform(), false);
        }
        // Runs after the parents and after all objects exist, so a setting may refer to an object
        // written further down. The scope is switched before each read because the read calls back
        // into ResolveObject, which searches from it.
        for (auto& job : jobs_) {
            scope_ = job.scope;
            std::string err;
            if (!job.setting->read(*job.component, *job.value, *this, err))
                Error(*job.file, *job.path, err + " (setting '" + job.setting->name + "' is " + job.setting->typeName + ")");
        }
        // ReadPlacement limits local positions, but nested ones add up: a parent and a child both
        // at 0.8 of the limit put the child at 1.6 of it. So the world position is checked here,
        // after the parents are set.
        for (auto& o : placed_) {
            Vec3 p = o.go->transform()->position();
            if (!limits::Within(p.x, limits::kMaxCoordinate) || !limits::Within(p.y, limits::kMaxCoordinate))
                Error(*o.file, Pointer(*o.path, "position"), "the object lies beyond " +
                                                              std::to_string(static_cast<int>(limits::kMaxCoordinate)) +
                                                              " m from the origin");
        }
        // Comes last because a component can judge its values only when all of its settings have
        // been read, and some rules may concern several of them together.
        std::vector<std::pair<std::string, std::string>> problems;
        for (auto& c : built_) {
            problems.clear();
            c.component->CheckLoadedValues(problems);
            for (auto& [setting, problem] : problems) {
                // The blame goes where the value is written: to the instance's override if that
                // sets this setting, otherwise to the component's own entry. An empty setting name
                // means the problem concerns the component as a whole.
                if (c.override && !setting.empty() && c.override->contains(setting))
                    Error(*c.overrideFile, Pointer(*c.overridePath, setting), problem);
                else
                    Error(*c.file, setting.empty() ? *c.path : Pointer(*c.path, setting), problem);
            }
        }
    }

    // In order of creation, for taking the objects down again when the build has failed.
    const std::vector<GameObject*>& created() const { return created_; }

    // SettingReader
    GameObject* ResolveObject(const json& value, std::string& error) override {
        // An object with "template" as its single key refers to the template's original, not to an
        // object of the scene. An extra key makes it fall through to the error below.
        if (value.is_object() && value.contains("template") && value["template"].is_string() && value.size() == 1) {
            std::vector<LoadError> errs;
            // Building an original here uses a Builder of its own, so the ids, jobs and scope of
            // this one stay untouched while its settings loop is still running.
            GameObject* o = data_.TemplateOriginal(value["template"].get<std::string>(), errs);
            if (!o) {
                error = "template '" + value["template"].get<std::string>() + "' cannot be built";
                // The template's own problems go to the list directly, with their own files, while
                // the setting that asked for it gets the short error above.
                for (auto& e : errs) errors_.push_back(e);
            }
            return o;
        }
        if (!value.is_string()) {
            error = "expected an object id or {\"template\": name}";
            return nullptr;
        }
        GameObject* go = Lookup(value.get<std::string>(), *scope_);
        if (!go) error = "no object with id '" + value.get<std::string>() + "'";
        return go;
    }
    std::shared_ptr<void> ResolveAsset(std::type_index type, const std::string& name, std::string& error) override {
        // Asset names become file names under the project's asset folders: no way out of them.
        if (!data_.CheckAssetName(name, error)) return nullptr;
        return Assets::GetErased(type, name, error);
    }
    int LayerIndex(const std::string& name) const override { return rt_.project().LayerIndex(name); }

private:
    // Owns its strings, unlike the jobs below, which point at strings kept elsewhere.
    struct ParentJob {
        GameObject* go;
        std::string id, file, path, scope;
    };
    struct Placed {
        GameObject* go;
        const std::string *file, *path;
    };
    struct Built {
        Component* component;
        const std::string *file, *path;
        // The instance's override of this component, if any: a value it sets that the component
        // cannot run with is reported where the override writes it, in the instance's file.
        const json* override = nullptr;
        const std::string *overrideFile = nullptr, *overridePath = nullptr;
    };
    void NoteOverride(size_t builtBefore, const json* change, const std::string& file, const std::string& path) {
        // Relies on being called right after a single component build: that adds one entry or
        // none, so a grown list means the last entry is the component in question.
        if (!change || built_.size() == builtBefore) return;  // no override, or the component was not built
        built_.back().override = change;
        built_.back().overrideFile = KeepFile(file);
        built_.back().overridePath = Keep(path);
    }

    // Strings the jobs point at: paths and files of objects read from JSON, instance scopes.
    const std::string* Keep(std::string s) { return &kept_.emplace_back(std::move(s)); }
    // Objects of one file tend to come in runs, so the last name is reused while it stays the
    // same. The files a, a, b, a in a row keep three strings, not four.
    const std::string* KeepFile(const std::string& file) {
        if (!lastFile_ || *lastFile_ != file) lastFile_ = Keep(file);
        return lastFile_;
    }

    void Error(const std::string& file, const std::string& path, const std::string& msg) {
        errors_.push_back({file, path, msg});
    }

    GameObject* NewObject(const std::string& name, Transform* parent, const std::string* file, const std::string* path) {
        // All objects a Builder makes pass through here, which makes this the final guard on the
        // count. A scene may hold exactly the limit; the next object sets the stop flag, which
        // unwinds the recursion and turns Finish into a no-op.
        if (created_.size() >= limits::kMaxObjects) {
            Error(*file, *path, "more than " + std::to_string(limits::kMaxObjects) +
                                  " objects once templates are expanded; the rest is not built");
            stopped_ = true;
            return nullptr;
        }
        GameObject* go = rt_.CreateObject(name, parent);
        created_.push_back(go);
        // The file and path pointers must stay valid until Finish: they come either from the kept
        // strings or from a template form that LevelData holds.
        placed_.push_back({go, file, path});
        return go;
    }

    GameObject* Lookup(const std::string& id, const std::string& scope) {
        // Inside a template instance its own ids come first, then the enclosing scopes'.
        std::string s = scope;
        // Cuts one level off the scope per round. For "ok" in scope "menu/row/" it tries
        // "menu/row/ok", then "menu/ok", then "ok", and gives up after the empty scope.
        while (true) {
            auto it = ids_.find(s + id);
            if (it != ids_.end()) return it->second;
            if (s.empty()) return nullptr;
            s.pop_back();
            auto slash = s.rfind('/');
            s = slash == std::string::npos ? "" : s.substr(0, slash + 1);
        }
    }

    void ReadPlacement(GameObject* go, const Placement& o, const std::string& file, const std::string& path) {
        // Values that are absent leave the object as it is, and a bad value is reported without
        // being applied. That lets an instance call this more than once, with a later call
        // changing just the keys it has.
        Transform* t = go->transform();
        if (o.position) {
            const std::string coordinate = std::to_string(static_cast<int>(limits::kMaxCoordinate));
            Vec3 v;
            std::string e;
            if (!ReadVec(*o.position, v, false, e)) Error(file, Pointer(path, "position"), e);
            else if (!limits::Within(v.x, limits::kMaxCoordinate) || !limits::Within(v.y, limits::kMaxCoordinate) ||
                     !limits::Within(v.z, limits::kMaxCoordinate))
                Error(file, Pointer(path, "position"), "each part must lie within -" + coordinate + " to " + coordinate + " m");
            else t->setLocalPosition(v);
        }
        if (o.rotation) {
            // A single number is a turn about z, the usual case in a 2D scene; a list gives the
            // angles about x, y and z, with z as 0 when it has two parts.
            auto& r = *o.rotation;
            float z = 0;
            Vec3 v;
            std::string e;
            if (r.is_number()) {
                if (!detail::FloatFits(r, z) || !limits::Within(z, limits::kMaxAngle))
                    Error(file, Pointer(path, "rotation"), "expected an angle within -" +
                                                                std::to_string(static_cast<int>(limits::kMaxAngle)) + " to " +
                                                                std::to_string(static_cast<int>(limits::kMaxAngle)) + " degrees");
                else t->setLocalEulerAngles({0, 0, z});
            } else if (!ReadVec(r, v, false, e) || !limits::Within(v.x, limits::kMaxAngle) ||
                       !limits::Within(v.y, limits::kMaxAngle) || !limits::Within(v.z, limits::kMaxAngle)) {
                Error(file, Pointer(path, "rotation"), "expected a z angle in degrees or [x, y, z], each within -" +
                                                            std::to_string(static_cast<int>(limits::kMaxAngle)) + " to " +
                                                            std::to_string(static_cast<int>(limits::kMaxAngle)));
            } else {
                t->setLocalEulerAngles(v);
            }
        }
        if (o.scale) {
            auto& s = *o.scale;
            Vec3 v;
            std::string e;
            float f = 0;
            bool ok = s.is_number() ? detail::FloatFits(s, f) : ReadVec(s, v, true, e);
            // A single number scales x and y and leaves z at 1, so 2 becomes (2, 2, 1). If the
            // number did not fit a float, ok is false and the value is not used.
            if (s.is_number()) v = {f, f, 1};
            if (!ok || !limits::Within(v.x, limits::kMaxScale) || !limits::Within(v.y, limits::kMaxScale) ||
                !limits::Within(v.z, limits::kMaxScale))
                Error(file, Pointer(path, "scale"), "expected a number or [x, y] or [x, y, z], each within -" +
                                                         std::to_string(static_cast<int>(limits::kMaxScale)) + " to " +
                                                         std::to_string(static_cast<int>(limits::kMaxScale)));
            else t->setLocalScale(v);
        }
        if (o.tag) {
            auto& tag = *o.tag;
            if (!tag.is_string()) Error(file, Pointer(path, "tag"), "expected a tag name");
            else if (!rt_.project().HasTag(tag.get<std::string>()))
                Error(file, Pointer(path, "tag"), "unknown tag '" + tag.get<std::string>() + "' (not in the project's tags)");
            else go->setTag(tag.get<std::string>());
        }
        if (o.layer) {
            auto& l = *o.layer;
            int index = -1;
            // An unknown name is expected to give a negative index, which ends in the same error
            // as a bad number. The unsigned test turns away -1 and 3.0 alike, since the first is a
            // signed and the second a floating JSON number.
            if (l.is_string()) index = rt_.project().LayerIndex(l.get<std::string>());
            else if (l.is_number_unsigned() && l.get<uint64_t>() < 32) index = static_cast<int>(l.get<uint64_t>());
            if (index < 0) Error(file, Pointer(path, "layer"), "unknown layer " + l.dump() + " (a layer name or 0 to 31)");
            else go->setLayer(index);
        }
        if (o.active) {
            if (!o.active->is_boolean()) Error(file, Pointer(path, "active"), "expected true or false");
            else go->SetActive(o.active->get<bool>());
        }
    }

    static bool ReadVec(const json& j, Vec3& v, bool scale, std::string& e) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return e = "expected [x, y] or [x, y, z]", false;
        // A list of two parts leaves z at its neutral value: [2, 3] reads as (2, 3, 1) for a scale
        // and as (2, 3, 0) for a position. On failure v is not written.
        float f[3] = {0, 0, scale ? 1.0f : 0.0f};
        for (size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_number() || !detail::FloatFits(j[i], f[i]))
                return e = "expected [x, y] or [x, y, z] of finite numbers", false;
        v = {f[0], f[1], f[2]};
        return true;
    }

    void BuildComponent(GameObject* go, const json& c, const std::string& file, const std::string& path,
                        const std::string* scope) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(file, path, "expected {\"type\": component name, settings...}");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        // The registry is asked before anything is added, so an unknown or misplaced type leaves
        // the object without a component and the list of built components unchanged.
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) {
            Error(file, Pointer(path, "type"), "unknown component '" + typeName + "'");
            return;
        }
        if (typeName == "Transform") {
            Error(file, Pointer(path, "type"), "the transform is written as the object's position, rotation and scale");
            return;
        }
        // The component exists from here on, even if some of its settings turn out wrong; its
        // settings keep the registered defaults or whatever it starts with until Finish reads the
        // jobs.
        Component* comp = go->AddComponent(*type);
        const std::string* keptFile = KeepFile(file);
        built_.push_back({comp, keptFile, Keep(path)});
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            // "enabled" belongs to all components and refers to nothing else, so it is applied at
            // once instead of being looked up among the type's settings and queued.
            if (key == "enabled") {
                if (!value.is_boolean()) Error(file, Pointer(path, key), "expected true or false");
                else comp->setEnabled(value.get<bool>());
                continue;
            }
            const SettingInfo* s = type->FindSetting(key);
            if (!s) {
                Error(file, Pointer(path, key), "unknown setting '" + key + "' of " + typeName);
                continue;
            }
            // value is a reference to the element inside the JSON, so its address outlives this
            // loop. The document, or the merged copy in merged_, must not change before Finish.
            jobs_.push_back({comp, s, &value, keptFile, Keep(Pointer(path, key)), scope});
        }
    }

    // {"id": "menu", "template": "menu", position..., "overrides": {"<template id>": {...}}}
    // Builds the template's tree; the caller has checked the entry's keys.
    GameObject* BuildInstance(const json& entry, const std::string& file, const std::string& path,
                              const std::string* scope, Transform* parent, const std::string& localId, int depth) {
        if (!entry["template"].is_string()) {
            Error(file, Pointer(path, "template"), "expected a template name");
            return nullptr;
        }
        std::string name = entry["template"].get<std::string>();
        // stack_ names the templates being built right now, from the outermost in. Finding the
        // name there catches direct recursion as well as a detour, such as A placing B and B
        // placing A.
        if (std::count(stack_.begin(), stack_.end(), name)) {
            Error(file, Pointer(path, "template"), "template '" + name + "' contains itself");
            return nullptr;
        }
        if (stack_.size() >= static_cast<size_t>(limits::kMaxTemplateDepth)) {
            Error(file, Pointer(path, "template"), "templates placed inside templates nest deeper than " +
                                                       std::to_string(limits::kMaxTemplateDepth) + " levels");
            return nullptr;
        }
        std::string resolved, problem;
        // Checks the name and path before the file is touched, so a bad name is reported at the
        // entry that uses it.
        if (!data_.ResolveTemplate(name, resolved, problem)) {
            Error(file, Pointer(path, "template"), problem);
            return nullptr;
        }
        std::vector<LoadError> errs;
        // Must come before Form below, which takes the parsed JSON from the cache this call fills.
        const json* tpl = data_.TemplateJson(name, errs);
        for (auto& e : errs) errors_.push_back(e);
        if (!tpl) {
            // Errors of the file itself have been passed on above; this message is for a null
            // result that came without any.
            if (errs.empty()) Error(file, Pointer(path, "template"), "no template named '" + name + "'");
            return nullptr;
        }
        // A template that places copies of copies grows exponentially: count before building.
        size_t expands = data_.ExpandedObjectCount(name);
        // Objects already built count too: with a limit of 1000 and 990 built, a template of 20 is
        // refused before its first object is made. Beyond the limit the count is cut short, so the
        // message can say no more than "more than".
        if (created_.size() + expands > limits::kMaxObjects) {
            Error(file, Pointer(path, "template"), "template '" + name + "' expands to " +
                                                       (expands > limits::kMaxObjects ? "more than " + std::to_string(limits::kMaxObjects)
                                                                                      : std::to_string(expands)) +
                                                       " objects; a scene holds at most " + std::to_string(limits::kMaxObjects) +
                                                       " once templates are expanded");
            stopped_ = true;
            return nullptr;
        }
        const TemplateForm* form = data_.Form(name);
        // The compact form skips repeated checks but handles only templates that qualified for it.
        // Both readers must give the same objects, and the switch on LevelData can force the JSON
        // one.
        const bool compact = form->compact && data_.templateForms();
        // Without an id the instance goes by the template's name. Two such copies in one scope
        // would therefore share an id, and the second is reported as a duplicate below, so
        // repeated placements need ids.
        std::string id = localId.empty() ? name : localId;
        // Grows with nesting: "menu" in a scene gives "menu/", and "row" placed inside that
        // template gives "menu/row/". It is kept because queued settings hold its address.
        const std::string* innerScope = Keep(*scope + id + "/");
        const json* overrides = nullptr;
        if (entry.contains("overrides")) {
            if (!entry["overrides"].is_object()) Error(file, Pointer(path, "overrides"), "expected {\"<object id>\": {...}}");
            else overrides = &entry["overrides"];
        }
        Overrides mine{overrides, file, Pointer(path, "overrides")};
        // Every override must name an object of the template.
        if (overrides)
            for (auto& [key, v] : overrides->items()) {
                // An override that matches nothing would otherwise be dropped in silence, so a
                // mistyped id becomes an error here. The form has its ids ready in a set; the JSON
                // has to be searched.
                if (!v.is_object())
                    Error(file, Pointer(Pointer(path, "overrides"), key), "expected {\"<key or component>\": ...}");
                else if (compact ? !form->ids.count(key) : !TemplateHasId(*tpl, key))
                    Error(file, Pointer(Pointer(path, "overrides"), key), "template '" + name + "' has no object with id '" + key + "'");
            }

        // Pushed after the last early return and popped right after the build, so the stack is
        // balanced on every path and a failed instance does not make its siblings look recursive.
        stack_.push_back(name);
        // The root is built at the same depth and under the same parent as the entry, because it
        // takes the entry's place and adds no level of its own.
        GameObject* root = compact ? BuildFormObject(*form, 0, innerScope, parent, overrides ? &mine : nullptr, depth)
                                   : BuildObject(*tpl, form->file, "", innerScope, parent, overrides ? &mine : nullptr, depth);
        stack_.pop_back();
        if (!root) return nullptr;
        // The root answers to the instance's id in the outer scope, and to its own id, if it has
        // one, in the inner scope. Registering it after the build is early enough, since ids are
        // looked up in Finish.
        if (!ids_.count(*scope + id)) ids_[*scope + id] = root;
        else Error(file, Pointer(path, "id"), "duplicate id '" + *scope + id + "'");
        return root;
    }

    // An object of a compact template form: what BuildObject does with the same entry, minus
    // the checks the form has passed once. Overrides are applied to the form's entries; the
    // rare override that changes a component's type is read from the JSON instead.
    GameObject* BuildFormObject(const TemplateForm& form, uint32_t index, const std::string* scope, Transform* parent,
                                const Overrides* overrides, int depth) {
        if (stopped_) return nullptr;
        const data::FormObject& n = form.objects[index];
        // A template placed inside this one goes back to the general reader, which follows its
        // name, scope and overrides; it may have a compact form of its own.
        if (n.instance) return BuildObject(*n.entry, form.file, n.path, scope, parent, overrides, depth);
        const std::string& file = form.file;
        if (depth > limits::kMaxObjectDepth) {
            Error(file, n.path, "objects nest deeper than " + std::to_string(limits::kMaxObjectDepth) + " levels");
            return nullptr;
        }
        const json* mine = nullptr;
        if (overrides && !n.id.empty())
            if (auto it = overrides->map->find(n.id); it != overrides->map->end() && it->is_object()) mine = &*it;
        // A copy, because overrides below replace single slots and the form is shared by all
        // instances of the template.
        Placement place = n.place;
        const json* nameValue = n.name;
        // Runs parallel to the form's components, index by index, and stays empty when there is no
        // override, which spares the common case an allocation.
        std::vector<const json*> changes;  // each component's override ({setting: value}) or null
        if (mine) {
            changes.assign(n.components.size(), nullptr);
            // This look ahead has to finish before the object is created: the JSON reader starts
            // the entry over from the beginning, and would otherwise make a second object for it.
            for (auto& [key, value] : mine->items())
                if (value.is_object() && value.contains("type") && !data::IsPlacementKey(key))
                    return BuildObject(*n.entry, file, n.path, scope, parent, overrides, depth);
            const std::string opath = Pointer(overrides->path, n.id);
            for (auto& [key, value] : mine->items()) {
                if (data::IsPlacementKey(key)) {
                    if (key == "name") nameValue = &value;
                    else place.Slot(key) = &value;
                    continue;
                }
                if (!value.is_object()) {
                    Error(overrides->file, Pointer(opath, key),
                          "override of component '" + key + "' on object '" + n.id + "' must be {setting: value}");
                    continue;
                }
                // Stops at the first component of the type, the same choice the JSON reader makes
                // when an object has several of one type.
                bool found = false;
                for (size_t i = 0; i < n.components.size(); ++i)
                    if (n.components[i].type->name() == key) {
                        changes[i] = &value;
                        found = true;
                        break;
                    }
                if (!found)
                    Error(overrides->file, Pointer(opath, key),
                          "override names component '" + key + "' that object '" + n.id + "' does not have");
            }
        }
        std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : n.id;
        if (name.empty()) name = "Object";
        // No copies are needed for the file and path: they live in the form, which LevelData keeps
        // behind a pointer, so they outlast this Builder.
        GameObject* go = NewObject(name, parent, &file, &n.path);
        if (!go) return nullptr;
        if (!n.id.empty()) {
            std::string fullId = *scope + n.id;
            if (ids_.count(fullId)) Error(file, Pointer(n.path, "id"), "duplicate id '" + fullId + "'");
            else ids_[std::move(fullId)] = go;
        }
        ReadPlacement(go, place, file, n.path);
        for (size_t i = 0; i < n.components.size(); ++i) {
            // Taken before the call for the same reason as in BuildObject: the note goes to the
            // component that was just added.
            size_t before = built_.size();
            const json* change = changes.empty() ? nullptr : changes[i];
            BuildFormComponent(go, n.components[i], change, file, scope);
            if (change)
                NoteOverride(before, change, overrides->file, Pointer(Pointer(overrides->path, n.id), n.components[i].type->name()));
        }
        for (uint32_t child : n.children) {
            if (stopped_) break;
            BuildFormObject(form, child, scope, go->transform(), overrides, depth + 1);
        }
        return go;
    }

    // A component of a form; `changes` is the instance's override of it ({setting: value}) or
    // null. The merged keys are read in the order the JSON reader would see them.
    void BuildFormComponent(GameObject* go, const data::FormComponent& c, const json* changes, const std::string& file,
                            const std::string* scope) {
        Component* comp = go->AddComponent(*c.type);
        built_.push_back({comp, &file, &c.path});
        // A form entry without a setting stands for "enabled", which needs no reference and is
        // applied directly; everything else waits for Finish. The form vouches for the boolean, so
        // it is read without a check.
        auto apply = [&](const data::FormEntry& e) {
            if (!e.setting) comp->setEnabled(e.value->get<bool>());
            else jobs_.push_back({comp, e.setting, e.value, &file, &e.path, scope});
        };
        if (!changes) {
            for (auto& e : c.entries) apply(e);
            return;
        }
        // Merges two lists that are both in key order; the form's entries must be sorted for this
        // to work. With entries color and speed and an override of enabled and speed, the result
        // is color from the form, then enabled and speed from the override.
        auto mine = changes->begin();
        size_t i = 0;
        while (i < c.entries.size() || mine != changes->end()) {
            if (mine == changes->end() || (i < c.entries.size() && *c.entries[i].key < mine.key())) {
                apply(c.entries[i++]);
                continue;
            }
            if (i < c.entries.size() && *c.entries[i].key == mine.key()) ++i;  // the override wins
            const std::string& key = mine.key();
            const json& value = mine.value();
            // The key and value are references into the JSON object, not into the iterator, so
            // stepping on here is fine and lets the branches below leave early.
            ++mine;
            const std::string* path = Keep(Pointer(c.path, key));
            if (key == "enabled") {
                if (!value.is_boolean()) Error(file, *path, "expected true or false");
                else comp->setEnabled(value.get<bool>());
                continue;
            }
            const SettingInfo* s = c.type->FindSetting(key);
            if (!s) {
                Error(file, *path, "unknown setting '" + key + "' of " + c.type->name());
                continue;
            }
            jobs_.push_back({comp, s, &value, &file, path, scope});
        }
    }

    static bool TemplateHasId(const json& obj, const std::string& id) {
        if (!obj.is_object()) return false;
        // Tested before the template check below, so the id of a nested instance counts as part of
        // this template although the ids inside it do not.
        if (auto it = obj.find("id"); it != obj.end() && it->is_string() && it->get<std::string>() == id) return true;
        if (obj.contains("template")) return false;  // a nested instance's ids are its own
        if (auto it = obj.find("children"); it != obj.end() && it->is_array())
            for (auto& c : *it)
                if (TemplateHasId(c, id)) return true;
        return false;
    }

    // An override of a template placed inside the template: its placement keys, as the
    // instance's own; its components are that template's, overridden where it is placed.
    void OverrideInstance(GameObject* go, const json& ov, const Overrides& overrides, const std::string& localId) {
        const std::string path = Pointer(overrides.path, localId);
        for (auto& [key, value] : ov.items()) {
            // The name is set here because ReadPlacement does not handle it. Component keys are
            // turned away: their ids and types belong to the inner template, whose own placement
            // entry is where they can be changed.
            if (key == "name") {
                if (!value.is_string()) Error(overrides.file, Pointer(path, key), "expected a string");
                else go->setName(value.get<std::string>());
            } else if (!data::IsPlacementKey(key)) {
                Error(overrides.file, Pointer(path, key),
                      "'" + localId + "' places a template: override component '" + key +
                          "' where that template's instance is written, in its own overrides");
            }
        }
        ReadPlacement(go, Placement::Of(ov), overrides.file, path);
    }

    // Overrides: {"active": false, "name": "...", "<ComponentType>": {setting: value}}
    void ApplyOverrides(json& obj, const json& ov, const std::string& file, const std::string& path) {
        std::vector<data::OverrideProblem> problems;
        data::MergeOverride(obj, ov, problems);  // not an object: reported where the instance names it
        for (auto& p : problems) Error(file, Pointer(path, p.key), p.message);
    }

    LevelData& data_;
    Runtime& rt_;
    // The caller's list, which may already hold errors from earlier work, so callers compare its
    // size rather than test it for being empty.
    std::vector<LoadError>& errors_;
    // Keys are full ids with their scopes, such as "menu/start". Filled during the first pass and
    // searched in the second.
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<ParentJob> parents_;
    std::vector<SettingJob> jobs_;
    std::vector<GameObject*> created_;
    std::vector<Placed> placed_;
    std::vector<Built> built_;
    std::vector<std::string> stack_;
    // Set for each job in Finish and used by ResolveObject. It starts at the empty scope so that
    // it can be dereferenced at any time.
    const std::string* scope_ = &kNoScope;
    // A deque because appending does not move its elements: jobs hold addresses of these strings,
    // which a growing vector would leave dangling. The same holds for merged_ below.
    std::deque<std::string> kept_;
    const std::string* lastFile_ = nullptr;
    std::deque<json> merged_;  // overridden objects read from JSON
    bool stopped_ = false;  // the object limit was reached: build nothing more
};

void DestroyBuilt(Runtime& rt, const std::vector<GameObject*>& created) {
    // Only roots are destroyed directly, since their children go with them; the handle lookup
    // skips objects that are already gone. Both callers run this before they end the batch.
    for (GameObject* go : created)
        if (Object::Lookup(go->handle()) && !go->transform()->parent()) rt.DestroyImmediate(go);
}

}  // namespace

LevelData::LevelData(Runtime& rt, std::string projectRoot) : rt_(rt), root_(std::move(projectRoot)) {}

bool LevelData::BuildSceneJson(const json& scene, const std::string& file, std::vector<LoadError>& errors) {
    // Taken before the key check, so an unknown top-level key alone is enough to make the build
    // fail, although the objects are still read to find further problems.
    size_t before = errors.size();
    if (!scene.is_object() || !scene.contains("objects")) {
        errors.push_back({file, "", "expected {\"objects\": [...]}"});
        return false;
    }
    // Keys are reported one by one, and "name" is accepted without being read here.
    for (auto& [k, v] : scene.items())
        if (k != "objects" && k != "name") errors.push_back({file, "/" + k, "unknown key (expected name, objects)"});
    rt_.BeginBatch();
    Builder b(*this, errors);
    b.BuildList(scene["objects"], file, "/objects", &kNoScope, nullptr);
    b.Finish();
    // All or nothing: a single new error, even in a setting, takes down every object this call
    // created.
    bool ok = errors.size() == before;
    if (!ok) DestroyBuilt(rt_, b.created());
    rt_.EndBatch();
    return ok;
}

bool LevelData::BuildSceneFile(const std::string& relativePath, std::vector<LoadError>& errors) {
    std::string file, problem;
    if (!ResolveProjectPath(root_, relativePath, file, problem)) {
        // The failed path has no file of its own to name, so the error points to project.json.
        errors.push_back({(fs::path(root_) / "project.json").string(), "", "scene path " + problem});
        return false;
    }
    json j;
    if (!ReadJsonFile(file, j, errors)) return false;
    return BuildSceneJson(j, file, errors);
}

std::string LevelData::TemplateFile(const std::string& name) const {
    // Joins the path without checking the name, which is enough for error messages. TemplateJson
    // opens the file through the path that ResolveTemplate has checked.
    return (fs::path(root_) / "templates" / (name + ".json")).string();
}

bool LevelData::ResolveTemplate(const std::string& name, std::string& file, std::string& problem) const {
    // Failures are remembered as well as successes, so a template placed many times is checked
    // against the file system once.
    if (auto it = resolvedTemplates_.find(name); it != resolvedTemplates_.end()) {
        file = it->second.first;
        problem = it->second.second;
        return problem.empty();
    }
    bool ok = ResolveTemplateUncached(name, file, problem);
    // An empty problem marks success in the cache, so a failure without a text must be given one;
    // otherwise the next call would return true with an empty file.
    if (!ok && problem.empty()) problem = "cannot be resolved";
    resolvedTemplates_[name] = {ok ? file : std::string(), ok ? std::string() : problem};
    return ok;
}

bool LevelData::ResolveTemplateUncached(const std::string& name, std::string& file, std::string& problem) const {
    if (name.empty()) return problem = "expected a template name", false;
    // The length is counted in bytes, so a name with non-ASCII letters reaches the limit sooner
    // than its visible length suggests.
    if (name.size() > limits::kMaxNameLength)
        return problem = "template name is longer than " + std::to_string(limits::kMaxNameLength) + " characters", false;
    if (!ResolveProjectPath(root_, "templates/" + name + ".json", file, problem)) {
        problem = "template '" + name + "': " + problem;
        return false;
    }
    return true;
}

bool LevelData::CheckAssetName(const std::string& name, std::string& error) {
    // Only good names are remembered. A bad one is checked again on the next call, which fills in
    // its error text anew.
    if (assetNamesOk_.count(name)) return true;
    if (!CheckRelativePath(name, error)) return false;
    assetNamesOk_.insert(name);
    return true;
}

const TemplateForm* LevelData::Form(const std::string& name) {
    auto it = forms_.find(name);
    if (it != forms_.end()) return it->second.get();
    auto form = std::make_shared<TemplateForm>();
    // Needs TemplateJson to have succeeded for this name before; at() throws if the template has
    // not been loaded.
    data::CompileTemplate(templateFiles_.at(name), TemplateFile(name), *form);
    // The form sits behind a shared pointer, so its address stays the same as more are added.
    // Builders depend on that, because their jobs point at strings inside it.
    return forms_.emplace(name, std::move(form)).first->second.get();
}

const json* LevelData::TemplateJson(const std::string& name, std::vector<LoadError>& errors) {
    // Only files that were read successfully are stored. A missing or broken one is tried again
    // and reported again by each use.
    auto it = templateFiles_.find(name);
    if (it != templateFiles_.end()) return &it->second;
    std::string file, problem;
    if (!ResolveTemplate(name, file, problem)) {
        errors.push_back({(fs::path(root_) / "templates").string(), "", problem});
        return nullptr;
    }
    std::error_code ec;
    // Looks at the directory entry itself without following a link, so a link that leads nowhere
    // is not called a missing template but is left to the reader to report.
    if (!fs::exists(fs::symlink_status(file, ec))) {
        errors.push_back({file, "", "no template named '" + name + "'"});
        return nullptr;
    }
    json j;
    if (!ReadJsonFile(file, j, errors)) return nullptr;
    if (!j.is_object()) {
        errors.push_back({file, "", "expected one object (the template's root)"});
        return nullptr;
    }
    return &templateFiles_.emplace(name, std::move(j)).first->second;
}

size_t LevelData::ExpandedObjectCount(const std::string& name) {
    if (auto it = expandedCounts_.find(name); it != expandedCounts_.end()) return it->second;
    // A nested template that cannot be read adds no error here, since the build meets the same
    // problem and can name the entry that caused it.
    std::vector<LoadError> ignored;  // reported when the template is built
    size_t n = 0;
    // The second callback returns false as soon as the limit is passed: with a limit of 1000 the
    // count ends at 1001. That keeps the walk short even for templates whose copies multiply at
    // every level.
    data::WalkTemplate(
        name, [&](const std::string& t) { return TemplateJson(t, ignored); },
        [&](const data::WalkedObject&) { return ++n <= limits::kMaxObjects; });
    expandedCounts_[name] = n;
    return n;
}

GameObject* LevelData::TemplateOriginal(const std::string& name, std::vector<LoadError>& errors) {
    // An entry whose reference tests as empty does not count as built, so the original is made
    // again.
    if (auto it = originals_.find(name); it != originals_.end() && it->second) return it->second.get();
    // Guards against loops through settings, which a Builder's own stack cannot see because every
    // original gets a new Builder. A template with a setting that refers to itself arrives here
    // while its name is still in the list.
    if (std::count(building_.begin(), building_.end(), name)) {
        errors.push_back({TemplateFile(name), "", "template '" + name + "' refers to itself"});
        return nullptr;
    }
    const json* tpl = TemplateJson(name, errors);
    if (!tpl) return nullptr;
    building_.push_back(name);
    size_t before = errors.size();
    rt_.BeginBatch();
    Builder b(*this, errors);
    // An entry as a scene would write it, so the original goes through the same checks for path,
    // recursion and size as any placed instance.
    json instance = {{"template", name}, {"id", name}};
    GameObject* root = b.BuildObject(instance, TemplateFile(name), "", &kNoScope, nullptr, nullptr, 0);
    // Must run before the name is taken off building_: settings are resolved in here, and those
    // are what can ask for this same template again.
    b.Finish();
    building_.pop_back();
    if (errors.size() != before || !root) {
        DestroyBuilt(rt_, b.created());
        rt_.EndBatch();
        return nullptr;
    }
    // Marked before the batch ends, and only after a build without errors.
    rt_.MarkPrototype(root);
    rt_.EndBatch();
    // Stored only on success, so a template that failed is built and reported afresh the next time
    // it is asked for.
    originals_[name] = root;
    return root;
}

GameObject* LevelData::InstantiateTemplate(const std::string& name, Vec3 position, Quat rotation, Transform* parent) {
    std::vector<LoadError> errors;
    GameObject* original = TemplateOriginal(name, errors);
    // There is no error list for the caller here, so problems go to the log and the result is
    // null.
    for (auto& e : errors) Log::Error(e.ToString());
    if (!original) return nullptr;
    return rt_.Instantiate(original, position, rotation, parent);
}

LevelData* InstallLevelData(Runtime& rt, const std::string& projectRoot) {
    std::vector<LoadError> errors;
    std::string file = (fs::path(projectRoot) / "project.json").string();
    ProjectSettings p;
    // Comes before anything is changed, so a project file with errors leaves the runtime, the time
    // step and the asset root as they were.
    if (!LoadProjectFile(file, p, errors)) {
        for (auto& e : errors) Log::Error(e.ToString());
        return nullptr;
    }
    rt.project() = p;
    // The time step and the asset root are process-wide, unlike the settings stored in the
    // runtime.
    Time::fixedDeltaTime = p.fixedDeltaTime;
    Assets::SetRoot(projectRoot);
    auto data = std::make_shared<LevelData>(rt, projectRoot);
    LevelData* raw = rt.AddSystem(data);
    // The callback holds a plain pointer and a reference, so it may be run only while the runtime
    // and this system exist. The index has to lie within the project's scene list, since it is
    // used without a range check.
    rt.sceneBuilder = [raw, &rt](int index, std::string& error) {
        std::vector<LoadError> errs;
        auto& scenes = rt.project().scenes;
        bool ok = raw->BuildSceneFile(scenes[static_cast<size_t>(index)].path, errs);
        for (auto& e : errs) Log::Error(e.ToString());
        // The log gets every error, the caller a single line: with three errors it is the first
        // one followed by " (and 2 more)".
        if (!ok) error = errs.empty() ? "unknown problem" : errs.front().ToString() +
                                                               (errs.size() > 1 ? " (and " + std::to_string(errs.size() - 1) + " more)" : "");
        return ok;
    };
    return raw;
}

std::vector<LoadError> ValidateProject(const std::string& projectRoot, bool templateForms) {
    std::vector<LoadError> errors;
    std::string file = (fs::path(projectRoot) / "project.json").string();
    ProjectSettings p;
    // Without a readable project file there is no list of scenes or tags to check against, so this
    // is the one file whose errors end the check at once.
    if (!LoadProjectFile(file, p, errors)) return errors;
    // Scenes are built into a runtime of this function's own, so no running game's objects are
    // touched. The asset root set below is shared by the process, though, and stays changed
    // afterwards.
    Runtime rt;
    rt.project() = p;
    Assets::SetRoot(projectRoot);
    LevelData data(rt, projectRoot);
    // Lets the same project be checked through either template reader, compact or plain JSON.
    data.SetTemplateForms(templateForms);
    for (size_t i = 0; i < p.scenes.size(); ++i) {
        std::string path = (fs::path(projectRoot) / p.scenes[i].path).string();
        std::error_code ec;
        // A missing scene is reported at its place in the project file, such as "/scenes/2", and
        // the remaining scenes are still checked.
        if (!fs::exists(fs::symlink_status(path, ec))) {
            errors.push_back({file, Pointer("/scenes", i), "scene file '" + p.scenes[i].path + "' does not exist"});
            continue;
        }
        // The outer batch spans both building and destroying, so the scene's objects are gone
        // again before it ends.
        rt.BeginBatch();
        std::vector<LoadError> errs;
        if (data.BuildSceneFile(p.scenes[i].path, errs)) {
            auto built = rt.objects();
            // Walks a copy of the list, because destroying objects while iterating over the
            // runtime's own list would disturb the loop.
            for (GameObject* go : std::vector<GameObject*>(built))
                if (!go->transform()->parent()) rt.DestroyImmediate(go);
        }
        rt.EndBatch();
        errors.insert(errors.end(), errs.begin(), errs.end());
    }
    // Every template file, used or not. A folder that cannot be listed (a symlink loop, no
    // permission) is an error, not the end of the check.
    std::string folder = (fs::path(projectRoot) / "templates").string();
    std::error_code ec;
    auto status = fs::status(folder, ec);
    std::error_code linkEc;
    // Having no templates folder is allowed. The second look, which does not follow links, tells
    // that case apart from an entry that is there but cannot be reached, such as a link loop.
    if (ec && fs::exists(fs::symlink_status(folder, linkEc))) {
        errors.push_back({folder, "", "cannot read the templates folder: " + ec.message()});
        return errors;
    }
    std::string resolved, problem;
    // A folder that exists must also pass the project's path rules before it is listed.
    if (fs::exists(status) && !ResolveProjectPath(projectRoot, "templates", resolved, problem)) {
        errors.push_back({folder, "", problem});
        return errors;
    }
    std::vector<std::string> names;
    // Lists the folder itself and not its subfolders. The error code versions of the constructor
    // and of increment are used so that a failure ends the loop and is reported below instead of
    // throwing.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    if (ec && ec != std::errc::no_such_file_or_directory)
        errors.push_back({folder, "", "cannot read the templates folder: " + ec.message()});
    // A directory is listed in no particular order; sorting makes the errors come out in the same
    // order on every run.
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
        std::vector<LoadError> errs;
        // Templates that a scene's settings already had built come from the cache; the others are
        // built here for the first time, which finds errors in templates nothing uses.
        data.TemplateOriginal(name, errs);
        errors.insert(errors.end(), errs.begin(), errs.end());
    }
    // A template used by several scenes and templates reports its problems once.
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    // Two errors are the same only if file, path and message all match. The insert fails for a
    // repeat, so the first one stays and the order of the rest is kept.
    std::erase_if(errors, [&](const LoadError& e) { return !seen.insert({e.file, e.path, e.message}).second; });
    return errors;
}

}  // namespace glint
