#pragma once
// The runtime: owns the scene objects, runs the frame loop and the moments, schedules routines,
// and swaps scenes. Physics, input, UI, rendering and audio plug in as systems.
//
// One frame: input snapshot → UI events → first frames of new components → fixed physics steps
// → first frames of components made by physics → updates → routines waiting a frame or seconds
// → late updates → culling and render → routines waiting for the end of the frame → deferred
// destruction → pending scene swap.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/clock_holds.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/project.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scratch_stack.h"

namespace glint {

// A service of one runtime (physics, input, UI, render, audio, level data): owned by the runtime,
// called at its fixed points of every frame; each hook does nothing by default.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void BeginFrame() {}          // read input for this frame
    virtual void ProcessEvents() {}       // UI presses and releases
    virtual void FixedStep(float dt) {}   // after the physics-step hooks of this step
    virtual void Render() {}              // after late updates
    virtual void EndFrame() {}            // after deferred destruction
    virtual void OnLayerChanged(GameObject* go) {}  // `go`'s physics layer was just set
};

// Owns every object, component, routine and system of one game; not copyable. Destroying it
// destroys every object (destroy hooks run) and then its systems.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process: the most recently created one still alive, whichever order
    // runtimes are destroyed in.
    static Runtime& Current();
    static Runtime* CurrentOrNull();  // the same, or null when no runtime is alive

    ProjectSettings& project() { return project_; }  // layers, tags, scenes (loaded with the project)
    SceneManager& scenes() { return *scenes_; }       // the scene list and loads

    // --- objects -------------------------------------------------------------------------
    // A new empty object (with its transform) owned by the runtime, under `parent` or at the top.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of `original` and its children with their components' settings; references
    // into the copied tree point at the copy. The copy's creation hooks run before this returns.
    GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* original);  // the same at the original's own placement
    // Instantiate returns none (with one error per level) once the copies made this frame or
    // since the level loaded would pass limits.h's budgets.
    size_t objectsMadeThisFrame() const { return madeThisFrame_; }
    size_t objectsMadeThisLevel() const { return madeThisLevel_; }
    void Destroy(GameObject* go);       // at the end of the frame
    void Destroy(Component* c);         // at the end of the frame
    void DestroyImmediate(GameObject* go);
    void KeepAcrossLoads(GameObject* go);  // the root of `go` survives scene loads

    // While a batch is open, new objects get no hooks; closing it runs their creation and
    // enable hooks in creation order (scene loads and copies build whole trees this way).
    void BeginBatch();
    std::vector<GameObject*> EndBatch();

    // Live, non-prototype objects in creation order.
    const std::vector<GameObject*>& objects() const { return objects_; }
    GameObject* Find(const std::string& name) const;  // first active object with that name
    // The first component of type T in creation order (active objects only unless asked); null if none.
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    // Appends every component of type T, in creation order, to `out`.
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const;

    // --- frame loop ------------------------------------------------------------------------
    void Frame(float dt);  // one frame lasting dt unscaled seconds
    void RunFrames(int n, float dt = 1.0f / 60.0f);  // n frames of dt seconds each
    bool editMode = false;  // only edit-mode types get their hooks
    void Quit();            // application-quit hooks, then every object is destroyed
    bool inFrame() const { return inFrame_; }  // true while Frame runs
    // The game clock's holders: it runs while no pause reason holds (see clock_holds.h).
    ClockHolds& clock() { return clock_; }

    // --- systems -------------------------------------------------------------------------
    // Installs a system under its type (the runtime shares ownership); one per type.
    void AddSystem(std::shared_ptr<RuntimeSystem> system, std::type_index type);
    template <class S>
    S* AddSystem(std::shared_ptr<S> s) {
        AddSystem(s, typeid(S));
        return s.get();
    }
    template <class S>
    S* GetSystem() const;  // the installed system of type S, or null

    // --- used by the platform ------------------------------------------------------------
    // Runs f; an exception leaving it is reported as `c`'s error at `moment` and goes no further.
    template <class F>
    void Guard(Component* c, const char* moment, F&& f);
    void DispatchHook(Hook hook, const std::function<void(Component&)>& call);  // every component
    void NotifyLayerChanged(GameObject* go);  // tells every system `go`'s layer changed
    // Takes a built tree out of the scene: it only serves as the original of copies.
    void MarkPrototype(GameObject* root);
    // Runs the routine's first step now and keeps it until it ends or its owner stops running.
    void StartRoutine(Component* owner, Routine r);
    void StopRoutines(Component* owner);  // every routine `owner` started ends without resuming
    int liveRoutineCount() const;         // routines started and not yet ended
    int liveObjectCount() const { return static_cast<int>(objects_.size()); }
    // Logs the runtime's error (naming `c` and its object when given); the game goes on.
    void ReportError(const std::string& message, const Component* c = nullptr);
    // False in edit mode for types that do not run there.
    bool ShouldCall(const Component* c) const;
    // Builds a scene for SceneManager; installed by the level-data loader.
    std::function<bool(int index, std::string& error)> sceneBuilder;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct RoutineEntry {
        Routine::Handle root;
        Handle owner;
        int lastStepFrame = 0;
        bool lastStepAtEndOfFrame = false;
        bool running = false;
        bool dead = false;
    };

    void Register(GameObject* go);
    void OnActivated(GameObject* go);    // became active in hierarchy
    void OnDeactivated(GameObject* go);  // became inactive in hierarchy
    void Awaken(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void RunHookList(Hook hook);
    void ResumeRoutines(bool endOfFrame);
    void StepRoutine(RoutineEntry& e);
    void FinishDestruction();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MergeNewComponents();
    void Compact();
    // After a load: room in the runtime's lists for what play adds (copies, their components
    // and routines), so a level's play does not grow them.
    void ReserveHeadroom();
    void CloseBatch(std::vector<GameObject*>* built);  // EndBatch, listing what it built when asked

    ProjectSettings project_;
    ClockHolds clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<GameObject*> objects_;  // owned; prototypes excluded
    std::vector<GameObject*> prototypes_;
    std::vector<Component*> hookLists_[static_cast<int>(Hook::Count)];
    std::vector<Component*> newComponents_;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::pair<std::type_index, std::shared_ptr<RuntimeSystem>>> systems_;
    int batchDepth_ = 0;
    std::vector<GameObject*> batch_;
    uint64_t nextSequence_ = 1;
    double fixedAccumulator_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    bool inFrame_ = false;
    bool hooksOff_ = false;  // the last rounds of a teardown
    bool needsCompact_ = false;
    bool sweepLater_ = false;  // DestroyNow leaves dead objects in objects_ for one sweep
    bool MakingFits(GameObject* original);
    // Kept between frames so that play reuses their room: a copy's map and component pairs,
    // the object walks' lists, and dead objects' component lists for the objects made next.
    class TreeRemap;
    std::unique_ptr<TreeRemap> copyRemap_;
    std::vector<std::pair<Component*, Component*>> copyPairs_;
    bool copying_ = false;
    ScratchStack<GameObject*> objectScratch_;
    static constexpr size_t kSpareComponentLists = 256;
    static constexpr size_t kSpareListRoom = 8;  // components per object, most objects
    static constexpr int kCopiesReady = 8;       // copies of one prototype alive at once
    std::vector<std::vector<std::unique_ptr<Component>>> spareComponentLists_;
    size_t madeThisFrame_ = 0, madeThisLevel_ = 0;
    bool toldFrameBudget_ = false, toldLevelBudget_ = false;
};

template <class T>
T* Runtime::FindFirst(bool includeInactive) const {
    for (GameObject* go : objects_) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (includeInactive || t->enabled()) return t;
    }
    return nullptr;
}

template <class T>
void Runtime::FindAll(std::vector<T*>& out, bool includeInactive) const {
    for (GameObject* go : objects_) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class S>
S* Runtime::GetSystem() const {
    for (auto& [t, s] : systems_)
        if (t == typeid(S)) return static_cast<S*>(s.get());
    return nullptr;
}

template <class F>
void Runtime::Guard(Component* c, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(std::string(moment) + ": " + e.what(), c);
    } catch (...) {
        ReportError(std::string(moment) + ": unknown exception", c);
    }
}

}  // namespace glint
