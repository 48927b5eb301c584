/*
 * Runs the life of game objects and components and the frame loop that drives them. A new object
 * passes through a batch or straight to OnActivated, which runs creation and enable hooks and
 * queues the first-frame hook; after that the sorted hook lists call the component each frame.
 * Destroy requests are queued during a frame and carried out near its end: DestroyNow runs the
 * disable and destroy hooks and moves objects to a graveyard, and Compact drops every list's
 * pointers to them before the graveyard is emptied. Routines are kept as raw coroutine handles in
 * routines_, tied to their owner by handle. Hooks may create, destroy or start things at nearly
 * any point, so loops here use indices, copies or flags instead of held iterators.
 */
#include "platform/scene/runtime.h"

#include "platform/scene/limits.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/time.h"
#include "platform/scene/setting_codec.h"

namespace glint {
namespace {
// Live runtimes, most recent last; each leaves the list when destroyed, in any order.
std::vector<Runtime*>& LiveRuntimes() {
    static std::vector<Runtime*> live;
    return live;
}

// Hooks with a sorted list of their own, filled by MergeNewComponents and run by RunHookList.
// Other hooks are called directly at their moment or through DispatchHook.
constexpr Hook kListedHooks[] = {Hook::Update, Hook::LateUpdate, Hook::PhysicsStep};

// Lower execution order runs first, and equal orders fall back to the instance id: orders 0 and 0
// with ids 7 and 9 put 7 first.
bool Before(const Component* a, const Component* b) {
    int oa = a->type().executionOrder(), ob = b->type().executionOrder();
    return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
}

// Follows the child links to the routine that is really suspended. Its promise holds the current
// wait; a parent's own wait field says nothing while a child runs. The handle must not be null.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// The innermost routine first, then each one waiting for it.
void DestroyChain(Routine::Handle h) {
    if (!h) return;
    // The child link lives in this frame's promise, so it is read before the frame is destroyed.
    // The awaiter has no destructor that would free the child, hence the explicit recursion.
    DestroyChain(h.promise().child);
    h.destroy();
}

void RegisterTransform() {
    auto& reg = ComponentRegistry::Global();
    reg.Register<Transform>();
}
}  // namespace

// The copy's map from the original's objects and components to their copies: a sorted list
// kept by the runtime, so copying in play reuses its room.
class Runtime::TreeRemap : public RefRemap {
public:
    // Filled in copy order, so Map gives right answers only after Sort.
    std::vector<std::pair<const Object*, Object*>> map;
    void Sort() { std::sort(map.begin(), map.end()); }
    // Binary search by the original's address. A pointer outside the copied tree comes back
    // unchanged, so a reference to some other object keeps pointing at it, and null stays null.
    Object* Map(Object* o) const override {
        auto it = std::lower_bound(map.begin(), map.end(), o, [](const auto& e, const Object* k) { return e.first < k; });
        return it != map.end() && it->first == o ? it->second : o;
    }
};

Runtime::Runtime() : scenes_(std::make_unique<SceneManager>(*this)) {
    LiveRuntimes().push_back(this);
    // Room for the routines a level runs at once, so starting one in play does not grow the
    // list, and for a copy's map and pairs.
    routines_.reserve(256);
    // A copied object takes one map entry for itself and one per component, its Transform
    // included. With three further components that is 5 entries and 3 pairs, so 64 entries hold 12
    // such objects and 32 pairs hold 10.
    copyRemap_ = std::make_unique<TreeRemap>();
    copyRemap_->map.reserve(64);
    copyPairs_.reserve(32);
    RegisterTransform();
    Time::Reset();
}

Runtime::~Runtime() {
    // Objects go before the systems they use (physics bodies, renderers). A disable or destroy
    // hook may make new objects during the teardown: they go in the next round, and after a
    // few rounds whatever is still being made is dropped without hooks.
    for (int round = 0; !objects_.empty(); ++round) {
        // Rounds count from 0, so eight rounds run with hooks and the ninth switches them off.
        // Without hooks nothing new is made by them and the loop can end.
        if (round == 8) hooksOff_ = true;
        sweepLater_ = true;
        // Hooks may append to objects_, so the walk uses a copy. Its pointers stay readable
        // because dead objects are kept until Compact, and children are skipped since their root
        // takes them along.
        for (GameObject* go : std::vector<GameObject*>(objects_))
            if (!go->dead_ && !go->transform()->parent()) DestroyNow(go);
        sweepLater_ = false;
        Compact();
    }
    sweepLater_ = true;
    // MarkPrototype took these out of objects_, so the rounds above did not reach them.
    for (GameObject* go : prototypes_)
        if (!go->dead_ && !go->transform()->parent()) DestroyNow(go);
    sweepLater_ = false;
    prototypes_.clear();
    // Empties the graveyard while the systems still exist; they are cleared further down.
    Compact();
    // An entry holds a bare handle, so clearing the list would not free any frame. Entries already
    // marked dead had their chains destroyed when they were stopped or finished.
    for (auto& e : routines_)
        if (!e.dead) DestroyChain(e.root);
    routines_.clear();
    systems_.clear();
    // Done last, so that hooks run by the teardown can still get this runtime from Current when it
    // is the most recent one.
    std::erase(LiveRuntimes(), this);
}

Runtime& Runtime::Current() {
    Runtime* rt = CurrentOrNull();
    if (!rt) throw RuntimeError("no runtime is running");
    return *rt;
}
// The most recently constructed runtime that still exists. When it is destroyed, the one before it
// becomes current again.
Runtime* Runtime::CurrentOrNull() { return LiveRuntimes().empty() ? nullptr : LiveRuntimes().back(); }

// --- objects ---------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    auto* go = new GameObject();
    // Spare lists are empty but keep their capacity, so the components added below need not
    // allocate a new array.
    if (!spareComponentLists_.empty()) {
        go->components_ = std::move(spareComponentLists_.back());
        spareComponentLists_.pop_back();
    }
    go->runtime_ = this;
    go->name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    t->type_ = &ComponentRegistry::Global().Of<Transform>();
    t->sequence_ = nextSequence_++;
    go->transform_ = t.get();
    // The Transform goes in first and so sits at index 0. Instantiate skips that index when it
    // copies components, and destruction walks backwards so that the Transform goes last.
    go->components_.push_back(std::move(t));
    objects_.push_back(go);
    // Parenting comes before the activity flag is worked out, and both come before any hook, so a
    // creation hook already sees the object in its place.
    if (parent) go->transform_->SetParent(parent, false);
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    // Inside a batch the object stays not live and no hook runs. CloseBatch does both once the
    // whole group is built.
    if (batchDepth_ > 0) {
        batch_.push_back(go);
    } else {
        go->live_ = true;
        if (go->activeInHierarchy_) OnActivated(go);
    }
    return go;
}

