/*
 * Keeps an editable level document and the live objects built from it in step. Placement, setting
 * and action edits change the model and patch the live objects, while the other edits go through
 * Commit, which rebuilds the scene and takes the edit back when the build fails. nodes_ and
 * objects_ are parallel lists refilled by Rebuild, so a node index is good only until the next
 * one; the selection crosses a rebuild as a key. Save first builds the document in a scratch
 * runtime and writes nothing if that reports a problem.
 */
#include "editor/editor_scene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/data/atomic_file.h"
#include "platform/data/canonical_json.h"
#include "platform/data/level_data.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/render/render_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/limits.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint::editor {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The step must not be zero: callers pass a fixed step or test grid > 0 first. Halves go away from
// zero, so 0.25 with step 0.5 gives 0.5 and -0.25 gives -0.5.
double Round(double v, double step) { return std::round(v / step) * step; }
json ToJson(const Doc& d) { return json::parse(d.dump()); }

// Gives the first error in full and only counts the rest: three errors read as the first one
// followed by "(and 2 more)".
std::string Describe(const std::vector<LoadError>& errs) {
    if (errs.empty()) return "the scene cannot be built";
    return errs.front().ToString() + (errs.size() > 1 ? " (and " + std::to_string(errs.size() - 1) + " more)" : "");
}

// Resolves a live setting edit the way the loader resolves the file: ids from the object's scope outwards.
class LiveReader : public SettingReader {
public:
    LiveReader(const EditorScene& s, LevelData& data, Runtime& rt, std::string scope)
        : s_(s), data_(data), rt_(rt), scope_(std::move(scope)) {}
    GameObject* ResolveObject(const json& value, std::string& error) override {
        if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
            std::vector<LoadError> errs;
            GameObject* o = data_.TemplateOriginal(value["template"].get<std::string>(), errs);
            if (!o) error = "template '" + value["template"].get<std::string>() + "' cannot be built";
            return o;
        }
        // The form used throughout these functions for failures: the message is assigned first,
        // then the value after the comma is returned.
        if (!value.is_string()) return error = "expected an object id or {\"template\": name}", nullptr;
        // The scope is empty or ends in '/'. For scope "a/b/" and id "c" the tries are "a/b/c",
        // "a/c" and "c"; the first that has a live object wins, so a near id hides the same id
        // further out.
        std::string s = scope_;
        while (true) {
            int n = s_.FindNode(s + value.get<std::string>());
            if (n >= 0 && s_.object(n)) return s_.object(n);
            if (s.empty()) break;
            s.pop_back();
            auto slash = s.rfind('/');
            s = slash == std::string::npos ? "" : s.substr(0, slash + 1);
        }
        error = "no object with id '" + value.get<std::string>() + "'";
        return nullptr;
    }
    std::shared_ptr<void> ResolveAsset(std::type_index type, const std::string& name, std::string& error) override {
        return Assets::GetErased(type, name, error);
    }
    int LayerIndex(const std::string& name) const override { return rt_.project().LayerIndex(name); }

private:
    const EditorScene& s_;
    LevelData& data_;
    Runtime& rt_;
    std::string scope_;
};

// Occurrences count from 0 among components of the same type name: on an object with A, B, A,
// occurrence 1 of A is the third component. The counter moves only on a type match, because &&
// skips it otherwise.
Component* FindComponent(GameObject* go, const std::string& type, int occurrence) {
    if (!go) return nullptr;
    int seen = 0;
    for (auto& c : go->components())
        if (c->type().name() == type && seen++ == occurrence) return c.get();
    return nullptr;
}

// A level's text, within the loader's own limits: a regular file of bounded size.
bool ReadFile(const std::string& path, std::string& text) {
    std::error_code ec;
    // On failure file_size returns the largest possible value, which the size test turns away as
    // well. The limit is checked before reading, so an oversized file is never pulled into memory.
    if (!fs::is_regular_file(fs::status(path, ec)) || fs::file_size(path, ec) > limits::kMaxFileBytes || ec) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    text = ss.str();
    return true;
}

}  // namespace

EditorScene::EditorScene(Runtime& rt, LevelData& data) : rt_(rt), data_(data) {}

// The runtime is only referenced, so it must outlive this scene: it is still asked here to destroy
// the roots.
EditorScene::~EditorScene() {
    for (auto& r : roots_)
        if (r) rt_.DestroyImmediate(r.get());
}

const json* EditorScene::Template(const std::string& name) const {
    std::vector<LoadError> errs;
    return data_.TemplateJson(name, errs);
}

