#pragma once
// Scene management: the scene list, the active scene, and loads that replace every loaded
// scene. A load requested during a frame happens at the end of that frame (or of the frame its
// fade-out ends in); its handle reads finished from then on. Survivors (objects kept across
// loads) stay.
#include <memory>
#include <string>

#include "platform/scene/event.h"

namespace glint {

class Runtime;

// The handle of one requested load, shared by the manager and the caller.
struct LoadOperation {
    int sceneIndex = -1;
    bool isDone = false;  // the load happened (or failed)
    bool failed = false;  // the scene could not be built; the previous one stayed
};

// One per runtime (Runtime::scenes()); reads the scene list from the runtime's project and builds
// scenes through Runtime::sceneBuilder.
class SceneManager {
public:
    explicit SceneManager(Runtime& rt) : runtime_(rt) {}
    ~SceneManager();  // a load still pending ends as done and failed

    int sceneCount() const;  // entries of the project's scene list
    int activeIndex() const { return activeIndex_; }  // the scene loaded last; -1 before any
    const std::string& activeName() const { return activeName_; }
    std::string SceneName(int index) const;  // "" outside the list

    // Replaces every loaded scene at the end of the current frame (at once outside a frame).
    // An index outside the scene list is logged as an error and changes nothing; the handle
    // then reads done and failed.
    std::shared_ptr<LoadOperation> LoadAsync(int index);
    void Load(int index);  // synchronous form: outside a frame it is complete on return
    // Raised after every object of a new scene was created, before any of their first frames.
    Event<> sceneLoaded;
    // Process-wide: raised when a load is accepted, while the outgoing scene is still whole, so
    // components can stand down before their teardown. Subscribe weakly (with the component).
    static inline Event<> beforeLoad;

    bool loadPending() const { return pending_ != nullptr; }  // a load waits for the frame's end
    // Called by the frame loop at the end of each frame; `now`: whatever the fade-out.
    void PerformPendingLoad(bool now = false);

    // Seconds of unscaled time a load waits, from the frame it was asked for, while the outgoing
    // scene fades out to the field's colour (a player's window or page). None by default:
    // tests, replays and headless runs load at the end of that frame. The first scene of a
    // runtime never waits.
    float fadeOutSeconds = 0;
    // How far the outgoing scene has faded out: 0 to 1 while a load waits, else 0.
    float fadeOut() const;
    int loadCount() const { return loadCount_; }  // loads that built their scene, since the runtime began

private:
    Runtime& runtime_;
    int activeIndex_ = -1;
    std::string activeName_;
    std::shared_ptr<LoadOperation> pending_;
    float pendingSince_ = 0;  // unscaled time of the request
    int loadCount_ = 0;
};

}  // namespace glint
