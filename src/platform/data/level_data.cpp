#include "platform/data/level_data.h"

#include <filesystem>
#include <set>

#include "platform/data/json_path.h"
#include "platform/scene/assets.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/time.h"

namespace glint {
namespace fs = std::filesystem;
using nlohmann::json;
using data::Pointer;

// --- scene building --------------------------------------------------------------------

namespace {

const std::set<std::string> kObjectKeys = {"id", "name", "parent", "position", "rotation", "scale", "tag",
                                           "layer", "active", "components", "children", "template", "overrides"};

struct SettingJob {
    Component* component;
    const SettingInfo* setting;
    json value;
    std::string file, path, scope;
};

class Builder : public SettingReader {
public:
    Builder(LevelData& data, std::vector<LoadError>& errors) : data_(data), rt_(data.runtime()), errors_(errors) {}

    // Builds a list of objects (scene "objects" or a template's root) under `parent`.
    void BuildList(const json& list, const std::string& file, const std::string& path, const std::string& scope,
                   Transform* parent) {
        if (!list.is_array()) return Error(file, path, "expected a list of objects");
        for (size_t i = 0; i < list.size(); ++i) BuildObject(list[i], file, Pointer(path, i), scope, parent, nullptr);
    }

    GameObject* BuildObject(const json& entry, const std::string& file, const std::string& path,
                            const std::string& scope, Transform* parent, const json* overrides) {
        if (!entry.is_object()) {
            Error(file, path, "expected an object");
            return nullptr;
        }
        for (auto& [k, v] : entry.items())
            if (!kObjectKeys.count(k)) Error(file, Pointer(path, k), "unknown key");

        if (entry.contains("template")) return BuildInstance(entry, file, path, scope, parent);

        json merged = entry;
        if (overrides) ApplyOverrides(merged, *overrides, file, path);

        std::string localId = merged.contains("id") && merged["id"].is_string() ? merged["id"].get<std::string>() : "";
        if (merged.contains("id") && !merged["id"].is_string()) Error(file, Pointer(path, "id"), "expected a string id");
        std::string name = localId;
        if (merged.contains("name")) {
            if (merged["name"].is_string()) name = merged["name"].get<std::string>();
            else Error(file, Pointer(path, "name"), "expected a string");
        }
        if (name.empty()) name = "Object";

        GameObject* go = rt_.CreateObject(name, parent);
        created_.push_back(go);
        if (!localId.empty()) {
            std::string fullId = scope + localId;
            if (ids_.count(fullId)) Error(file, Pointer(path, "id"), "duplicate id '" + fullId + "'");
            else ids_[fullId] = go;
        }
        ReadPlacement(go, merged, file, path);
        if (merged.contains("parent")) {
            if (parent) Error(file, Pointer(path, "parent"), "a nested object takes its parent from its place");
            else if (!merged["parent"].is_string()) Error(file, Pointer(path, "parent"), "expected an object id");
            else parents_.push_back({go, merged["parent"].get<std::string>(), file, Pointer(path, "parent"), scope});
        }
        if (merged.contains("components")) {
            auto& comps = merged["components"];
            if (!comps.is_array()) {
                Error(file, Pointer(path, "components"), "expected a list of components");
            } else {
                for (size_t i = 0; i < comps.size(); ++i)
                    BuildComponent(go, comps[i], file, Pointer(Pointer(path, "components"), i), scope);
            }
        }
        if (merged.contains("children")) BuildList(merged["children"], file, Pointer(path, "children"), scope, go->transform());
        return go;
    }

    // Second pass: parents by id, then every setting (references can now resolve).
    void Finish() {
        for (auto& p : parents_) {
            GameObject* target = Lookup(p.id, p.scope);
            if (!target) {
                Error(p.file, p.path, "no object with id '" + p.id + "'");
                continue;
            }
            if (target->transform()->IsChildOf(p.go->transform())) {
                Error(p.file, p.path, "parent cycle: '" + p.id + "' is '" + p.go->name() + "' or one of its children");
                continue;
            }
            p.go->transform()->SetParent(target->transform(), false);
        }
        for (auto& job : jobs_) {
            scope_ = job.scope;
            std::string err;
            if (!job.setting->read(*job.component, job.value, *this, err))
                Error(job.file, job.path, err + " (setting '" + job.setting->name + "' is " + job.setting->typeName + ")");
        }
    }

