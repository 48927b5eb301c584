/*
 * Keeps its object across scene loads and changes scenes behind a fade. The first frame finds the
 * fade image and the button group among its descendants, then a routine waits one second and goes
 * to scene 1; ChangeScenes handles later requests. Both paths run ChangeScenesAsync, and
 * _inProgress stays set from the initial wait to the end of the fade-in, so requests made in
 * between are dropped.
 */
#include "lighting/demo_scene_controller.h"

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace glint {

namespace {
// The named object anywhere below `root`, so the layout of the UI tree may change freely.
GameObject* FindBelow(Transform* root, const std::string& name) {
    // Depth first: a child's whole subtree is searched before its next sibling, and the first
    // match wins when names repeat. The root's own name is not compared.
    for (Transform* c : root->children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (GameObject* g = FindBelow(c, name)) return g;
    }
    return nullptr;
}

template <class T>
T* FindWidget(const Component& owner, const std::string& child, const char* kind) {
    GameObject* go = FindBelow(owner.transform(), child);
    T* t = go ? go->GetComponent<T>() : nullptr;
    if (!t) Log::Error("no child \"" + child + "\" with " + kind, DescribeComponent(&owner));
    return t;
}
}  // namespace

void DemoSceneController::OnFirstFrame() {
    _fadeImage = FindWidget<Image>(*this, "FadePlane", "an Image");
    _btnGroup = FindWidget<CanvasGroup>(*this, "SceneControlButtons", "a CanvasGroup");
    // ChangeScenesAsync goes on after the load to fade back in, so its object must outlive the
    // scene it started in.
    runtime().KeepAcrossLoads(gameObject());
    StartRoutine(InitAsync());
}

Routine DemoSceneController::InitAsync() {
    // Set before the wait, so a request during that second cannot start a competing change.
    _inProgress = true;
    co_await WaitForSeconds(1);
    StartRoutine(ChangeScenesAsync(1));
}

void DemoSceneController::ChangeScenes(int sceneIndex) {
    if (_inProgress) return;
    StartRoutine(ChangeScenesAsync(sceneIndex));
}

void DemoSceneController::SetFadeAlpha(float a) {
    // Without an image the scene change still runs, just with no visible fade.
    if (Image* img = _fadeImage.get()) img->color.a = a;
}

Routine DemoSceneController::ChangeScenesAsync(int sceneIndex) {
    _inProgress = true;
    if (Image* img = _fadeImage.get()) img->setEnabled(true);
    for (float t = 0; t < 1;) {
        SetFadeAlpha(t);
        co_await NextFrame();
        // Three units a second makes each fade last about a third of a second: at 60 frames a
        // second a step adds 0.05, so it takes some 20 frames.
        t += Time::deltaTime * 3;
    }
    // Inside a frame the swap happens at the end of this frame, before the fade-in starts.
    runtime().scenes().Load(sceneIndex);
    if (CanvasGroup* g = _btnGroup.get()) g->alpha = 0.75f;
    for (float t = 0; t < 1;) {
        SetFadeAlpha(1 - t);
        co_await NextFrame();
        t += Time::deltaTime * 3;
    }
    // The last step of the loop still leaves an alpha above 0, so the image is switched off to
    // clear the remainder.
    if (Image* img = _fadeImage.get()) img->setEnabled(false);
    _inProgress = false;
}

}  // namespace glint
