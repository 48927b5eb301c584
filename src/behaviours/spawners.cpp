#include "behaviours/spawners.h"

#include "behaviours/sibling.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"

namespace glint {

void Spawner::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const {
    const GameObject* p = prefab.get();
    if (p && transform()->IsChildOf(p->transform()))
        problems.emplace_back("prefab", "is '" + p->name() + "', which holds this spawner: every copy would make copies of itself without end");
}

void Spawner::SpawnHere() { SpawnAt(transform()->position()); }

void Spawner::SpawnAt(Vec3 position) { SpawnCopy(this, prefab.get(), position, transform()->rotation()); }

// Subscribed at creation rather than at the first frame, so that a spawner created in the
// frame of a reload (a fresh copy, say) is cancelled like every other.
void TeardownSpawner::OnCreate() {
    SceneManager::beforeLoad.Subscribe(this, [this] { OnLevelUnload(); });
}

void InstantiateOnTap::OnPointerReleasedAsButton() { SpawnAt(transform()->TransformPoint(relativePos)); }

void InstantiateOnTap::DrawSelectedGizmos() {
    Gizmos::WireSphere(transform()->TransformPoint(relativePos).xy(), 0.5f, Color{1, 1, 1, 1});
}

}  // namespace glint