    const std::vector<GameObject*>& created() const { return created_; }

    // SettingReader
    GameObject* ResolveObject(const json& value, std::string& error) override {
        if (value.is_object() && value.contains("template") && value["template"].is_string() && value.size() == 1) {
            std::vector<LoadError> errs;
            GameObject* o = data_.TemplateOriginal(value["template"].get<std::string>(), errs);
            if (!o) {
                error = "template '" + value["template"].get<std::string>() + "' cannot be built";
                for (auto& e : errs) errors_.push_back(e);
            }
            return o;
        }
        if (!value.is_string()) {
            error = "expected an object id or {\"template\": name}";
            return nullptr;
        }
        GameObject* go = Lookup(value.get<std::string>(), scope_);
        if (!go) error = "no object with id '" + value.get<std::string>() + "'";
        return go;
    }
    std::shared_ptr<void> ResolveAsset(std::type_index type, const std::string& name, std::string& error) override {
        return Assets::GetErased(type, name, error);
    }
    int LayerIndex(const std::string& name) const override { return rt_.project().LayerIndex(name); }

private:
    struct ParentJob {
        GameObject* go;
        std::string id, file, path, scope;
    };

    void Error(const std::string& file, const std::string& path, const std::string& msg) {
        errors_.push_back({file, path, msg});
    }

    GameObject* Lookup(const std::string& id, const std::string& scope) {
        // Inside a template instance its own ids come first, then the enclosing scopes'.
        std::string s = scope;
        while (true) {
            auto it = ids_.find(s + id);
            if (it != ids_.end()) return it->second;
            if (s.empty()) return nullptr;
            s.pop_back();
            auto slash = s.rfind('/');
            s = slash == std::string::npos ? "" : s.substr(0, slash + 1);
        }
    }

    void ReadPlacement(GameObject* go, const json& o, const std::string& file, const std::string& path) {
        Transform* t = go->transform();
        if (o.contains("position")) {
            Vec3 v;
            std::string e;
            if (!ReadVec(o["position"], v, false, e)) Error(file, Pointer(path, "position"), e);
            else t->setLocalPosition(v);
        }
        if (o.contains("rotation")) {
            auto& r = o["rotation"];
            if (r.is_number()) {
                t->setLocalEulerAngles({0, 0, r.get<float>()});
            } else {
                Vec3 v;
                std::string e;
                if (!ReadVec(r, v, false, e)) Error(file, Pointer(path, "rotation"), "expected a z angle in degrees or [x, y, z]");
                else t->setLocalEulerAngles(v);
            }
        }
        if (o.contains("scale")) {
            auto& s = o["scale"];
            if (s.is_number()) {
                float f = s.get<float>();
                t->setLocalScale({f, f, 1});
            } else {
                Vec3 v;
                std::string e;
                if (!ReadVec(s, v, true, e)) Error(file, Pointer(path, "scale"), "expected a number or [x, y] or [x, y, z]");
                else t->setLocalScale(v);
            }
        }
        if (o.contains("tag")) {
            auto& tag = o["tag"];
            if (!tag.is_string()) Error(file, Pointer(path, "tag"), "expected a tag name");
            else if (!rt_.project().HasTag(tag.get<std::string>()))
                Error(file, Pointer(path, "tag"), "unknown tag '" + tag.get<std::string>() + "' (not in the project's tags)");
            else go->setTag(tag.get<std::string>());
        }
        if (o.contains("layer")) {
            auto& l = o["layer"];
            int index = -1;
            if (l.is_string()) index = rt_.project().LayerIndex(l.get<std::string>());
            else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) index = l.get<int>();
            if (index < 0) Error(file, Pointer(path, "layer"), "unknown layer " + l.dump());
            else go->setLayer(index);
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) Error(file, Pointer(path, "active"), "expected true or false");
            else go->SetActive(o["active"].get<bool>());
        }
    }