void Runtime::BeginBatch() { ++batchDepth_; }

std::vector<GameObject*> Runtime::EndBatch() {
    std::vector<GameObject*> built;
    CloseBatch(&built);
    return built;
}

void Runtime::CloseBatch(std::vector<GameObject*>* built) {
    if (batchDepth_ == 0) return;
    // Batches nest and just the outermost close goes on: closing at depth 2 leaves depth 1, and
    // the objects stay in batch_ for the outer one.
    if (--batchDepth_ > 0) return;
    // The batch's objects move to a segment of the shared list (hooks may open batches of their
    // own); the batch list keeps its room for the next one.
    ScratchStack<GameObject*>::Segment closed(objectScratch_);
    for (GameObject* go : batch_) closed.push_back(go);
    // Emptied before any hook runs, so a batch opened by a hook starts from an empty list and does
    // not activate these objects a second time.
    batch_.clear();
    // All objects turn live before the first hook runs. A hook that destroys a later object of the
    // batch then goes through the normal deactivation, which DestroyNow skips for objects that are
    // not live.
    for (size_t i = 0; i < closed.size(); ++i)
        if (!closed[i]->dead_ && !closed[i]->prototype_) closed[i]->live_ = true;
    if (built)
        for (size_t i = 0; i < closed.size(); ++i) built->push_back(closed[i]);
    // The flags are checked again for each object because an earlier object's hook may have
    // destroyed or deactivated it. One that a hook has already activated is not notified twice,
    // since Awaken and EnableComponent keep their own flags.
    for (size_t i = 0; i < closed.size(); ++i) {
        GameObject* go = closed[i];
        if (!go->dead_ && go->live_ && go->activeInHierarchy_) OnActivated(go);
    }
}

void Runtime::MarkPrototype(GameObject* root) {
    std::vector<GameObject*> tree;
    auto walk = [&](auto& self, GameObject* go) -> void {
        tree.push_back(go);
        for (Transform* c : go->transform_->children()) self(self, c->gameObject());
    };
    walk(walk, root);
    for (GameObject* go : tree) {
        // A prototype leaves objects_ and is not live, so Find and DispatchHook pass over it and
        // CloseBatch does not activate it. It serves as an original for copies.
        go->prototype_ = true;
        go->live_ = false;
        std::erase(objects_, go);
    }
    // The whole tree is marked, but prototypes_ lists just the root; ReserveHeadroom and the
    // destructor reach the rest through the children.
    root->survivesLoads_ = true;
    prototypes_.push_back(root);
}

