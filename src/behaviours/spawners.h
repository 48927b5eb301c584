#pragma once
// Spawners: each waits for one moment and then places a copy of `prefab` (a template) as a new
// top-level object at its own world position and rotation. They keep no reference to copies.
#include "platform/render/gizmos.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class Spawner : public Component {
public:
    Ref<GameObject> prefab;

    // Refuses a prefab that is this object or holds it: every copy would make copies of itself
    // (the copy's reference points at the copy), without end.
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;

protected:
    void SpawnHere();
    void SpawnAt(Vec3 position);
};

// Spawns when its object goes away, unless the application is quitting or the scene is being
// unloaded: a teardown must not scatter copies into the next scene.
class TeardownSpawner : public Spawner {
public:
    void OnCreate() override;
    void OnApplicationQuit() override { cancelled_ = true; }
    void OnLevelUnload() { cancelled_ = true; }

protected:
    void SpawnUnlessCancelled() {
        if (!cancelled_) SpawnHere();
    }

private:
    bool cancelled_ = false;
};

class InstantiateOnDisable : public TeardownSpawner {
public:
    GLINT_COMPONENT(InstantiateOnDisable);
    GLINT_SETTINGS(prefab)

    void OnDisable() override { SpawnUnlessCancelled(); }
};

class InstantiateOnDestroy : public TeardownSpawner {
public:
    GLINT_COMPONENT(InstantiateOnDestroy);
    GLINT_SETTINGS(prefab)

    void OnDestroy() override { SpawnUnlessCancelled(); }
};

class InstantiateOnHit : public Spawner {
public:
    GLINT_COMPONENT(InstantiateOnHit);
    GLINT_SETTINGS(prefab)

    void OnContactEnd(const Collision2D&) override { SpawnHere(); }
};

class InstantiateOnTrigger : public Spawner {
public:
    GLINT_COMPONENT(InstantiateOnTrigger);
    GLINT_SETTINGS(prefab)

    void OnTriggerEnter(Collider2D*) override { SpawnHere(); }
};

class InstantiateOnTriggerExit2D : public Spawner {
public:
    GLINT_COMPONENT(InstantiateOnTriggerExit2D);
    GLINT_SETTINGS(prefab)

    void OnTriggerExit(Collider2D*) override { SpawnHere(); }
};

class InstantiateOnTap : public Spawner, public SelectedGizmos {
public:
    GLINT_COMPONENT(InstantiateOnTap);
    GLINT_SETTINGS(prefab, relativePos)

    Vec3 relativePos{0, 0, 0};  // spawn point in the object's local space

    void OnPointerReleasedAsButton() override;
    void DrawSelectedGizmos() override;  // the spawn point, as a wire sphere
};

}  // namespace glint
