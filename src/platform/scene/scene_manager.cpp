/*
 * Holds at most one requested load and carries it out when the frame loop, or a load outside a
 * frame, asks for it. The new scene is built inside an open batch while the old one still exists,
 * so a failed build can be discarded without loss. Only after a successful build are the old
 * objects destroyed and the batch closed, which starts the new ones.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"

namespace glint {

SceneManager::~SceneManager() {
    // Callers may keep the handle longer than the manager lives; one polling isDone would
    // otherwise wait forever.
    if (pending_) {
        pending_->isDone = true;
        pending_->failed = true;
    }
}

int SceneManager::sceneCount() const { return static_cast<int>(runtime_.project().scenes.size()); }

std::string SceneManager::SceneName(int index) const {
    auto& s = runtime_.project().scenes;
    return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<size_t>(index)].name : std::string();
}

std::shared_ptr<LoadOperation> SceneManager::LoadAsync(int index) {
    auto op = std::make_shared<LoadOperation>();
    op->sceneIndex = index;
    if (index < 0 || index >= sceneCount()) {
        Log::Error("Scene index " + std::to_string(index) + " is outside the scene list (" +
                   std::to_string(sceneCount()) + " scenes)");
        op->isDone = true;
        op->failed = true;
        return op;
    }
    beforeLoad.Raise();
    if (pending_) {
        // The later request replaces the earlier one; the earlier handle ends as failed. The
        // fade-out already under way goes on.
        pending_->isDone = true;
        pending_->failed = true;
    } else {
        // Set only when nothing was waiting, so repeated requests cannot prolong the fade.
        pendingSince_ = Time::unscaledTime;
    }
    pending_ = op;
    return op;
}

void SceneManager::Load(int index) {
    LoadAsync(index);
    if (!runtime_.inFrame()) PerformPendingLoad(true);
}

float SceneManager::fadeOut() const {
    if (!pending_ || fadeOutSeconds <= 0 || activeIndex_ < 0) return 0;
    // With a 0.5 s fade requested at 10.0, time 10.2 gives 0.4.
    return std::clamp((Time::unscaledTime - pendingSince_) / fadeOutSeconds, 0.0f, 1.0f);
}

void SceneManager::PerformPendingLoad(bool now) {
    if (!pending_) return;
    // fadeOut() is also 0 when no fade applies, so without the last two tests such a load would
    // wait forever.
    if (!now && fadeOut() < 1 && fadeOutSeconds > 0 && activeIndex_ >= 0) return;  // still fading out
    // Emptied before any hook runs, so a load requested during the swap stays pending for a later
    // call.
    auto op = std::move(pending_);
    pending_ = nullptr;

    // Collected before building, so the new scene's objects cannot be among them.
    std::vector<GameObject*> outgoing;
    for (GameObject* go : runtime_.objects_)
        if (!go->dead_ && !go->transform()->root()->gameObject()->survivesLoads()) outgoing.push_back(go);

    runtime_.BeginBatch();
    std::string error;
    bool ok = false;
    if (!runtime_.sceneBuilder) {
        error = "no scene loader is installed";
    } else {
        try {
            ok = runtime_.sceneBuilder(op->sceneIndex, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!ok) {
        // Nothing of the new scene was started; the previous scene stays.
        for (GameObject* go : std::vector<GameObject*>(runtime_.batch_))
            if (!go->dead_ && !go->transform()->parent()) runtime_.DestroyNow(go);
        // Needed on failure too: with the batch left open, later objects would get no hooks.
        runtime_.EndBatch();
        Log::Error("Scene " + std::to_string(op->sceneIndex) + " ('" + SceneName(op->sceneIndex) +
                   "') failed to load: " + error);
        op->isDone = true;
        op->failed = true;
        return;
    }
    for (GameObject* go : outgoing)
        if (!go->dead_ && !go->transform()->parent()) runtime_.DestroyNow(go);
    // Set before the batch closes, so creation hooks already see the new scene as active.
    activeIndex_ = op->sceneIndex;
    activeName_ = SceneName(op->sceneIndex);
    // The new scene's physics steps fall on the same frames however it was reached: the part
    // of a step the previous scene had accumulated does not carry over.
    runtime_.fixedAccumulator_ = 0;
    runtime_.EndBatch();
    runtime_.Compact();
    // Copies made by creation hooks are therefore not charged to the level's budget.
    runtime_.madeThisLevel_ = 0;
    runtime_.toldFrameBudget_ = runtime_.toldLevelBudget_ = false;
    ++loadCount_;
    runtime_.DispatchHook(Hook::SceneLoaded, [](Component& c) { c.OnSceneLoaded(); });
    sceneLoaded.Raise();
    runtime_.ReserveHeadroom();
    // Comes last: scene-loaded hooks and listeners still read the handle as unfinished.
    op->isDone = true;
}

}  // namespace glint