// With the error code passed in, a folder that cannot be opened gives an empty list instead of an
// exception. The names are sorted because a directory is listed in no fixed order.
std::vector<std::string> EditorScene::TemplateNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(data_.root()) / "templates", ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool EditorScene::Open(const std::string& relativePath, std::string& error) {
    relative_ = relativePath;
    file_ = (fs::path(data_.root()) / relativePath).string();
    std::string text;
    if (!ReadFile(file_, text)) return error = file_ + ": cannot be read", false;
    SceneModel m;
    if (!m.LoadText(text, error)) return error = file_ + ": " + error, false;
    model_ = std::move(m);
    std::error_code ec;
    stamp_ = fs::last_write_time(file_, ec);
    selected = -1;
    locks_.clear();
    autosaved_.clear();
    // Far from any point a user can click, so the first click in the new scene cannot pass for a
    // second click on the same spot in SelectAt.
    lastClick_ = {1e30f, 1e30f};
    return Rebuild(error);
}

// Leaves this scene's own file name, model and time stamp alone; Adopt is the separate step that
// makes the copy the file being edited.
bool EditorScene::WriteCopy(const std::string& relativePath, std::string& error) const {
    std::string path;
    // Inside the project: no absolute path, no "..", no link that leads out of the folder.
    if (!ResolveProjectPath(data_.root(), relativePath, path, error)) return false;
    if (fs::path(relativePath).extension() != ".json") return error = "'" + relativePath + "': a level file ends in .json", false;
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link that leads nowhere counts as an
    // existing name.
    if (fs::exists(fs::symlink_status(path, ec))) return error = relativePath + " already exists: pick another name", false;
    if (auto problems = Validate(); !problems.empty()) return error = "not saved: " + problems.front(), false;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string why;
    if (!data::ReplaceFile(path, data::CanonicalText(model_.doc()), why)) return error = "not saved: " + why, false;
    return true;
}

// Call only after the file has been written, as WriteCopy does: the saved text and the time stamp
// are both read back from it.
void EditorScene::Adopt(const std::string& relativePath) {
    DiscardAutosave();  // the edits live in the new file now; the old file keeps what it had
    relative_ = relativePath;
    file_ = (fs::path(data_.root()) / relativePath).string();
    std::string text;
    ReadFile(file_, text);
    model_.MarkSaved(text);
    std::error_code ec;
    stamp_ = fs::last_write_time(file_, ec);
}

// Null for an index outside the current build, so callers may pass `selected` while it is -1.
GameObject* EditorScene::object(int node) const {
    if (node < 0 || node >= static_cast<int>(objects_.size())) return nullptr;
    return objects_[static_cast<size_t>(node)].get();
}

// A null object gives -1. Without the test on go, null would match an entry whose reference is
// itself empty.
int EditorScene::NodeOf(const GameObject* go) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (go && objects_[i].get() == go) return static_cast<int>(i);
    return -1;
}

// Climbs the parents until it meets an entry of the scene itself, so a part deep inside a template
// instance gives the instance that was placed. -1 when the climb runs out of parents.
int EditorScene::PlacedNodeOf(int n) const {
    while (n >= 0 && n < static_cast<int>(nodes_.size()) && !nodes_[static_cast<size_t>(n)].sceneEntry())
        n = nodes_[static_cast<size_t>(n)].parent;
    return n >= 0 && n < static_cast<int>(nodes_.size()) ? n : -1;
}

int EditorScene::FindNode(const std::string& id) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].id == id) return static_cast<int>(i);
    return -1;
}

// An index out of range gives an empty object rather than null, so callers can ask contains()
// without a check of their own.
Doc EditorScene::Effective(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return Doc::object();
    return model_.Effective(nodes_[static_cast<size_t>(node)], [this](const std::string& n) { return Template(n); });
}