void Runtime::ReserveHeadroom() {
    constexpr size_t kRoom = 64;
    // Reserves relative to the present size: a list of 300 gets room for at least 364, so 64 more
    // can be added without growing.
    auto room = [](auto& list) { list.reserve(list.size() + kRoom); };
    room(objects_);
    for (auto& list : hookLists_) room(list);
    room(newComponents_);
    room(startQueue_);
    room(pendingDestroy_);
    room(pendingComponentDestroy_);
    room(graveyard_);
    room(componentGraveyard_);
    room(batch_);
    room(routines_);
    Object::ReserveSlots(4 * kRoom);
    // Collects block sizes and counts first; the memory is asked for in one go by Reserve below.
    // The loop that follows covers 16 sizes, 64 to 1024 in steps of 64, with 16 blocks each, 256
    // in all.
    RecycledNeeds needs;
    // Routine frames (whose sizes only the compiler knows) and components added in play: a few
    // of every size up to 1 KiB.
    for (size_t n = 64; n <= 1024; n += 64) needs.Add(n, 16);
    // Room for a few copies of each prototype at once (bursts overlap): their objects,
    // components, component lists and what their hooks take. After the load, whose own objects
    // would have used it.
    size_t objects = 0;
    // Walks one prototype tree, adding the needs of kCopiesReady copies and counting its objects,
    // a count used below to decide how many spare component lists to keep.
    auto reserve = [&](auto& self, GameObject* go) -> void {
        ++objects;
        needs.Add(sizeof(GameObject), kCopiesReady);
        for (auto& c : go->components_) {
            needs.Add(c->type().instanceSize(), kCopiesReady);
            c->ReserveForPlay(needs, kCopiesReady);
        }
        for (Transform* t : go->transform_->children()) self(self, t->gameObject());
    };
    for (GameObject* root : prototypes_)
        if (!root->dead_) reserve(reserve, root);
    // The level's own objects: room for a component added in play (the shot's orbit at the
    // goal) and for what components that start in play take.
    for (GameObject* go : objects_) {
        if (go->dead_) continue;
        // An object with 3 components gets a capacity of at least 5, so two more can be added in
        // play without moving the array.
        if (go->components_.capacity() < go->components_.size() + 2) go->components_.reserve(go->components_.size() + 2);
        // Components already notified of their enabling are passed over; the others still have
        // their start ahead of them.
        for (auto& c : go->components_)
            if (!c->enableNotified_) c->ReserveForPlay(needs, 1);
    }
    needs.Reserve();
    spareComponentLists_.reserve(kSpareComponentLists);
    size_t lists = 0;
    // Counts the spare lists that are already roomy enough, so calling this again tops the stock
    // up instead of adding a full set.
    for (auto& l : spareComponentLists_) lists += l.capacity() >= kSpareListRoom;
    // At least 64 lists and at most kSpareComponentLists. With 5 prototype objects and, say, 4
    // copies ready, 20 would do, but 64 are wanted if the cap allows.
    const size_t wanted = std::min(kSpareComponentLists, std::max<size_t>(kRoom, objects * kCopiesReady));
    for (; lists < wanted && spareComponentLists_.size() < kSpareComponentLists; ++lists)
        spareComponentLists_.emplace_back().reserve(kSpareListRoom);
}


GameObject* Runtime::Instantiate(GameObject* original) {
    Transform* t = original->transform();
    return Instantiate(original, t->position(), t->rotation(), nullptr);
}

// Counts the copy against the run-time budgets; false (told once per level) when it would pass one.
bool Runtime::MakingFits(GameObject* original) {
    // Counts the whole tree, inactive objects included, since every one of them is copied.
    size_t n = 0;
    auto count = [&](auto& self, const Transform* t) -> void {
        ++n;
        for (const Transform* c : t->children()) self(self, c);
    };
    count(count, original->transform());
    // Reaching a limit exactly still fits: with a limit of 100 and 97 made, a copy of 3 objects
    // passes and one of 4 does not. A refused copy is not counted, so a smaller one may still fit
    // afterwards.
    const bool frameFull = madeThisFrame_ + n > limits::kMaxObjectsMadePerFrame;
    const bool levelFull = madeThisLevel_ + n > limits::kMaxObjectsMadePerLevel;
    if (frameFull || levelFull) {
        // When both budgets would be passed, the level's is the one reported. Each has its own
        // flag, so one message does not silence the other.
        bool& told = levelFull ? toldLevelBudget_ : toldFrameBudget_;
        if (!told)
            Log::Error("'" + original->name() + "' (" + std::to_string(n) + " objects) is not copied: more than " +
                       (levelFull ? std::to_string(limits::kMaxObjectsMadePerLevel) + " objects made since the level loaded"
                                  : std::to_string(limits::kMaxObjectsMadePerFrame) + " objects made in one frame") +
                       "; copies past the budget are not made (told once a level)");
        told = true;
        return false;
    }
    madeThisFrame_ += n;
    madeThisLevel_ += n;
    return true;
}

