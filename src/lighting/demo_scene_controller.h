#pragma once
// Switches between the lighting demo scenes behind a fading overlay, and enters the first demo
// scene (index 1) one second after start. Its object survives scene loads, so the overlay
// ("FadePlane") and the scene buttons ("SceneControlButtons") stay on screen.
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace glint {

class CanvasGroup;
class Image;

class DemoSceneController : public Component {
public:
    GLINT_COMPONENT(DemoSceneController);
    GLINT_OPERATIONS(ChangeScenes)

    // Bound to the scene buttons; ignored while a change (or the initial wait) runs.
    void ChangeScenes(int sceneIndex);

    Routine InitAsync();
    Routine ChangeScenesAsync(int sceneIndex);

    bool inProgress() const { return _inProgress; }

    void OnFirstFrame() override;

private:
    void SetFadeAlpha(float a);

    Ref<Image> _fadeImage;
    Ref<CanvasGroup> _btnGroup;
    bool _inProgress = false;
};

}  // namespace glint