bool EditorScene::Rebuild(std::string& error) {
    furniture_.clear();
    for (auto& r : roots_)
        if (r) rt_.DestroyImmediate(r.get());
    roots_.clear();
    objects_.clear();
    nodes_.clear();
    // Taken after the old objects are destroyed: everything in the runtime's list from this
    // position on is treated as made by the build below.
    size_t start = rt_.objects().size();
    std::vector<LoadError> errs;
    if (!data_.BuildSceneJson(ToJson(model_.doc()), file_, errs)) return error = Describe(errs), false;
    const auto& all = rt_.objects();
    for (size_t i = start; i < all.size(); ++i)
        if (!all[i]->transform()->parent()) roots_.push_back(all[i]);
    nodes_ = model_.Nodes([this](const std::string& n) { return Template(n); });
    // The loader makes the objects in the order of the file; the nodes follow the same walk.
    bool match = all.size() - start >= nodes_.size();
    // Extra objects after the last node are accepted, too few are not. A single name out of step
    // means the pairing by index is wrong, and later edits would be written to another object's
    // entry.
    for (size_t i = 0; match && i < nodes_.size(); ++i) match = all[start + i]->name() == nodes_[i].name;
    if (!match) {
        // Emptied to agree with objects_, which has not been filled yet. roots_ stays as it is, so
        // the next Rebuild or the destructor still destroys what this build made.
        nodes_.clear();
        return error = file_ + ": the editor cannot tell which object each entry made", false;
    }
    for (size_t i = 0; i < nodes_.size(); ++i) objects_.push_back(all[start + i]);
    return true;
}

// For an edit that was refused after it reached the model. Dropping the redo step keeps the
// refused edit from coming back through Redo.
void EditorScene::TakeBack() {
    model_.Undo();
    model_.DropRedo();
}

// Names a node in a way that outlasts the indices. A node without an id is named by its entry and
// its template path joined with '#'. Locks are stored under the same key.
std::string EditorScene::SelectionKey(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return "";
    const Node& n = nodes_[static_cast<size_t>(node)];
    return n.id.empty() ? n.entry + "#" + n.templatePath : n.id;
}

int EditorScene::FromKey(const std::string& key) const {
    if (key.empty()) return -1;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (SelectionKey(static_cast<int>(i)) == key) return static_cast<int>(i);
    return -1;
}

// Call after the model has taken exactly one edit, since a failure undoes one step. The key of
// `keep` is read before Rebuild empties nodes_. After a failure the former document is built
// again; that build reports into `again`, so `error` still tells why the edit was refused.
bool EditorScene::Commit(std::string& error, int keep) {
    std::string key = SelectionKey(keep);
    if (!Rebuild(error)) {
        TakeBack();
        std::string again;
        Rebuild(again);
        selected = FromKey(key);
        return false;
    }
    selected = FromKey(key);
    return true;
}

void EditorScene::EditMoment(GameObject* go, Component* only) {
    if (!go) return;
    // Walks by index and reads the size anew each round, so a handler that adds a component does
    // not leave a stale iterator behind.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (only && c != only) continue;
        if (!c->type().overrides(Hook::SettingsEdited)) continue;
        rt_.Guard(c, "settings edited", [c] { c->OnSettingsEdited(); });
    }
}

// A value written in the entry wins; otherwise the live component is asked for what it holds now,
// and `written` tells the two apart. A setting that is unknown or cannot be read out gives an
// empty Doc.
Doc EditorScene::SettingValue(const Component& c, const Doc& entry, const std::string& setting, bool& written) const {
    written = entry.is_object() && entry.contains(setting);
    if (written) return entry[setting];
    const SettingInfo* info = c.type().FindSetting(setting);
    if (!info || !info->write) return Doc();
    nlohmann::json live;
    info->write(c, live);
    return Doc::parse(live.dump());
}

int EditorScene::SelectAt(Vec2 p) {
    // Every scene object under the point with the area of what it shows there.
    std::map<int, float> under;
    auto consider = [&](GameObject* go, Vec2 lo, Vec2 hi) {
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return;
        int n = NodeOf(go);
        if (n < 0 || !go->activeInHierarchy()) return;
        // A click takes the whole placed object, not a part of its template.
        n = PlacedNodeOf(n);
        if (n < 0 || Locked(n)) return;
        float area = (hi.x - lo.x) * (hi.y - lo.y);
        // An object hit several times is ranked by its smallest hit: a 4 by 4 sprite whose 1 by 2
        // collider also lies under the point counts as area 2, not 16.
        auto [it, fresh] = under.emplace(n, area);
        if (!fresh) it->second = std::min(it->second, area);
    };
    // What objects draw, but no mesh: a light's lit fan spans the level, and nobody means it
    // by a click on what it lights (its bulb and collider still pick it).
    if (auto* render = rt_.GetSystem<RenderSystem>())
        for (const DrawItem& it : render->frameGeometry().items())
            if (it.renderer && !it.bounds.empty && !dynamic_cast<const MeshRenderer*>(it.renderer))
                consider(it.renderer->gameObject(), it.bounds.min, it.bounds.max);
    for (auto& ref : objects_)
        if (GameObject* go = ref.get())
            for (auto& c : go->components())
                if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->isActiveAndEnabled() && col->OverlapPoint(p)) {
                    Aabb2D b = col->bounds();
                    consider(go, b.min, b.max);
                }
    std::vector<std::pair<float, int>> order;
    for (auto [n, area] : under) order.push_back({area, n});
    // Smallest first, so a small object on top of a large one can be picked. Equal areas are
    // ordered by node index, which keeps the order the same from click to click.
    std::sort(order.begin(), order.end());
    // Clicking the same spot again goes one deeper, round to the smallest.
    bool again = (p - lastClick_).magnitude() < 0.05f;
    lastClick_ = p;
    int pick = order.empty() ? -1 : order.front().second;
    // With three hits and the last one selected, i is 2 and (2 + 1) % 3 leads back to 0, the
    // smallest. If the selection is not among the hits, the smallest stays picked.
    if (again)
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].second == selected) pick = order[(i + 1) % order.size()].second;
    selected = pick;
    return pick;
}

