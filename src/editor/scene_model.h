#pragma once
// The editor's scene model: the scene file's JSON as written (key order kept), the objects it
// makes (one node per object the loader builds, template contents included) and every edit as
// a plain function over it. Edits inside a template instance become the instance's overrides.
// Undo and redo restore whole snapshots: scenes are small and a snapshot is always coherent.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glint::editor {

using Doc = nlohmann::ordered_json;

// One object the scene builds, in the loader's creation order.
struct Node {
    std::string entry;           // JSON pointer of the scene entry that writes it ("/objects/2")
    std::string templateName;    // the instance's template ("" for a plain scene object)
    std::string templatePath;    // pointer inside the template file ("" for its root)
    std::string templateId;      // the object's id inside its template ("" if it has none)
    std::string id;              // full id as references name it ("rig", "rig/launcher")
    std::string scope;           // where its references resolve ("" or "rig/")
    std::string name;
    int parent = -1;             // node index of its place in the file's hierarchy
    bool nested = false;         // inside a template placed by a template: not editable here
    bool instanceRoot() const { return !templateName.empty() && templatePath.empty() && !nested; }
    bool sceneEntry() const { return templateName.empty() || instanceRoot(); }
};

// Reads a template file by name; nullptr when there is none.
using TemplateSource = std::function<const nlohmann::json*(const std::string& name)>;

class SceneModel {
public:
    // Reads the scene; false with `error` when it is not a JSON object with objects.
    bool LoadText(const std::string& text, std::string& error);
    const Doc& doc() const { return doc_; }
    const std::string& originalText() const { return original_; }
    bool dirty() const { return doc_ != saved_; }

    // The objects the scene builds (template contents from `templates`).
    std::vector<Node> Nodes(const TemplateSource& templates) const;
    // The object as the loader sees it: template data with overrides, or the entry itself.
    Doc Effective(const Node& n, const TemplateSource& templates) const;
    bool Editable(const Node& n) const { return !n.nested && (n.sceneEntry() || !n.templateId.empty()); }

    // --- edits (each one undoable; false with `error` and nothing changed when it cannot be made)
    // Placement and object fields: position ([x, y]), rotation (z degrees), scale, name, tag, layer, active.
    bool SetField(const Node& n, const std::string& key, const Doc& value, std::string& error);
    // A component setting; `component` is the index among the object's components of that type.
    bool SetSetting(const Node& n, const std::string& type, int occurrence, const std::string& setting,
                    const Doc& value, std::string& error);
    // Template overrides: whether the instance's override of this object sets `key` (a
    // placement key when `type` is empty, else a setting of the object's first `type`), and
    // taking it back so the template's value shows again (an emptied override goes as well).
    bool Overridden(const Node& n, const std::string& type, const std::string& key) const;
    bool RevertOverride(const Node& n, const std::string& type, const std::string& key, std::string& error);
    // A new instance of a template as a scene entry; returns its entry pointer.
    std::string AddInstance(const std::string& templateName, float x, float y);
    // A copy of a scene entry beside it, with fresh ids; returns its entry pointer.
    std::optional<std::string> Duplicate(const Node& n, std::string& error);
    bool Delete(const Node& n, std::string& error);
    // Makes `n` a child of `parent` (nullptr: a top-level object); `localPos` is its new place.
    bool Reparent(const Node& n, const Node* parent, float localX, float localY, std::string& error);
    // Replaces everything (a file changed on disk); undoable.
    void Replace(const Doc& doc);

    // Opens an edit that may be updated many times (a drag) and closes with one undo step.
    void BeginGesture();
    void EndGesture();

    bool Undo();
    bool Redo();
    void DropRedo() { redo_.clear(); }  // after taking back an edit that could not be made
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // The text to write: the original bytes when untouched, otherwise the canonical form
    // (platform/data/canonical_json.h).
    std::string Serialize() const;
    void MarkSaved(const std::string& text);
    std::string FreshId(const std::string& base) const;

private:
    void Snapshot();
    Doc* Entry(const Node& n);
    Doc* Overrides(const Node& n, bool create);

    Doc doc_;
    Doc saved_;  // as last read or written
    std::string original_;
    bool inGesture_ = false;
    bool gestureTaken_ = false;
    std::vector<Doc> undo_, redo_;
};

// Canonical key order of an object entry, so a new key lands where a reader expects it.
void OrderObjectKeys(Doc& entry);

}  // namespace glint::editor
