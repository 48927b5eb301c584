#include "core/ghost_finger.h"

#include <algorithm>
#include <cmath>

#include "core/input_utility.h"
#include "core/launcher_behavior.h"
#include "level/scene_loader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/time.h"
#include "platform/services/preferences.h"

namespace glint {

void GhostFinger::OnFirstFrame() {
    active_ = SceneLoader::CurrentLevelIndex() == level && Preferences::GetInt(kSeenKey, 0) == 0;
    if (Transform* f = finger.get()) {
        if (auto* sprite = f->GetComponent<SpriteRenderer>()) alpha_ = sprite->color.a;
        f->gameObject()->SetActive(active_);
    }
    // Subscribed on every level alike, so each level holds the same listeners.
    LauncherBehavior::launchedListeners.Subscribe(this, [this] {
        if (!active_) return;
        Preferences::SetInt(kSeenKey, 1);
        Hide();
    });
}

void GhostFinger::Hide() {
    active_ = false;
    if (Transform* f = finger.get()) f->gameObject()->SetActive(false);
}

void GhostFinger::OnUpdate() {
    Transform* f = finger.get();
    if (!active_ || !f) return;
    bool playerPressing = InputUtility::GetPointerState(0) != InputUtility::PointerState::NONE;
    f->gameObject()->SetActive(!playerPressing);
    if (playerPressing) return;
    // Unscaled: a first-time card over the level does not stop the lesson behind it.
    float t = std::fmod(Time::unscaledTime, period) / period;
    float drag = std::clamp((t - 0.2f) / 0.5f, 0.0f, 1.0f);
    drag = drag * drag * (3 - 2 * drag);
    Vec2 at = from + (to - from) * drag;
    Vec3 base = transform()->position();
    f->setPosition(Vec3{base.x + at.x, base.y + at.y, f->position().z});
    // Fades in for the press, holds through the drag, fades out at the lift.
    float a = t < 0.15f ? t / 0.15f : (t < 0.75f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.75f) / 0.15f));
    if (auto* sprite = f->GetComponent<SpriteRenderer>()) sprite->color.a = a * alpha_;
}

}  // namespace glint