bool EditorScene::Furniture(int node) const {
    GameObject* go = object(node);
    if (!go || !nodes_[static_cast<size_t>(node)].sceneEntry()) return false;
    // Stays zero without a main camera. The view.x != 0 test below then rejects the sprite, which
    // would otherwise pass against a limit of 0.
    Vec2 view{0, 0};
    if (Camera* cam = Camera::main()) view = cam->ViewportToWorldPoint({1, 1, 0}).xy() - cam->ViewportToWorldPoint({0, 0, 0}).xy();
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o || !o->transform()->IsChildOf(go->transform())) continue;
        if (o->GetComponent<Camera>() || o->GetComponent<Canvas>()) return true;
        // A sprite the size of the view, seen or not: a background, the play area's overlay.
        if (auto* sprite = o->GetComponent<SpriteRenderer>()) {
            Vec3 scale = o->transform()->lossyScale();
            // Both sides must reach 80 percent of the view: in a view of 20 by 10 a sprite counts
            // from 16 by 8 up. The absolute values let a mirrored sprite with a negative scale
            // count too.
            if (std::fabs(sprite->size.x * scale.x) >= 0.8f * std::fabs(view.x) &&
                std::fabs(sprite->size.y * scale.y) >= 0.8f * std::fabs(view.y) && view.x != 0)
                return true;
        }
    }
    return false;
}

bool EditorScene::Locked(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return false;
    // A choice made through SetLocked outranks the furniture rule in both directions, so a
    // background can be unlocked and an ordinary object locked.
    if (auto it = locks_.find(SelectionKey(node)); it != locks_.end()) return it->second;
    // Whether a node is furniture depends only on the built scene: found once per rebuild.
    if (furniture_.size() != nodes_.size()) furniture_.assign(nodes_.size(), -1);
    // -1 means not asked yet, 0 no, 1 yes. Clearing the list, as Rebuild and Placed do, makes its
    // size differ from nodes_ and so starts all answers afresh.
    signed char& known = furniture_[static_cast<size_t>(node)];
    if (known < 0) known = Furniture(node) ? 1 : 0;
    return known == 1;
}

void EditorScene::SetLocked(int node, bool locked) {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return;
    // Kept by key, not by index, so the choice survives a rebuild; Open forgets all of them.
    locks_[SelectionKey(node)] = locked;
}

void EditorScene::Placed(GameObject* go) {
    // Runs before the physics sync below, so colliders or parts that a component adjusts in its
    // handler are synced as well.
    EditMoment(go);
    furniture_.clear();  // a scale can make an object cover the view, or stop covering it
    // Edit mode takes no physics steps: put bodies and colliders where the objects now are,
    // so clicks, the guide and the lights' shadows see the new place at once.
    if (auto* physics = rt_.GetSystem<PhysicsWorld>()) physics->SyncTransforms();
}