GameObject* Runtime::Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original) throw RuntimeError("Instantiate: the original is none");
    // Callers must expect null here: a copy past the budget is refused as a whole, before anything
    // is made.
    if (!MakingFits(original)) return nullptr;
    // The runtime's lists when free; a copy made while one is being made (none is today: hooks
    // wait for the batch) gets its own.
    std::unique_ptr<TreeRemap> ownRemap;
    std::vector<std::pair<Component*, Component*>> ownPairs;
    const bool nested = copying_;
    if (nested) ownRemap = std::make_unique<TreeRemap>();
    TreeRemap& remap = nested ? *ownRemap : *copyRemap_;
    auto& pairs = nested ? ownPairs : copyPairs_;
    remap.map.clear();
    pairs.clear();
    copying_ = true;
    // The batch holds all hooks back until settings, pose and activity flags are in place, so no
    // component wakes up half copied.
    BeginBatch();
    auto clone = [&](auto& self, GameObject* src, Transform* newParent) -> GameObject* {
        GameObject* dst = CreateObject(src->name_, newParent);
        dst->components_.reserve(src->components_.size());
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        dst->activeSelf_ = src->activeSelf_;
        Transform* st = src->transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        remap.map.emplace_back(src, dst);
        remap.map.emplace_back(st, dt);
        // Starts at 1 because CreateObject has already made the Transform at index 0, whose values
        // were copied by hand above.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            Component* sc = src->components_[i].get();
            Component* dc = dst->AddComponent(sc->type());
            // Written to the field directly, as no enable or disable hook may run yet; CloseBatch
            // reads it when it activates the object.
            dc->enabled_ = sc->enabled_;
            remap.map.emplace_back(sc, dc);
            pairs.emplace_back(sc, dc);
        }
        for (Transform* c : st->children()) self(self, c->gameObject(), dt);
        return dst;
    };
    GameObject* root = clone(clone, original, parent);
    // Settings are copied in a second pass, once every object and component has its copy and the
    // map is sorted. A reference from the first child to the last one could not be mapped earlier.
    remap.Sort();
    for (auto& [sc, dc] : pairs)
        for (auto& s : sc->type().settings()) s.copy(*sc, *dc, remap);
    // Replaces the root's copied pose with the caller's; the descendants keep their local values
    // and follow the root.
    root->transform_->setPosition(position);
    root->transform_->setRotation(rotation);
    // Activity flags were copied raw; recompute them for the new tree before hooks run.
    auto refresh = [&](auto& self, GameObject* go, bool pa) -> void {
        go->activeInHierarchy_ = go->activeSelf_ && pa;
        for (Transform* c : go->transform_->children()) self(self, c->gameObject(), go->activeInHierarchy_);
    };
    refresh(refresh, root, !parent || parent->gameObject()->activeInHierarchy());
    // Reset before the batch closes, because hooks run there and may copy objects themselves; the
    // shared map and pairs are free for them by then. A nested copy leaves the flag set for the
    // outer one.
    copying_ = nested;
    CloseBatch(nullptr);
    return root;
}

void Runtime::Destroy(GameObject* go) {
    if (!go || go->dead_ || go->destroyPending_) return;
    // Marks the whole tree but queues just its root, so a later request for a child in the same
    // frame is ignored instead of being handled twice.
    auto mark = [&](auto& self, GameObject* g) -> void {
        g->destroyPending_ = true;
        for (Transform* c : g->transform_->children()) self(self, c->gameObject());
    };
    mark(mark, go);
    pendingDestroy_.push_back(go);
}

void Runtime::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // The object relies on its Transform for its place in the tree and for walking its children,
    // so the two go together.
    if (dynamic_cast<Transform*>(c)) {
        ReportError("a Transform cannot be destroyed on its own; destroy its object", c);
        return;
    }
    if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), c) ==
        pendingComponentDestroy_.end())
        pendingComponentDestroy_.push_back(c);
}

void Runtime::DestroyImmediate(GameObject* go) {
    // Hooks run inside this call, but the memory stays in the graveyard until the next Compact, so
    // lists that still hold the pointer can read its dead flag.
    if (go && !go->dead_) DestroyNow(go);
}