    static bool ReadVec(const json& j, Vec3& v, bool scale, std::string& e) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return e = "expected [x, y] or [x, y, z]", false;
        for (auto& x : j)
            if (!x.is_number()) return e = "expected [x, y] or [x, y, z]", false;
        v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : (scale ? 1.0f : 0.0f)};
        return true;
    }

    void BuildComponent(GameObject* go, const json& c, const std::string& file, const std::string& path,
                        const std::string& scope) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(file, path, "expected {\"type\": component name, settings...}");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) {
            Error(file, Pointer(path, "type"), "unknown component '" + typeName + "'");
            return;
        }
        if (typeName == "Transform") {
            Error(file, Pointer(path, "type"), "the transform is written as the object's position, rotation and scale");
            return;
        }
        Component* comp = go->AddComponent(*type);
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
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
            jobs_.push_back({comp, s, value, file, Pointer(path, key), scope});
        }
    }

    // {"id": "menu", "template": "menu", position..., "overrides": {"<template id>": {...}}}
    GameObject* BuildInstance(const json& entry, const std::string& file, const std::string& path,
                              const std::string& scope, Transform* parent) {
        if (!entry["template"].is_string()) {
            Error(file, Pointer(path, "template"), "expected a template name");
            return nullptr;
        }
        std::string name = entry["template"].get<std::string>();
        if (std::count(stack_.begin(), stack_.end(), name)) {
            Error(file, Pointer(path, "template"), "template '" + name + "' contains itself");
            return nullptr;
        }
        std::vector<LoadError> errs;
        const json* tpl = data_.TemplateJson(name, errs);
        for (auto& e : errs) errors_.push_back(e);
        if (!tpl) {
            if (errs.empty()) Error(file, Pointer(path, "template"), "no template named '" + name + "'");
            return nullptr;
        }
        std::string id = entry.contains("id") && entry["id"].is_string() ? entry["id"].get<std::string>() : name;
        std::string innerScope = scope + id + "/";
        const json* overrides = nullptr;
        if (entry.contains("overrides")) {
            if (!entry["overrides"].is_object()) Error(file, Pointer(path, "overrides"), "expected {\"<object id>\": {...}}");
            else overrides = &entry["overrides"];
        }
        // Every override must name an object of the template.
        if (overrides)
            for (auto& [key, v] : overrides->items())
                if (!TemplateHasId(*tpl, key))
                    Error(file, Pointer(Pointer(path, "overrides"), key), "template '" + name + "' has no object with id '" + key + "'");

        std::string tplFile = TemplatePath(name);
        stack_.push_back(name);
        GameObject* root = BuildTemplateObject(*tpl, tplFile, "", innerScope, parent, overrides);
        stack_.pop_back();
        if (!root) return nullptr;
        if (!ids_.count(scope + id)) ids_[scope + id] = root;
        else Error(file, Pointer(path, "id"), "duplicate id '" + scope + id + "'");
        // The instance's own placement and activity win over the template's.
        json placement = json::object();
        for (const char* k : {"position", "rotation", "scale", "tag", "layer", "active", "name"})
            if (entry.contains(k)) placement[k] = entry[k];
        if (placement.contains("name") && placement["name"].is_string()) root->setName(placement["name"].get<std::string>());
        placement.erase("name");
        ReadPlacement(root, placement, file, path);
        if (entry.contains("parent")) {
            if (parent) Error(file, Pointer(path, "parent"), "a nested object takes its parent from its place");
            else if (entry["parent"].is_string()) parents_.push_back({root, entry["parent"].get<std::string>(), file, Pointer(path, "parent"), scope});
        }
        return root;
    }

    // Builds a template's object tree, applying the instance's overrides by object id.
    GameObject* BuildTemplateObject(const json& obj, const std::string& file, const std::string& path,
                                    const std::string& scope, Transform* parent, const json* overrides) {
        const json* mine = nullptr;
        if (overrides && obj.is_object() && obj.contains("id") && obj["id"].is_string()) {
            auto it = overrides->find(obj["id"].get<std::string>());
            if (it != overrides->end()) mine = &*it;
        }
        if (obj.is_object() && obj.contains("template")) return BuildObject(obj, file, path, scope, parent, nullptr);
        json shallow = obj;
        shallow.erase("children");
        GameObject* go = BuildObject(shallow, file, path, scope, parent, mine);
        if (go && obj.is_object() && obj.contains("children") && obj["children"].is_array()) {
            auto& ch = obj["children"];
            for (size_t i = 0; i < ch.size(); ++i)
                BuildTemplateObject(ch[i], file, Pointer(Pointer(path, "children"), i), scope, go->transform(), overrides);
        }
        return go;
    }

    static bool TemplateHasId(const json& obj, const std::string& id) {
        if (!obj.is_object()) return false;
        if (obj.contains("id") && obj["id"] == id) return true;
        if (obj.contains("children") && obj["children"].is_array())
            for (auto& c : obj["children"])
                if (TemplateHasId(c, id)) return true;
        return false;
    }

    // Overrides: {"active": false, "name": "...", "<ComponentType>": {setting: value}}
    void ApplyOverrides(json& obj, const json& ov, const std::string& file, const std::string& path) {
        if (!ov.is_object()) return;
        for (auto& [key, value] : ov.items()) {
            if (key == "active" || key == "name" || key == "position" || key == "rotation" || key == "scale" ||
                key == "tag" || key == "layer") {
                obj[key] = value;
                continue;
            }
            bool found = false;
            if (obj.contains("components") && obj["components"].is_array())
                for (auto& c : obj["components"])
                    if (c.is_object() && c.contains("type") && c["type"] == key && value.is_object()) {
                        for (auto& [sk, sv] : value.items()) c[sk] = sv;
                        found = true;
                        break;
                    }
            if (!found)
                Error(file, path, "override names component '" + key + "' that object '" +
                                      obj.value("id", std::string("?")) + "' does not have");
        }
    }

    std::string TemplatePath(const std::string& name) const { return (fs::path(data_.root()) / "templates" / (name + ".json")).string(); }

    LevelData& data_;
    Runtime& rt_;
    std::vector<LoadError>& errors_;
    std::map<std::string, GameObject*> ids_;
    std::vector<ParentJob> parents_;
    std::vector<SettingJob> jobs_;
    std::vector<GameObject*> created_;
    std::vector<std::string> stack_;
    std::string scope_;
};

