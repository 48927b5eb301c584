#include "core/game_area_behavior.h"

#include "core/bullet_behavior.h"
#include "level/load_level_offset.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"

namespace glint {

void GameAreaBehavior::OnFirstFrame() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    if (spriteRenderer)
        color = spriteRenderer->color;
    else
        Log::Error("GameAreaBehavior: no SpriteRenderer on its object; the loss does not fade", name());
    if (!GetComponent<AudioSource>()) Log::Error("GameAreaBehavior: no AudioSource on its object; the loss is silent", name());
    if (!GetComponent<LoadLevelOffset>())
        Log::Error("GameAreaBehavior: no LoadLevelOffset on its object; a lost projectile does not reload the level",
                   name());

    // The projectile emptied its list at its creation, which every first frame of the scene follows.
    if (auto* bullet = runtime().FindFirst<BulletBehavior>())
        // Weak, so a loss reported after this game area is gone reaches nothing.
        bullet->onBecameInvisibleListeners.Subscribe(this, [this] { OnBulletLost(); });
    else
        Log::Error("GameAreaBehavior: no BulletBehavior in the scene; a lost projectile does not reload the level",
                   name());
}

void GameAreaBehavior::OnBulletLost() {
    timeStart = Time::time;
    // A second report during the fade restarts the fade, not the sound: the loss is heard once.
    if (auto* sound = GetComponent<AudioSource>(); sound && !sound->isPlaying()) sound->Play();
    StartRoutine(ReloadAnimation());
}

Routine GameAreaBehavior::ReloadAnimation() {
    for (;;) {
        float elapsed = Time::time - timeStart;
        // Tested before the division below, so a duration of zero reloads at once instead of
        // dividing by zero.
        if (!(elapsed < durationFadeIn)) {
            if (auto* reload = GetComponent<LoadLevelOffset>()) reload->Go();
            co_return;
        }
        float t = elapsed / durationFadeIn;
        // Halfway through, t is 0.5 and a maxAlpha of 0.5 gives 0.125.
        color.a = t * t * maxAlpha;  // ease in
        // Without a renderer the loop still runs, so the reload comes after the same delay.
        if (spriteRenderer) spriteRenderer->color = color;
        co_await NextFrame();
    }
}

}  // namespace glint
