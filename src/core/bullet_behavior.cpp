/*
 * Passes the engine's invisibility callback on to the subscribers until the application begins to
 * quit.
 */
#include "core/bullet_behavior.h"

#include "platform/render/renderer.h"
#include "platform/scene/log.h"

namespace glint {

void BulletBehavior::OnCreate() {
    // Subscribe after this has run: a listener added earlier is dropped.
    onBecameInvisibleListeners.Clear();
    if (!GetComponent<Renderer>())
        Log::Error("BulletBehavior: no renderer on its object; leaving the view is never reported", name());
}

void BulletBehavior::OnApplicationQuit() { isQuitting = true; }

void BulletBehavior::OnBecameInvisible() {
    if (isQuitting) return;
    onBecameInvisibleListeners.Raise();
}

}  // namespace glint
