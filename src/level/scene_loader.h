#pragma once
// The one way the game changes scenes: one asynchronous load at a time, announced to the
// unload listeners just before it starts. The state is process-wide so it survives every load;
// an instance in a scene only tidies the finished load away each frame.
#include <memory>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/event.h"
#include "platform/scene/scene_manager.h"

namespace glint {

using SceneUnloadEvent = Event<>;

class SceneLoader : public Component {
public:
    GLINT_COMPONENT(SceneLoader);

    // Weak subscribers: a destroyed component leaves the list by itself. The list is the scene
    // manager's, raised as a load is accepted, so the generic behaviours that stand down on a
    // reload need not depend on this folder.
    static inline SceneUnloadEvent& unloadListeners = SceneManager::beforeLoad;
    // The load last started, until it is seen finished.
    static inline std::shared_ptr<LoadOperation> loadOperation;

    // Starts loading scene `level` unless a load is still running ("Load Scene in progress").
    static void Load(int level);
    static void Reload();
    static int CurrentLevelIndex();

    // Forgets the load state of an earlier runtime in this process (its unload listeners and
    // its last load): every Session starts with it, and tests that run many runtimes.
    static void ForgetLoadState();

    void OnUpdate() override;
};

}  // namespace glint