void DestroyBuilt(Runtime& rt, const std::vector<GameObject*>& created) {
    for (GameObject* go : created)
        if (Object::Lookup(go->handle()) && !go->transform()->parent()) rt.DestroyImmediate(go);
}

}  // namespace

LevelData::LevelData(Runtime& rt, std::string projectRoot) : rt_(rt), root_(std::move(projectRoot)) {}

bool LevelData::BuildSceneJson(const json& scene, const std::string& file, std::vector<LoadError>& errors) {
    size_t before = errors.size();
    if (!scene.is_object() || !scene.contains("objects")) {
        errors.push_back({file, "", "expected {\"objects\": [...]}"});
        return false;
    }
    for (auto& [k, v] : scene.items())
        if (k != "objects" && k != "name") errors.push_back({file, "/" + k, "unknown key (expected name, objects)"});
    rt_.BeginBatch();
    Builder b(*this, errors);
    b.BuildList(scene["objects"], file, "/objects", "", nullptr);
    b.Finish();
    bool ok = errors.size() == before;
    if (!ok) DestroyBuilt(rt_, b.created());
    rt_.EndBatch();
    return ok;
}

bool LevelData::BuildSceneFile(const std::string& relativePath, std::vector<LoadError>& errors) {
    std::string file = (fs::path(root_) / relativePath).string();
    json j;
    if (!ReadJsonFile(file, j, errors)) return false;
    return BuildSceneJson(j, file, errors);
}