bool EditorScene::MoveTo(int node, Vec2 world, std::string& error) {
    GameObject* go = object(node);
    if (!go) return error = "nothing selected", false;
    // Snaps in world space before the change to local coordinates, so children of a shifted or
    // turned parent still land on the common grid. With grid 0.5, x = 1.3 becomes 1.5.
    if (grid > 0) world = {static_cast<float>(Round(world.x, grid)), static_cast<float>(Round(world.y, grid))};
    Transform* t = go->transform();
    Vec3 local = t->parent() ? t->parent()->InverseTransformPoint({world.x, world.y, t->position().z}) : Vec3{world.x, world.y, t->localPosition().z};
    Doc value = Doc::array({Round(local.x, 0.001), Round(local.y, 0.001)});
    Doc before = Effective(node);
    // A position written with three numbers keeps its third one, so dragging an object does not
    // drop the depth its entry gave it.
    if (before.contains("position") && before["position"].is_array() && before["position"].size() == 3)
        value.push_back(before["position"][2]);
    // The model goes first: if it refuses the field, the live object has not moved and the two
    // still agree.
    if (!model_.SetField(nodes_[static_cast<size_t>(node)], "position", value, error)) return false;
    // Uses the rounded numbers just stored, not the exact ones, so the object stands where a
    // rebuild from the document would put it.
    t->setLocalPosition({static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>()), local.z});
    Placed(go);
    return true;
}

bool EditorScene::RotateTo(int node, float degrees, std::string& error) {
    GameObject* go = object(node);
    if (!go) return error = "nothing selected", false;
    // The grid's size does not matter here, only that it is on: turns then go in steps of 15
    // degrees, so 50 becomes 45.
    if (grid > 0) degrees = static_cast<float>(Round(degrees, 15));
    // Adding 360 first brings negative angles down to -360 into the positive range: -45 is stored
    // as 315.
    double d = Round(std::fmod(degrees + 360.0, 360.0), 0.1);
    Doc before = Effective(node);
    Doc value = d;
    // A rotation written as three numbers keeps its x and y; otherwise the single z angle is
    // enough.
    if (before.contains("rotation") && before["rotation"].is_array() && before["rotation"].size() == 3)
        value = Doc::array({before["rotation"][0], before["rotation"][1], d});
    if (!model_.SetField(nodes_[static_cast<size_t>(node)], "rotation", value, error)) return false;
    Vec3 e = go->transform()->localEulerAngles();
    go->transform()->setLocalEulerAngles({e.x, e.y, static_cast<float>(d)});
    Placed(go);
    return true;
}

bool EditorScene::ScaleTo(int node, Vec2 scale, std::string& error) {
    GameObject* go = object(node);
    if (!go) return error = "nothing selected", false;
    Vec3 s = go->transform()->localScale();
    Doc value = Doc::array({Round(scale.x, 0.001), Round(scale.y, 0.001)});
    Doc before = Effective(node);
    // The third number is written only when z differs from 1 or the entry already had three, so a
    // plain 2D scale stays a pair.
    if (std::fabs(s.z - 1) > 1e-6f || (before.contains("scale") && before["scale"].is_array() && before["scale"].size() == 3))
        value.push_back(Round(s.z, 0.001));
    if (!model_.SetField(nodes_[static_cast<size_t>(node)], "scale", value, error)) return false;
    go->transform()->setLocalScale({static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>()), s.z});
    Placed(go);
    return true;
}

bool EditorScene::SetField(int node, const std::string& key, const Doc& value, std::string& error) {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return error = "nothing selected", false;
    if (!model_.SetField(nodes_[static_cast<size_t>(node)], key, value, error)) return false;
    if (!Commit(error, node)) return false;
    // Commit has rebuilt the nodes and put the edited one into `selected`; the index in `node` may
    // no longer be its own.
    EditMoment(object(selected));
    return true;
}

// Changes the live component in place instead of rebuilding. The model takes the edit first, so
// each refusal by the component after that must call TakeBack, or the document would hold a value
// the object does not.
bool EditorScene::SetSetting(int node, const std::string& type, int occurrence, const std::string& setting,
                             const Doc& value, std::string& error) {
    GameObject* go = object(node);
    Component* c = FindComponent(go, type, occurrence);
    if (!c) return error = "no " + type + " on the selected object", false;
    // "enabled" is not looked up among the described settings. From here on a null info means
    // exactly this switch, which takes only a boolean.
    const SettingInfo* info = setting == "enabled" ? nullptr : c->type().FindSetting(setting);
    if (setting != "enabled" && !info) return error = type + " has no setting '" + setting + "'", false;
    if (!info && !value.is_boolean()) return error = "expected true or false", false;
    const Node& n = nodes_[static_cast<size_t>(node)];
    if (!model_.SetSetting(n, type, occurrence, setting, value, error)) return false;
    if (!info) {
        c->setEnabled(value.get<bool>());
    } else {
        LiveReader reader(*this, data_, rt_, n.scope);
        // The value before the edit, kept so a value that reads well but fails the range check can
        // be put back.
        nlohmann::json old;
        if (info->write) info->write(*c, old);
        std::string why;
        if (!info->read(*c, ToJson(value), reader, why)) {
            TakeBack();
            return error = type + "." + setting + ": " + why + " (" + info->typeName + ")", false;
        }
        // The loader's own range checks, as the value is typed: what Save would refuse is
        // refused here, with the reason, and the component keeps its value.
        std::vector<std::pair<std::string, std::string>> problems;
        c->CheckLoadedValues(problems);
        // The check covers the whole component, but only problems of this setting, or ones that
        // name no setting, refuse the edit. A bad value elsewhere does not block changing this
        // one.
        for (auto& [which, problem] : problems)
            if (which.empty() || which == setting) {
                TakeBack();
                std::string ignored;
                // If the old value could not be captured or read back, the scene is rebuilt from
                // the model, from which the edit has just been taken out.
                if (old.is_null() || !info->read(*c, old, reader, ignored)) Rebuild(ignored);
                return error = type + "." + setting + ": " + problem, false;
            }
    }
    EditMoment(go, c);
    if (auto* physics = rt_.GetSystem<PhysicsWorld>()) physics->SyncTransforms();  // a collider's new shape
    return true;
}

