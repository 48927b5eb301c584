/*
 * Holds a scene as one ordered JSON document and edits it in place, addressing objects by JSON
 * pointer. Nodes walks the document with its templates into a flat list, and the editing methods
 * take a node from that list. An edit to a scene object changes its own entry, while an edit to an
 * object from a template goes into the "overrides" of the instance's entry. Edits check first,
 * then take a snapshot, then change the document, so a refused edit leaves no undo step. Pointers
 * contain array indexes, so nodes must be gathered again after objects are added, moved or
 * removed.
 */
#include "editor/scene_model.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/data/canonical_json.h"
#include "platform/data/object_entry.h"
#include "platform/data/object_walk.h"

namespace glint::editor {
using nlohmann::json;
using Pointer = Doc::json_pointer;

namespace {

using data::IsPlacementKey;
using data::kObjectKeys;
using data::ObjectKeyRank;

// Sets obj[key], placing a new key after the existing ones that come before it.
void PutKey(Doc& obj, const std::string& key, Doc value) {
    // An existing key keeps its place and only its value changes.
    if (obj.contains(key)) {
        obj[key] = std::move(value);
        return;
    }
    // Assigning a new key to an ordered document appends it, so the object is rebuilt to put the
    // key further up. References to members of `obj` taken before the call are no longer valid
    // afterwards.
    Doc out = Doc::object();
    bool placed = false;
    for (auto& [k, v] : obj.items()) {
        // The new key goes before the first listed key that ranks after it. Keys outside
        // kObjectKeys never decide the place, and with no such listed key the new one goes last.
        if (!placed && ObjectKeyRank(k) > ObjectKeyRank(key) && ObjectKeyRank(k) < kObjectKeys.size()) {
            out[key] = value;
            placed = true;
        }
        out[k] = v;
    }
    if (!placed) out[key] = std::move(value);
    obj = std::move(out);
}

Doc ToDoc(const json& j) { return Doc::parse(j.dump()); }
json ToJson(const Doc& d) { return json::parse(d.dump()); }

// "/objects/3" -> ("/objects", 3)
bool SplitIndex(const std::string& ptr, std::string& array, size_t& index) {
    auto slash = ptr.rfind('/');
    if (slash == std::string::npos) return false;
    array = ptr.substr(0, slash);
    std::string tail = ptr.substr(slash + 1);
    // Checking for digits first keeps stoul from throwing on other text: "/objects/12" splits into
    // "/objects" and 12, while "/objects/-" is refused.
    if (tail.empty() || tail.find_first_not_of("0123456789") != std::string::npos) return false;
    index = std::stoul(tail);
    return true;
}

void CollectIds(const Doc& j, std::set<std::string>& ids) {
    if (j.is_object()) {
        if (j.contains("id") && j["id"].is_string()) ids.insert(j["id"].get<std::string>());
        // Only object lists are followed, so an "id" inside a component's settings does not count
        // as taken.
        for (auto& [k, v] : j.items())
            if (k == "children" || k == "objects") CollectIds(v, ids);
    } else if (j.is_array()) {
        for (auto& v : j) CollectIds(v, ids);
    }
}

// The walked object that made node `n`.
bool SameObject(const Node& n, const data::WalkedObject& w) {
    // Two instances of one template share its name and the pointers inside it, so the scene entry
    // has to match as well.
    return w.sceneEntry == n.entry && w.templateName == n.templateName && w.pointer == n.templatePath && w.scope == n.scope;
}

}  // namespace

void OrderObjectKeys(Doc& entry) {
    if (!entry.is_object()) return;
    Doc out = Doc::object();
    // Listed keys come first in the table's order, then the others in the order they had.
    for (std::string_view key : kObjectKeys)
        if (std::string k(key); entry.contains(k)) out[k] = entry[k];
    for (auto& [k, v] : entry.items())
        if (!out.contains(k)) out[k] = v;
    entry = std::move(out);
}

bool SceneModel::LoadText(const std::string& text, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value. All checks run before
    // the members are set, so a failed load keeps the current scene and its undo steps.
    Doc d = Doc::parse(text, nullptr, false);
    if (d.is_discarded()) return error = "the scene file is not valid JSON", false;
    if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array())
        return error = "expected {\"objects\": [...]}", false;
    doc_ = std::move(d);
    original_ = text;
    saved_ = doc_;
    undo_.clear();
    redo_.clear();
    return true;
}