const json* LevelData::TemplateJson(const std::string& name, std::vector<LoadError>& errors) {
    auto it = templateFiles_.find(name);
    if (it != templateFiles_.end()) return &it->second;
    std::string file = (fs::path(root_) / "templates" / (name + ".json")).string();
    if (!fs::exists(file)) {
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

GameObject* LevelData::TemplateOriginal(const std::string& name, std::vector<LoadError>& errors) {
    if (auto it = originals_.find(name); it != originals_.end() && it->second) return it->second.get();
    if (std::count(building_.begin(), building_.end(), name)) {
        errors.push_back({(fs::path(root_) / "templates" / (name + ".json")).string(), "", "template '" + name + "' refers to itself"});
        return nullptr;
    }
    const json* tpl = TemplateJson(name, errors);
    if (!tpl) return nullptr;
    building_.push_back(name);
    size_t before = errors.size();
    rt_.BeginBatch();
    Builder b(*this, errors);
    json instance = {{"template", name}, {"id", name}};
    GameObject* root = b.BuildObject(instance, (fs::path(root_) / "templates" / (name + ".json")).string(), "", "", nullptr, nullptr);
    b.Finish();
    building_.pop_back();
    if (errors.size() != before || !root) {
        DestroyBuilt(rt_, b.created());
        rt_.EndBatch();
        return nullptr;
    }
    rt_.MarkPrototype(root);
    rt_.EndBatch();
    originals_[name] = root;
    return root;
}

GameObject* LevelData::InstantiateTemplate(const std::string& name, Vec3 position, Quat rotation, Transform* parent) {
    std::vector<LoadError> errors;
    GameObject* original = TemplateOriginal(name, errors);
    for (auto& e : errors) Log::Error(e.ToString());
    if (!original) return nullptr;
    return rt_.Instantiate(original, position, rotation, parent);
}

LevelData* InstallLevelData(Runtime& rt, const std::string& projectRoot) {
    std::vector<LoadError> errors;
    std::string file = (fs::path(projectRoot) / "project.json").string();
    ProjectSettings p;
    if (!LoadProjectFile(file, p, errors)) {
        for (auto& e : errors) Log::Error(e.ToString());
        return nullptr;
    }
    rt.project() = p;
    Time::fixedDeltaTime = p.fixedDeltaTime;
    Assets::SetRoot(projectRoot);
    auto data = std::make_shared<LevelData>(rt, projectRoot);
    LevelData* raw = rt.AddSystem(data);
    rt.sceneBuilder = [raw, &rt](int index, std::string& error) {
        std::vector<LoadError> errs;
        auto& scenes = rt.project().scenes;
        bool ok = raw->BuildSceneFile(scenes[static_cast<size_t>(index)].path, errs);
        for (auto& e : errs) Log::Error(e.ToString());
        if (!ok) error = errs.empty() ? "unknown problem" : errs.front().ToString() +
                                                               (errs.size() > 1 ? " (and " + std::to_string(errs.size() - 1) + " more)" : "");
        return ok;
    };
    return raw;
}

std::vector<LoadError> ValidateProject(const std::string& projectRoot) {
    std::vector<LoadError> errors;
    std::string file = (fs::path(projectRoot) / "project.json").string();
    ProjectSettings p;
    if (!LoadProjectFile(file, p, errors)) return errors;
    Runtime rt;
    rt.project() = p;
    Assets::SetRoot(projectRoot);
    LevelData data(rt, projectRoot);
    for (size_t i = 0; i < p.scenes.size(); ++i) {
        std::string path = (fs::path(projectRoot) / p.scenes[i].path).string();
        if (!fs::exists(path)) {
            errors.push_back({file, Pointer("/scenes", i), "scene file '" + p.scenes[i].path + "' does not exist"});
            continue;
        }
        rt.BeginBatch();
        std::vector<LoadError> errs;
        if (data.BuildSceneFile(p.scenes[i].path, errs)) {
            auto built = rt.objects();
            for (GameObject* go : std::vector<GameObject*>(built))
                if (!go->transform()->parent()) rt.DestroyImmediate(go);
        }
        rt.EndBatch();
        errors.insert(errors.end(), errs.begin(), errs.end());
    }
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(fs::path(projectRoot) / "templates", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::vector<LoadError> errs;
        data.TemplateOriginal(entry.path().stem().string(), errs);
        errors.insert(errors.end(), errs.begin(), errs.end());
    }
    return errors;
}

}  // namespace glint