bool EditorScene::Overridden(int node, const std::string& type, const std::string& key) const {
    return node >= 0 && node < static_cast<int>(nodes_.size()) && model_.Overridden(nodes_[static_cast<size_t>(node)], type, key);
}

bool EditorScene::RevertOverride(int node, const std::string& type, const std::string& key, std::string& error) {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return error = "nothing selected", false;
    if (!model_.RevertOverride(nodes_[static_cast<size_t>(node)], type, key, error)) return false;
    if (!Commit(error, node)) return false;
    EditMoment(object(selected));
    return true;
}

bool EditorScene::RunAction(int node, Component* c, const std::string& action, std::string& error) {
    GameObject* go = object(node);
    if (!go || !c) return error = "nothing selected", false;
    const MethodInfo* m = c->type().FindMethod(InternMessage(action));
    // Only a method marked as an operation and taking no argument may run, because the call below
    // passes it an empty one.
    if (!m || !m->operation || !m->argumentType.empty()) return error = c->type().name() + " has no action '" + action + "'", false;
    // The action moves parts of the object; what it moved is written back as their placement.
    struct Place { int node; Vec3 p, e, s; };
    std::vector<Place> before;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (GameObject* o = object(static_cast<int>(i)); o && o->transform()->IsChildOf(go->transform()))
            before.push_back({static_cast<int>(i), o->transform()->localPosition(), o->transform()->localEulerAngles(), o->transform()->localScale()});
    rt_.Guard(c, action.c_str(), [&] { m->invoke(*c, {}); });
    // The action has already run on the live objects; only now is the model told. Nothing in the
    // loop returns early, so EndGesture is always reached: a refused field is noted in `ok` and
    // `error`, and the remaining parts are still written.
    model_.BeginGesture();
    bool ok = true;
    for (auto& b : before) {
        Transform* t = object(b.node)->transform();
        const Node& n = nodes_[static_cast<size_t>(b.node)];
        // Compares squared lengths: 1e-10 stands for a distance of 0.00001. Parts the action left
        // alone are thereby not written as changes of their own.
        auto near = [](Vec3 a, Vec3 c) { return (a - c).sqrMagnitude() < 1e-10f; };
        auto put = [&](const char* key, Doc v) {
            std::string why;
            if (!model_.SetField(n, key, v, why)) ok = false, error = why;
        };
        if (!near(t->localPosition(), b.p)) put("position", Doc::array({Round(t->localPosition().x, 0.001), Round(t->localPosition().y, 0.001)}));
        if (!near(t->localEulerAngles(), b.e)) put("rotation", Round(t->localEulerAngles().z, 0.01));
        if (!near(t->localScale(), b.s)) {
            Doc v = Doc::array({Round(t->localScale().x, 0.001), Round(t->localScale().y, 0.001)});
            Doc had = Effective(b.node);
            if (std::fabs(t->localScale().z - 1) > 1e-6f || (had.contains("scale") && had["scale"].is_array() && had["scale"].size() == 3))
                v.push_back(Round(t->localScale().z, 0.001));
            put("scale", v);
        }
    }
    model_.EndGesture();
    Placed(go);
    return ok;
}