void Runtime::KeepAcrossLoads(GameObject* go) {
    if (!go) return;
    // The flag goes on the root, whichever object of the tree was passed in.
    go->transform_->root()->gameObject()->survivesLoads_ = true;
}

GameObject* Runtime::Find(const std::string& name) const {
    // Returns the first match in creation order. Inactive objects and prototypes are not found,
    // and the cost grows with the number of objects.
    for (GameObject* go : objects_)
        if (!go->dead_ && go->activeInHierarchy_ && go->name_ == name) return go;
    return nullptr;
}

void Runtime::NotifyLayerChanged(GameObject* go) {
    for (auto& [t, s] : systems_) s->OnLayerChanged(go);
}

// --- hooks -----------------------------------------------------------------------------

bool Runtime::ShouldCall(const Component* c) const {
    // Outside edit mode every type gets its hooks; in edit mode just the types that ask for it.
    // hooksOff_ overrides both and is set when the destructor's rounds run out.
    return !hooksOff_ && (!editMode || c->type_->runsInEditMode());
}

void Runtime::ReportError(const std::string& message, const Component* c) {
    Log::Error(message, DescribeComponent(c));
}

void Runtime::OnActivated(GameObject* go) {
    // Goes by index and reads the size each time because a hook may add components to this object.
    // Each component is created and enabled before the next one is created.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        Awaken(c);
        if (!go->activeInHierarchy_) return;  // a creation hook deactivated its own object
        EnableComponent(c);
    }
}

void Runtime::OnDeactivated(GameObject* go) {
    // Routines are stopped after the disable hook, so those still running at that point are ended
    // with the rest.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        DisableComponent(c);
        StopRoutines(c);
    }
}

void Runtime::Awaken(Component* c) {
    if (c->created_) return;
    // Set before the hook, so activating the object again from inside it does not create the
    // component twice. It is also set when the hook is skipped, so the hook is not made up for
    // later.
    c->created_ = true;
    if (c->type_->overrides(Hook::Create) && ShouldCall(c)) Guard(c, "creation", [c] { c->OnCreate(); });
}

void Runtime::EnableComponent(Component* c) {
    // Enable needs the component's own flag and an active object, and runs once until a disable
    // clears enableNotified_. This lets callers ask freely whenever activity may have changed.
    if (c->enableNotified_ || !c->enabled_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    if (!c->created_) Awaken(c);
    c->enableNotified_ = true;
    if (c->type_->overrides(Hook::Enable) && ShouldCall(c)) Guard(c, "enable", [c] { c->OnEnable(); });
    QueueStart(c);
}

void Runtime::DisableComponent(Component* c) {
    // A component that was not told of its enabling is not told of its disabling, so the two hooks
    // stay paired.
    if (!c->enableNotified_) return;
    c->enableNotified_ = false;
    if (c->type_->overrides(Hook::Disable) && ShouldCall(c)) Guard(c, "disable", [c] { c->OnDisable(); });
}

void Runtime::QueueStart(Component* c) {
    // The first-frame hook runs once in a component's life, and the queued flag keeps a component
    // that is switched off and on again from entering the queue twice.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void Runtime::RunStarts() {
    // First frames follow the execution order too; components queued by a first-frame hook
    // start in this same pass, sorted among themselves.
    size_t sorted = 0;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        // Sorts each newly queued stretch when the loop reaches it. With 3 queued at first, the
        // sort covers 0 to 2; if their hooks queue 2 more, reaching index 3 sorts 3 and 4 and
        // leaves the finished ones alone.
        if (i == sorted) {
            // Before is a strict order (instance ids are unique): an unstable sort gives the
            // same order, without the buffer a stable one takes.
            std::sort(startQueue_.begin() + static_cast<std::ptrdiff_t>(i), startQueue_.end(), Before);
            sorted = startQueue_.size();
        }
        Component* c = startQueue_[i];
        // Cleared before the check below, since QueueStart would otherwise refuse the component
        // when it is enabled again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
        c->started_ = true;
        if (c->type_->overrides(Hook::FirstFrame) && ShouldCall(c))
            Guard(c, "first frame", [c] { c->OnFirstFrame(); });
    }
    startQueue_.clear();
}

void Runtime::MergeNewComponents() {
    if (newComponents_.empty()) return;
    // No hook runs here, so no component is added while the list is read.
    for (Hook h : kListedHooks) {
        auto& list = hookLists_[static_cast<int>(h)];
        bool any = false;
        for (Component* c : newComponents_)
            if (!c->destroyed_ && c->type_->overrides(h)) {
                list.push_back(c);
                any = true;
            }
        if (any) std::sort(list.begin(), list.end(), Before);  // a strict order: see RunStarts
    }
    newComponents_.clear();
}