std::vector<Node> SceneModel::Nodes(const TemplateSource& templates) const {
    std::vector<Node> out;
    data::WalkObjects(ToJson(doc_["objects"]), templates, [&](const data::WalkedObject& w) {
        Node& n = out.emplace_back();
        n.entry = w.sceneEntry;
        n.templateName = w.templateName;
        n.templatePath = w.pointer;
        // Left empty for scene objects. A node with a template name but no template id is an
        // object its template gives no id, which SetSetting refuses to override.
        if (!w.templateName.empty()) n.templateId = w.localId;
        n.id = w.id;
        n.scope = w.scope;
        n.name = w.Name();
        n.parent = w.parent;
        n.nested = w.templateDepth > 1;
        return true;
    });
    return out;
}

Doc SceneModel::Effective(const Node& n, const TemplateSource& templates) const {
    if (n.templateName.empty()) {
        Doc d = doc_.at(Pointer(n.entry));  // the file's own key order
        d.erase("children");
        return d;
    }
    // Stays an empty object when the walk finds no match for the node.
    Doc d = Doc::object();
    data::WalkObjects(ToJson(doc_["objects"]), templates, [&](const data::WalkedObject& w) {
        if (!SameObject(n, w)) return true;
        d = ToDoc(w.Effective());
        return false;
    });
    return d;
}

void SceneModel::Snapshot() {
    // During a gesture only the first edit stores a copy, so a drag that sets a field a hundred
    // times is undone in one step.
    if (inGesture_ && gestureTaken_) return;
    undo_.push_back(doc_);
    // A new edit leaves the undone states behind, so they can no longer be redone.
    redo_.clear();
    if (inGesture_) gestureTaken_ = true;
}

void SceneModel::BeginGesture() {
    inGesture_ = true;
    // The copy is taken by the first edit and not here, so a gesture that changes nothing adds no
    // undo step.
    gestureTaken_ = false;
}
void SceneModel::EndGesture() { inGesture_ = false; }

Doc* SceneModel::Entry(const Node& n) {
    Pointer p(n.entry);
    // The pointer leads into doc_, so it must not be kept across a change that replaces the
    // document or shifts its arrays.
    return doc_.contains(p) ? &doc_[p] : nullptr;
}

bool SceneModel::SetField(const Node& n, const std::string& key, const Doc& value, std::string& error) {
    if (!IsPlacementKey(key)) return error = "'" + key + "' is not an object field", false;
    if (!Editable(n)) return error = "'" + n.name + "' belongs to template '" + n.templateName + "': edit the template", false;
    Doc* e = Entry(n);
    if (!e) return error = "no object at " + n.entry, false;
    // Snapshot copies doc_ without moving it, so `e` still points to the live entry.
    Snapshot();
    if (n.sceneEntry()) {
        PutKey(*e, key, value);
    } else {
        // PutKey may rebuild the entry's contents, so the reference to "overrides" is taken only
        // after it.
        if (!e->contains("overrides")) PutKey(*e, "overrides", Doc::object());
        Doc& ov = (*e)["overrides"];
        if (!ov.contains(n.templateId)) ov[n.templateId] = Doc::object();
        ov[n.templateId][key] = value;
    }
    return true;
}

bool SceneModel::SetSetting(const Node& n, const std::string& type, int occurrence, const std::string& setting,
                            const Doc& value, std::string& error) {
    if (!Editable(n)) return error = "'" + n.name + "' belongs to template '" + n.templateName + "': edit the template", false;
    Doc* e = Entry(n);
    if (!e) return error = "no object at " + n.entry, false;
    if (n.templateName.empty()) {
        if (!e->contains("components") || !(*e)["components"].is_array()) return error = "'" + n.name + "' has no components", false;
        int seen = 0;
        for (auto& c : (*e)["components"])
            if (c.is_object() && c.value("type", "") == type && seen++ == occurrence) {
                Snapshot();
                c[setting] = value;
                return true;
            }
        return error = "'" + n.name + "' has no " + type, false;
    }
    if (n.templateId.empty()) return error = "'" + n.name + "' has no id in template '" + n.templateName + "', so it cannot be overridden", false;
    // Overrides are keyed by component type, so a second component of the same type has no key of
    // its own.
    if (occurrence > 0) return error = "only the first " + type + " of a template object can be overridden", false;
    Snapshot();
    if (!e->contains("overrides")) PutKey(*e, "overrides", Doc::object());
    Doc& ov = (*e)["overrides"];
    if (!ov.contains(n.templateId)) ov[n.templateId] = Doc::object();
    if (!ov[n.templateId].contains(type)) ov[n.templateId][type] = Doc::object();
    ov[n.templateId][type][setting] = value;
    return true;
}