int EditorScene::AddTemplate(const std::string& name, Vec2 world, std::string& error) {
    if (!Template(name)) return error = "no template named '" + name + "'", -1;
    if (grid > 0) world = {static_cast<float>(Round(world.x, grid)), static_cast<float>(Round(world.y, grid))};
    std::string entry = model_.AddInstance(name, static_cast<float>(Round(world.x, 0.001)), static_cast<float>(Round(world.y, 0.001)));
    // Keeps the present selection through the rebuild, so a template that fails to build leaves it
    // as it was.
    if (!Commit(error, selected)) return -1;
    // The new object is found by the entry the model returned. The sceneEntry test passes over
    // nodes that are only parts of a template.
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].entry == entry && nodes_[i].sceneEntry()) return selected = static_cast<int>(i);
    return -1;
}

int EditorScene::Duplicate(int node, std::string& error) {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return error = "nothing selected", -1;
    auto entry = model_.Duplicate(nodes_[static_cast<size_t>(node)], error);
    // The source is the node to keep, so a failed build leaves it selected; on success the
    // selection moves on to the copy below.
    if (!entry || !Commit(error, node)) return -1;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].entry == *entry && nodes_[i].sceneEntry()) return selected = static_cast<int>(i);
    return -1;
}

bool EditorScene::Delete(int node, std::string& error) {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return error = "nothing selected", false;
    if (!model_.Delete(nodes_[static_cast<size_t>(node)], error)) return false;
    if (!Commit(error, node)) return false;
    // Commit was given the deleted node so that a failed build selects it again. After a success
    // nothing stays selected.
    selected = -1;
    return true;
}

bool EditorScene::Reparent(int node, int parent, std::string& error) {
    GameObject* go = object(node);
    if (!go) return error = "nothing selected", false;
    GameObject* to = object(parent);
    Vec3 world = go->transform()->position();
    // Keeps the object in place on screen: under an unturned, unscaled parent at (3, 0), an object
    // at world (5, 1) is written as (2, 1). Without a parent the world position is the local one.
    // Only x and y are handed to the model.
    Vec3 local = to ? to->transform()->InverseTransformPoint(world) : world;
    const Node* p = parent >= 0 ? &nodes_[static_cast<size_t>(parent)] : nullptr;
    if (!model_.Reparent(nodes_[static_cast<size_t>(node)], p, static_cast<float>(Round(local.x, 0.001)),
                         static_cast<float>(Round(local.y, 0.001)), error))
        return false;
    // The entry moved, so it is found again by its id (or as the last one added).
    return Commit(error, node);
}

// Takes the built objects out of the runtime but keeps the model with its unsaved edits and undo
// steps, from which Resume builds again. The key must be read first, since it cannot be made once
// nodes_ is empty.
void EditorScene::Suspend() {
    suspendedSelection_ = SelectionKey(selected);
    for (auto& r : roots_)
        if (r) rt_.DestroyImmediate(r.get());
    roots_.clear();
    objects_.clear();
    nodes_.clear();
    selected = -1;
}

bool EditorScene::Resume(std::string& error) {
    bool ok = Rebuild(error);
    selected = FromKey(suspendedSelection_);
    return ok;
}

bool EditorScene::Undo() {
    std::string key = SelectionKey(selected), error;
    if (!model_.Undo()) return false;
    Rebuild(error);
    // If the undone step had added the selected object, its key finds no node and the selection
    // becomes empty.
    selected = FromKey(key);
    return true;
}

bool EditorScene::Redo() {
    std::string key = SelectionKey(selected), error;
    if (!model_.Redo()) return false;
    Rebuild(error);
    selected = FromKey(key);
    return true;
}