void Runtime::RunHookList(Hook hook) {
    // Takes in everything added since the last run, so the list is complete and sorted before the
    // loop begins.
    MergeNewComponents();
    auto& list = hookLists_[static_cast<int>(hook)];
    const char* moment = hook == Hook::Update ? "update" : hook == Hook::LateUpdate ? "late update" : "physics step";
    // Components added during the loop wait in newComponents_; the list itself does not change.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component whose first-frame hook is still due is passed over, so its update does not
        // come before it. Activity is tested at each call, as an earlier hook in the same pass may
        // have changed it.
        if (!c->started_ || !c->isActiveAndEnabled() || !ShouldCall(c)) continue;
        switch (hook) {
            case Hook::Update: Guard(c, moment, [c] { c->OnUpdate(); }); break;
            case Hook::LateUpdate: Guard(c, moment, [c] { c->OnLateUpdate(); }); break;
            case Hook::PhysicsStep: Guard(c, moment, [c] { c->OnPhysicsStep(); }); break;
            default: break;
        }
    }
}

void Runtime::DispatchHook(Hook hook, const std::function<void(Component&)>& call) {
    // The targets are gathered first because the calls may create or destroy objects and change
    // objects_. They run in object creation order, not in execution order, and each is checked
    // again just before its call.
    std::vector<Component*> targets;
    for (GameObject* go : objects_) {
        if (go->dead_ || !go->live_ || !go->activeInHierarchy_) continue;
        for (auto& c : go->components_)
            if (c->type_->overrides(hook) && c->isActiveAndEnabled() && ShouldCall(c.get()))
                targets.push_back(c.get());
    }
    for (Component* c : targets)
        if (!c->destroyed_) Guard(c, "notification", [&] { call(*c); });
}

// --- routines --------------------------------------------------------------------------

void Runtime::StartRoutine(Component* owner, Routine r) {
    if (!r.valid()) return;
    // Returning here lets r go out of scope, which frees the unstarted frame without running any
    // of it.
    if (!owner->gameObject_->activeInHierarchy_ || owner->destroyed_) {
        ReportError("a routine cannot start on an inactive object", owner);
        return;
    }
    RoutineEntry e;
    // From here the entry owns the frame and DestroyChain has to free it. The owner is kept as a
    // handle and looked up when an error is reported.
    e.root = r.Release();
    e.owner = owner->handle();
    routines_.push_back(e);
    StepRoutine(routines_.back());
}

void Runtime::StepRoutine(RoutineEntry& entry) {
    // The entry may move while the routine runs (it may start others); keep its index.
    size_t index = static_cast<size_t>(&entry - routines_.data());
    // Copied out of the entry, because the reference may dangle once the routine has started
    // others and the list has grown.
    Routine::Handle root = entry.root;
    Routine::Handle inner = Innermost(root);
    inner.promise().wait = WaitKind::None;
    // While this is set, StopRoutines just marks the entry dead: the frame is executing and cannot
    // be destroyed under itself.
    entry.running = true;
    // Lets ResumeRoutines see that the routine already stepped in this frame, so a wait for the
    // next frame begun now does not end in the same frame.
    entry.lastStepFrame = Time::frameCount;
    entry.lastStepAtEndOfFrame = false;
    Routine::Resume(inner);
    RoutineEntry& e = routines_[index];
    e.running = false;
    // The routine was stopped during its own step, for instance by deactivating its object.
    // Freeing the chain was left to this point, where it is no longer executing.
    if (e.dead) {
        DestroyChain(root);
        return;
    }
    // Just the root's exception needs a look: a child's is rethrown into its parent when the await
    // ends, and reaches the root if nobody catches it on the way.
    if (root.done()) {
        if (auto ex = root.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& x) {
                ReportError(std::string("routine: ") + x.what(), static_cast<Component*>(Object::Lookup(e.owner)));
            } catch (...) {
                ReportError("routine: unknown exception", static_cast<Component*>(Object::Lookup(e.owner)));
            }
        }
        e.dead = true;
        DestroyChain(root);
    }
}

