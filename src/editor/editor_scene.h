#pragma once
// The scene being edited, live: the model's JSON built into a runtime in edit mode by the level
// loader, with each node of the model bound to the object it made. Edits change the model
// first and then the live objects (settings through the registry, then the components'
// settings-edited moment); edits that change the shape of the scene rebuild it.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/scene_model.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace glint {
class Runtime;
class LevelData;
class GameObject;
class Component;
}  // namespace glint

namespace glint::editor {

class EditorScene {
public:
    EditorScene(Runtime& rt, LevelData& data);
    ~EditorScene();

    // Reads and builds a scene file (a path inside the project); false with `error`.
    bool Open(const std::string& relativePath, std::string& error);
    const std::string& file() const { return file_; }  // full path
    const std::string& relativeFile() const { return relative_; }
    // Save As: the edited level, checked by the loader, written to a new file of the project
    // (never over an existing one); Adopt then makes that file the one being edited, the undo
    // history kept.
    bool WriteCopy(const std::string& relativePath, std::string& error) const;
    void Adopt(const std::string& relativePath);

    SceneModel& model() { return model_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    GameObject* object(int node) const;
    int NodeOf(const GameObject* go) const;  // -1 when not one of the scene's
    int PlacedNodeOf(int node) const;         // the placed object (scene entry) a node is part of
    int FindNode(const std::string& id) const;
    Doc Effective(int node) const;
    // A setting as the game will use it: the file's value (`written` true), or where the file
    // sets none the live component's, which is the registry's default (`written` false).
    Doc SettingValue(const Component& c, const Doc& componentEntry, const std::string& setting, bool& written) const;

    int selected = -1;
    float grid = 0;  // world units; 0: no snapping

    // --- selection
    // The scene object under a world point (the instance, not its parts): the smallest first,
    // and at the same point again the next one under it, in turn; locked objects are passed
    // over. Nothing there deselects. Returns the selection (-1: none).
    int SelectAt(Vec2 world);
    void Deselect() { selected = -1; }
    // A locked object is not picked by a click (it is still selected from the hierarchy). The
    // level's furniture (what holds a camera or a canvas, or is drawn over the whole view) is
    // locked until unlocked; locks are the editor's, not written into the level.
    bool Locked(int node) const;
    void SetLocked(int node, bool locked);

    // --- operations (false with `error`; nothing changes on failure)
    // Puts the object's origin at a world point (snapped to the grid when set).
    bool MoveTo(int node, Vec2 world, std::string& error);
    bool RotateTo(int node, float degrees, std::string& error);  // z angle of its local rotation
    bool ScaleTo(int node, Vec2 scale, std::string& error);      // its local scale (z kept)
    bool SetField(int node, const std::string& key, const Doc& value, std::string& error);
    // A setting of the `occurrence`-th component of `type` on the object.
    bool SetSetting(int node, const std::string& type, int occurrence, const std::string& setting, const Doc& value,
                    std::string& error);
    // Takes back what an instance's override sets (placement `key` when `type` is empty): the
    // template's value shows again.
    bool Overridden(int node, const std::string& type, const std::string& key) const;
    bool RevertOverride(int node, const std::string& type, const std::string& key, std::string& error);
    // Runs a component's editor action (a track's Setup) on the live object.
    bool RunAction(int node, Component* component, const std::string& action, std::string& error);
    int AddTemplate(const std::string& templateName, Vec2 world, std::string& error);  // the new node
    int Duplicate(int node, std::string& error);
    bool Delete(int node, std::string& error);
    bool Reparent(int node, int parent, std::string& error);  // parent -1: top level; keeps its world place
    bool Undo();
    bool Redo();
    // Validates the model by building it apart, then writes it to the file atomically.
    bool Save(std::string& error);
    // Reloads the file when someone else changed it; true when it did. Keeps the selection by id.
    bool ReloadIfChanged(std::string& error);

    // The autosave beside the level (`<file>.autosave`): unsaved edits written there now and
    // then, so a crash loses little; Save removes it. After a crash it is offered back.
    std::string AutosaveFile() const { return file_ + ".autosave"; }
    bool Autosave(std::string& error);  // writes the edits when they changed since the last time
    bool HasAutosave() const;           // an autosave that differs from the level file
    bool RestoreAutosave(std::string& error);  // its edits into the model (one undo step)
    void DiscardAutosave();

    // Play-testing: the live objects go (the model and the selection stay) and come back.
    void Suspend();
    bool Resume(std::string& error);

    std::vector<std::string> TemplateNames() const;
    const nlohmann::json* Template(const std::string& name) const;
    // Builds the current model in a scratch runtime; the problems, if any.
    std::vector<std::string> Validate() const;
    // The loader's problems with the edited level, each with the placed object it is about
    // (-1: the level as a whole): what the problems panel lists.
    struct Problem {
        std::string message;
        int node = -1;
    };
    std::vector<Problem> Problems() const;

private:
    bool Rebuild(std::string& error);
    bool Furniture(int node) const;
    void Placed(GameObject* go);  // a moved, turned or scaled object: colliders and shadows follow
    bool Commit(std::string& error, int keepSelection);  // rebuild; on failure take the edit back
    void TakeBack();
    void EditMoment(GameObject* go, Component* only = nullptr);
    std::string SelectionKey(int node) const;
    int FromKey(const std::string& key) const;

    Runtime& rt_;
    LevelData& data_;
    SceneModel model_;
    std::string relative_, file_;
    std::filesystem::file_time_type stamp_{};
    std::vector<Node> nodes_;
    std::vector<Ref<GameObject>> objects_;  // per node
    std::vector<Ref<GameObject>> roots_;
    std::string suspendedSelection_;
    std::string autosaved_;  // the text the autosave last wrote
    std::map<std::string, bool> locks_;           // by selection key: set by the author over the default
    mutable std::vector<signed char> furniture_;  // per node: -1 not yet known, 0 or 1
    Vec2 lastClick_{1e30f, 1e30f};
};

}  // namespace glint::editor