std::vector<EditorScene::Problem> EditorScene::Problems() const {
    std::vector<Problem> out;
    for (const std::string& text : Validate()) {
        Problem p{text, -1};
        // The placed object whose entry the error's JSON path runs through.
        size_t best = 0;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            if (!n.sceneEntry() || n.entry.empty()) continue;
            // The entry must end where the text ends or at '/' or ':'. Otherwise entry "objects/1"
            // would also claim an error about "objects/12".
            size_t at = text.find(n.entry);
            bool whole = at != std::string::npos && (at + n.entry.size() == text.size() || text[at + n.entry.size()] == '/' ||
                                                     text[at + n.entry.size()] == ':');
            // The longest matching entry wins, so an error inside a nested object is given to that
            // object and not to the one around it.
            if (whole && n.entry.size() > best) best = n.entry.size(), p.node = static_cast<int>(i);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> EditorScene::Validate() const {
    // A full build in a runtime of its own, with the same project settings and data root, finds
    // the errors the loader would report while the live objects, the selection and the undo steps
    // stay untouched.
    Runtime scratch;
    scratch.project() = rt_.project();
    scratch.editMode = true;
    LevelData data(scratch, data_.root());
    std::vector<LoadError> errs;
    scratch.BeginBatch();
    if (data.BuildSceneJson(ToJson(model_.doc()), file_, errs))
        for (GameObject* go : std::vector<GameObject*>(scratch.objects()))
            if (!go->transform()->parent()) scratch.DestroyImmediate(go);
    scratch.EndBatch();
    std::vector<std::string> out;
    for (auto& e : errs) out.push_back(e.ToString());
    return out;
}

bool EditorScene::Save(std::string& error) {
    auto problems = Validate();
    if (!problems.empty()) {
        error = "not saved: " + problems.front() + (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "");
        return false;
    }
    std::string text = model_.Serialize();
    // Never written in place: a crash, a full disk or a link planted at the temporary name
    // leaves the old scene as it was.
    std::string why;
    if (!data::ReplaceFile(file_, text, why)) return error = "not saved: " + why, false;
    std::error_code ec;
    model_.MarkSaved(text);
    // The stamp of our own write, so ReloadIfChanged does not take it for a change from outside.
    stamp_ = fs::last_write_time(file_, ec);
    DiscardAutosave();  // the level holds the edits now
    return true;
}

// Also true when there was nothing to write: the model has no unsaved edits, or its text equals
// the last autosave. That makes frequent calls cheap on the disk.
bool EditorScene::Autosave(std::string& error) {
    if (!model_.dirty()) return true;
    std::string text = model_.Serialize();
    if (text == autosaved_) return true;
    std::string why;
    if (!data::ReplaceFile(AutosaveFile(), text, why)) return error = "autosave failed: " + why, false;
    autosaved_ = text;
    return true;
}

bool EditorScene::HasAutosave() const {
    std::string text;
    std::error_code ec;
    // Asks about the name itself and does not follow a link, so only a real file is offered for
    // restoring. One whose text equals the model's original text holds nothing new and does not
    // count.
    if (!fs::is_regular_file(fs::symlink_status(AutosaveFile(), ec))) return false;
    return ReadFile(AutosaveFile(), text) && text != model_.originalText();
}

bool EditorScene::RestoreAutosave(std::string& error) {
    std::string text;
    if (!ReadFile(AutosaveFile(), text)) return error = AutosaveFile() + ": cannot be read", false;
    SceneModel saved;
    if (!saved.LoadText(text, error)) return error = AutosaveFile() + ": " + error, false;
    // Replace counts as one edit of the model, so Commit can take it back if the restored document
    // does not build.
    model_.Replace(saved.doc());
    if (!Commit(error, selected)) return error = AutosaveFile() + ": " + error, false;
    // The autosave file already holds this text, so Autosave does not write the same text again.
    autosaved_ = text;
    return true;
}

void EditorScene::DiscardAutosave() {
    std::error_code ec;
    fs::remove(AutosaveFile(), ec);
    autosaved_.clear();
}

// True only when the new content is in place. False covers both no change and a refused one; only
// the latter sets `error`, which is not cleared here, so pass it in empty to tell them apart.
bool EditorScene::ReloadIfChanged(std::string& error) {
    std::error_code ec;
    auto t = fs::last_write_time(file_, ec);
    if (ec || t == stamp_) return false;
    // Remembered before the checks below, so a change that is refused is reported once and not
    // again at each call until the file changes anew.
    stamp_ = t;
    std::string text;
    // A new time stamp with the same text, as after a plain touch, is no change.
    if (!ReadFile(file_, text) || text == model_.originalText()) return false;
    if (model_.dirty())  // the author's unsaved edits win; Save writes them over the file's change
        return error = file_ + " changed on disk; your unsaved edits are kept (Save writes them over it)", false;
    SceneModel fresh;
    if (!fresh.LoadText(text, error)) return error = file_ + " changed on disk but is not loaded: " + error, false;
    std::string key = SelectionKey(selected);
    model_.Replace(fresh.doc());
    if (!Rebuild(error)) {
        error = file_ + " changed on disk but is not loaded: " + error;
        // The same way back as in Commit: the former document is restored and built again, and its
        // selection found by key.
        TakeBack();
        std::string again;
        Rebuild(again);
        selected = FromKey(key);
        return false;
    }
    model_.MarkSaved(text);
    selected = FromKey(key);
    return true;
}

}  // namespace glint::editor