namespace {
// The override of the template object `n` inside its instance's entry, or null.
const Doc* OverrideIn(const Doc& entry, const Node& n) {
    if (n.templateName.empty() || n.templateId.empty() || n.nested) return nullptr;
    if (!entry.is_object() || !entry.contains("overrides") || !entry["overrides"].is_object()) return nullptr;
    const Doc& all = entry["overrides"];
    return all.contains(n.templateId) && all[n.templateId].is_object() ? &all[n.templateId] : nullptr;
}
}  // namespace

bool SceneModel::Overridden(const Node& n, const std::string& type, const std::string& key) const {
    Pointer p(n.entry);
    const Doc* ov = doc_.contains(p) ? OverrideIn(doc_.at(p), n) : nullptr;
    if (!ov) return false;
    // Placement fields and component types sit side by side in an override. An empty `type` asks
    // for a field, and the key check keeps a component's name from passing as one.
    if (type.empty()) return IsPlacementKey(key) && ov->contains(key);
    return ov->contains(type) && (*ov)[type].is_object() && (*ov)[type].contains(key);
}

bool SceneModel::RevertOverride(const Node& n, const std::string& type, const std::string& key, std::string& error) {
    // This check also proves that the entry, its "overrides" and the keys below exist, so the
    // lookups that follow cannot create empty ones.
    if (!Overridden(n, type, key))
        return error = "'" + n.name + "' has no override of " + (type.empty() ? key : type + "." + key), false;
    Snapshot();
    Doc& entry = doc_[Pointer(n.entry)];
    Doc& all = entry["overrides"];
    Doc& ov = all[n.templateId];
    if (type.empty()) {
        ov.erase(key);
    } else {
        ov[type].erase(key);
        // Emptied objects are removed from the inside out: taking back the only override of an
        // instance also removes its type, its id and "overrides" itself.
        if (ov[type].empty()) ov.erase(type);
    }
    if (ov.empty()) all.erase(n.templateId);
    if (all.empty()) entry.erase("overrides");
    return true;
}

namespace {
std::string FreshIn(std::set<std::string>& ids, const std::string& base) {
    std::string id = base;
    // A free name is used as it is. A taken one loses its trailing number before counting from 2:
    // with "wall_3" and "wall_2" taken, "wall_3" gives "wall_4".
    if (ids.count(base)) {
        std::string stem = base;
        auto us = stem.rfind('_');
        if (us != std::string::npos && us + 1 < stem.size() &&
            stem.find_first_not_of("0123456789", us + 1) == std::string::npos)
            stem = stem.substr(0, us);
        for (int i = 2; ids.count(id = stem + "_" + std::to_string(i)); ++i) {}
    }
    // The new id joins the set, so further calls with the same set cannot hand it out again.
    ids.insert(id);
    return id;
}
}  // namespace

std::string SceneModel::FreshId(const std::string& base) const {
    std::set<std::string> ids;
    CollectIds(doc_["objects"], ids);
    return FreshIn(ids, base);
}

std::string SceneModel::AddInstance(const std::string& templateName, float x, float y) {
    Snapshot();
    Doc e = Doc::object();
    e["id"] = FreshId(templateName);
    e["template"] = templateName;
    e["position"] = {x, y};
    doc_["objects"].push_back(e);
    // The new entry is the last one: the third object is "/objects/2".
    return "/objects/" + std::to_string(doc_["objects"].size() - 1);
}

std::optional<std::string> SceneModel::Duplicate(const Node& n, std::string& error) {
    if (!n.sceneEntry()) return error = "only whole scene objects can be duplicated", std::nullopt;
    std::string array;
    size_t index = 0;
    if (!SplitIndex(n.entry, array, index)) return error = "no object at " + n.entry, std::nullopt;
    Snapshot();
    Doc copy = doc_.at(Pointer(n.entry));
    // One set serves the whole copy, so ids given to the children differ from each other as well
    // as from the scene's.
    std::set<std::string> ids;
    CollectIds(doc_["objects"], ids);
    std::function<void(Doc&)> renew = [&](Doc& o) {
        if (o.contains("id") && o["id"].is_string()) o["id"] = FreshIn(ids, o["id"].get<std::string>());
        else if (o.contains("template") && o["template"].is_string()) PutKey(o, "id", FreshIn(ids, o["template"].get<std::string>()));
        if (o.contains("children") && o["children"].is_array())
            for (auto& c : o["children"]) renew(c);
    };
    renew(copy);
    // Half a unit aside, so the copy is not hidden under its original.
    if (copy.contains("position") && copy["position"].is_array() && !copy["position"].empty() && copy["position"][0].is_number())
        copy["position"][0] = std::round((copy["position"][0].get<double>() + 0.5) * 1000.0) / 1000.0;
    Doc& list = doc_[Pointer(array)];
    // The copy goes right after its original, so later siblings move up by one: a copy of
    // "/objects/3" is "/objects/4", and the old 4 becomes 5.
    list.insert(list.begin() + static_cast<long>(index) + 1, copy);
    return array + "/" + std::to_string(index + 1);
}

