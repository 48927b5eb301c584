#include "core/disable_collider_on_launch.h"

#include "core/launcher_behavior.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/log.h"

namespace glint {

void DisableColliderOnLaunch::OnFirstFrame() {
    // Weak: the list outlives the level when the next scene has no launcher to empty it.
    LauncherBehavior::launchedListeners.Subscribe(this, [this] { ProjectileLaunched(); });
}

void DisableColliderOnLaunch::ProjectileLaunched() {
    if (auto* collider = GetComponent<Collider2D>())
        collider->setEnabled(false);
    else
        Log::Error("DisableColliderOnLaunch: no Collider2D on its object to disable", name());
}

}  // namespace glint
