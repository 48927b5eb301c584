#include "core/disable_sprite_renderer_on_launch.h"

#include "core/launcher_behavior.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/log.h"

namespace glint {

void DisableSpriteRendererOnLaunch::OnFirstFrame() {
    // Weak: the list outlives the level when the next scene has no launcher to empty it.
    LauncherBehavior::launchedListeners.Subscribe(this, [this] { ProjectileLaunched(); });
}

void DisableSpriteRendererOnLaunch::ProjectileLaunched() {
    if (auto* sprite = GetComponent<SpriteRenderer>())
        sprite->setEnabled(false);
    else
        Log::Error("DisableSpriteRendererOnLaunch: no SpriteRenderer on its object to disable", name());
}

}  // namespace glint