bool SceneModel::Delete(const Node& n, std::string& error) {
    if (!n.sceneEntry()) return error = "'" + n.name + "' is part of template '" + n.templateName + "': delete its instance", false;
    std::string array;
    size_t index = 0;
    if (!SplitIndex(n.entry, array, index) || !doc_.contains(Pointer(n.entry))) return error = "no object at " + n.entry, false;
    Snapshot();
    Doc& list = doc_[Pointer(array)];
    // The children are nested in the entry and go with it. Later siblings move down by one index.
    list.erase(list.begin() + static_cast<long>(index));
    return true;
}

bool SceneModel::Reparent(const Node& n, const Node* parent, float x, float y, std::string& error) {
    if (!n.sceneEntry()) return error = "'" + n.name + "' is part of template '" + n.templateName + "'", false;
    // The added slash keeps "/objects/1" from passing as an ancestor of "/objects/10".
    if (parent && (parent->entry == n.entry || parent->entry.rfind(n.entry + "/", 0) == 0))
        return error = "'" + parent->name + "' is '" + n.name + "' or one of its children", false;
    if (parent && parent->id.empty() && !parent->templateName.empty())
        return error = "'" + parent->name + "' has no id to be a parent by", false;
    std::string array;
    size_t index = 0;
    if (!SplitIndex(n.entry, array, index)) return error = "no object at " + n.entry, false;
    Snapshot();
    // A scene object takes the moved one into its "children". An object from a template has no
    // entry to nest under, so the moved one goes to the top level and names it in "parent".
    bool intoChildren = parent && parent->templateName.empty();
    // Moving "/objects/1" into "/objects/4" leaves the target at "/objects/3" after the erase, so
    // it is found by this mark. The snapshot is already taken, so undo never brings the mark back.
    if (intoChildren) doc_[Pointer(parent->entry)]["__target"] = true;  // survives the index shift below
    Doc moved = doc_[Pointer(n.entry)];
    Doc& list = doc_[Pointer(array)];
    list.erase(list.begin() + static_cast<long>(index));
    // The old link must go, or the object would still name its former parent. The position is
    // stored as the caller gives it, without conversion.
    moved.erase("parent");
    PutKey(moved, "position", Doc::array({x, y}));
    if (intoChildren) {
        std::function<Doc*(Doc&)> find = [&](Doc& j) -> Doc* {
            if (j.is_object() && j.contains("__target")) return &j;
            if (j.is_object() && j.contains("children"))
                for (auto& c : j["children"])
                    if (Doc* f = find(c)) return f;
            return nullptr;
        };
        Doc* target = nullptr;
        for (auto& o : doc_["objects"])
            if ((target = find(o))) break;
        target->erase("__target");
        if (!target->contains("children")) PutKey(*target, "children", Doc::array());
        (*target)["children"].push_back(moved);
        return true;
    }
    if (parent) PutKey(moved, "parent", parent->id);
    doc_["objects"].push_back(moved);
    return true;
}

void SceneModel::Replace(const Doc& doc) {
    // The whole replacement counts as one edit and can be undone like the others.
    Snapshot();
    doc_ = doc;
}

bool SceneModel::Undo() {
    if (undo_.empty()) return false;
    // The current state moves to the redo list before the older one takes its place. The saved
    // state is not touched, so undoing back to it makes Serialize return the original text again.
    redo_.push_back(std::move(doc_));
    doc_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool SceneModel::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(doc_));
    doc_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

std::string SceneModel::Serialize() const {
    // Compared by value, so a scene that is unedited, or edited and put back, returns the very
    // text that was loaded or last saved, with its own formatting.
    if (doc_ == saved_) return original_;
    return data::CanonicalText(doc_);
}

void SceneModel::MarkSaved(const std::string& text) {
    // `text` has to be the text of the current document, because Serialize returns it for as long
    // as nothing changes.
    original_ = text;
    saved_ = doc_;
}

}  // namespace glint::editor