void Runtime::ResumeRoutines(bool endOfFrame) {
    // Routines started during this pass have already run their first step in StartRoutine, so the
    // loop stops at the old size.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || e.running) continue;
        auto& p = Innermost(e.root).promise();
        bool due = false;
        if (endOfFrame) {
            // A routine that began this wait during the updates is due at the end of the same
            // frame. One that already stepped at this frame's end waits for the next.
            due = p.wait == WaitKind::EndOfFrame && !(e.lastStepFrame == Time::frameCount && e.lastStepAtEndOfFrame);
        } else if (e.lastStepFrame < Time::frameCount) {
            // A wait of 0.5 begun at time 2.0 has resumeAt 2.5: a frame at 2.48 leaves it waiting
            // and one at 2.51 resumes it. A scaled clock that stands still holds such waits back.
            due = p.wait == WaitKind::NextFrame || (p.wait == WaitKind::Seconds && Time::time >= p.resumeAt);
        }
        if (!due) continue;
        StepRoutine(e);
        // StepRoutine clears the flag, so it is set afterwards, through the index because the list
        // may have moved.
        if (endOfFrame && !routines_[i].dead) {
            routines_[i].lastStepAtEndOfFrame = true;
        }
    }
}

void Runtime::StopRoutines(Component* owner) {
    Handle h = owner->handle();
    for (auto& e : routines_) {
        if (e.dead || e.owner != h) continue;
        e.dead = true;
        // A running routine is marked only; StepRoutine sees the mark when the step returns and
        // frees the chain.
        if (!e.running) DestroyChain(e.root);
    }
}

int Runtime::liveRoutineCount() const {
    int n = 0;
    for (auto& e : routines_) n += !e.dead;
    return n;
}

// --- destruction -----------------------------------------------------------------------

void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Disable comes first, then the routines end, then the destroy hook runs. destroyed_ is set
    // last, so the component still counts as existing during its own hooks.
    DisableComponent(c);
    StopRoutines(c);
    // A component that was never created, such as one on an object that was never active, gets no
    // destroy hook.
    if (c->created_ && c->type_->overrides(Hook::Destroy) && ShouldCall(c)) Guard(c, "destroy", [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    needsCompact_ = true;
}

void Runtime::DestroyNow(GameObject* go) {
    if (go->dead_) return;
    // Taken from the shared scratch stack because hooks below may call DestroyNow for other
    // objects, which then use a segment of their own.
    ScratchStack<GameObject*>::Segment tree(objectScratch_);
    auto walk = [&](auto& self, GameObject* g) -> void {
        tree.push_back(g);
        for (Transform* c : g->transform_->children()) self(self, c->gameObject());
    };
    walk(walk, go);
    ++GameObject::stateCounter_;
    // Disable the whole tree first, then destroy: every component sees disable before destroy.
    for (size_t t = 0; t < tree.size(); ++t) {
        GameObject* g = tree[t];
        if (g->live_) {
            // Cleared before the hooks, so a disable hook cannot start a routine or enable a
            // component on an object that is going away.
            g->activeInHierarchy_ = false;
            OnDeactivated(g);
        }
    }
    for (size_t t = 0; t < tree.size(); ++t) {
        GameObject* g = tree[t];
        // Last to first, so components go in reverse order of adding and the Transform at index 0
        // goes last.
        for (size_t i = g->components_.size(); i-- > 0;) {
            Component* c = g->components_[i].get();
            if (!c->destroyed_) DestroyComponentNow(c);
        }
        g->dead_ = true;
    }
    // Just the tree's root is taken out of a surviving parent's children; links inside the tree
    // are cleared below.
    if (Transform* p = go->transform_->parent()) std::erase(p->children_, go->transform_);
    go->transform_->parent_ = nullptr;
    for (size_t t = 0; t < tree.size(); ++t) {
        GameObject* g = tree[t];
        g->transform_->children_.clear();
        graveyard_.emplace_back(g);
    }
    // In a batch of destructions the list is swept once at the end, not once per object.
    if (!sweepLater_) std::erase_if(objects_, [](GameObject* g) { return g->dead_; });
    needsCompact_ = true;
}

void Runtime::FinishDestruction() {
    // Components go before whole objects. The index loop also picks up requests that destroy hooks
    // add while it runs, and they are handled in this same pass.
    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
        Component* c = pendingComponentDestroy_[i];
        if (c->destroyed_) continue;
        DestroyComponentNow(c);
        auto& comps = c->gameObject_->components_;
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if (it->get() == c) {
                // Moved aside instead of freed, because the hook lists, the start queue and others
                // may hold its raw pointer until Compact removes it.
                componentGraveyard_.push_back(std::move(*it));
                comps.erase(it);
                break;
            }
    }
    pendingComponentDestroy_.clear();
    sweepLater_ = true;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (!pendingDestroy_[i]->dead_) DestroyNow(pendingDestroy_[i]);
    sweepLater_ = false;
    std::erase_if(objects_, [](GameObject* g) { return g->dead_; });
    pendingDestroy_.clear();
}

void Runtime::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // These lists must be cleaned before the graveyards are cleared below: the tests read flags
    // inside the dead objects.
    for (auto& list : hookLists_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
    std::erase_if(newComponents_, [](Component* c) { return c->destroyed_; });
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](GameObject* g) { return g->dead_; });
    std::erase_if(prototypes_, [](GameObject* g) { return g->dead_; });
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead && !e.running; });
    // The dead objects' component lists are kept (emptied the way an object empties its own:
    // components last to first, the transform last) for the objects made next.
    for (auto& g : graveyard_) {
        auto& comps = g->components_;
        while (comps.size() > 1) comps.pop_back();
        comps.clear();
        // The cap keeps the stock of spare lists from growing with the number of objects ever
        // destroyed.
        if (spareComponentLists_.size() < kSpareComponentLists && comps.capacity() > 0)
            spareComponentLists_.push_back(std::move(comps));
    }
    graveyard_.clear();
    componentGraveyard_.clear();
}

// --- frame loop ------------------------------------------------------------------------

void Runtime::AddSystem(std::shared_ptr<RuntimeSystem> system, std::type_index type) {
    systems_.emplace_back(type, std::move(system));
}

void Runtime::Frame(float dt) {
    inFrame_ = true;
    madeThisFrame_ = 0;
    Time::frameCount += 1;
    Time::unscaledDeltaTime = dt;
    // Game time follows timeScale: a dt of 0.02 at scale 0.5 advances it by 0.01, while the
    // unscaled clock moves by the full 0.02.
    Time::deltaTime = dt * Time::timeScale;
    // Summed in double and handed out as float, so small steps are not lost to rounding as the
    // total grows.
    time_ += static_cast<double>(Time::deltaTime);
    unscaledTime_ += static_cast<double>(dt);
    Time::time = static_cast<float>(time_);
    Time::unscaledTime = static_cast<float>(unscaledTime_);

    for (auto& [t, s] : systems_) s->BeginFrame();
    for (auto& [t, s] : systems_) s->ProcessEvents();
    RunStarts();

    if (!editMode) {
        // Carries the unused time over to later frames: with a step of 0.02, a frame of 0.05 runs
        // two steps and leaves 0.01.
        fixedAccumulator_ += static_cast<double>(Time::deltaTime);
        const double step = Time::fixedDeltaTime;
        int steps = 0;
        const float frameDelta = Time::deltaTime;
        // The small tolerance lets a step run when rounding leaves the sum a hair short. A step of
        // zero or less would never use up the time, so it ends the loop.
        while (fixedAccumulator_ + 1e-9 >= step && step > 0) {
            fixedAccumulator_ -= step;
            // Eight steps may run in a frame; when a ninth is due, the remaining time is thrown
            // away. At a step of 0.02 a stall of 0.5 runs 0.16 of physics and drops the rest.
            if (++steps > 8) {  // far behind (a long stall): drop the backlog
                fixedAccumulator_ = 0;
                break;
            }
            Time::inPhysicsStep = true;
            // Hooks that read deltaTime during a physics step see the step's length; the frame's
            // own value is put back after each step.
            Time::deltaTime = Time::fixedDeltaTime;
            RunHookList(Hook::PhysicsStep);
            for (auto& [t, s] : systems_) s->FixedStep(Time::fixedDeltaTime);
            Time::fixedTime += Time::fixedDeltaTime;
            Time::inPhysicsStep = false;
            Time::deltaTime = frameDelta;
        }
        // Components enabled by a physics hook get their first-frame hook here, in time for this
        // frame's update.
        RunStarts();
    }

    RunHookList(Hook::Update);
    ResumeRoutines(false);
    RunHookList(Hook::LateUpdate);
    for (auto& [t, s] : systems_) s->Render();
    ResumeRoutines(true);
    // Comes after the render and the end-of-frame routines, so an object passed to Destroy during
    // the frame stays whole until all of them have run.
    FinishDestruction();
    Compact();
    scenes_->PerformPendingLoad();
    // A load may destroy objects in its turn; when nothing has died since the last call, this
    // returns at once.
    Compact();
    for (auto& [t, s] : systems_) s->EndFrame();
    inFrame_ = false;
}

void Runtime::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void Runtime::Quit() {
    // Told before anything is torn down, so the components can still reach each other's objects.
    DispatchHook(Hook::ApplicationQuit, [](Component& c) { c.OnApplicationQuit(); });
    sweepLater_ = true;
    // Covers the listed objects only; prototypes stay until the runtime itself is destroyed.
    for (GameObject* go : std::vector<GameObject*>(objects_))
        if (!go->dead_ && !go->transform()->parent()) DestroyNow(go);
    sweepLater_ = false;
    needsCompact_ = true;
    Compact();
}

}  // namespace glint
