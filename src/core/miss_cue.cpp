#include "core/miss_cue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/bullet_behavior.h"
#include "level/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace glint {
namespace {
int countedLevel = -1;
int losses = 0;

// Entering another level starts its count afresh; a reload of the same one keeps it.
void Enter(int level) {
    if (level == countedLevel) return;
    countedLevel = level;
    losses = 0;
}
}  // namespace

int MissCue::LossesIn(int level) { return level == countedLevel ? losses : 0; }

void MissCue::ForgetLosses() {
    countedLevel = -1;
    losses = 0;
}

void MissCue::OnFirstFrame() {
    Enter(SceneLoader::CurrentLevelIndex());
    if (Transform* c = cue.get()) c->gameObject()->SetActive(false);
    if (auto* bullet = runtime().FindFirst<BulletBehavior>())
        bullet->onBecameInvisibleListeners.Subscribe(this, [this] { OnBulletLost(); });
    else
        Log::Error("MissCue: no BulletBehavior in the scene; a lost shot shows no cue", name());
}

void MissCue::OnBulletLost() {
    // The view can report the projectile again while it drifts at the edge during the fade.
    if (lost_) return;
    lost_ = true;
    Enter(SceneLoader::CurrentLevelIndex());
    ++losses;
    Transform* c = cue.get();
    Camera* camera = Camera::main();
    auto* bullet = runtime().FindFirst<BulletBehavior>();
    if (!c || !camera || !bullet) return;
    Vec3 at = bullet->transform()->position();
    Vec3 screen = camera->WorldToScreenPoint(at);
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    Vec3 edge{std::clamp(screen.x, margin, w - margin), std::clamp(screen.y, margin, h - margin), screen.z};
    Vec3 place = camera->ScreenToWorldPoint(edge);
    // Points from the view's centre toward where the shot went.
    Vec3 centre = camera->ScreenToWorldPoint(Vec3{w * 0.5f, h * 0.5f, screen.z});
    float angle = UpAngleDegrees((at - centre).xy());
    c->setPosition(Vec3{place.x, place.y, c->position().z});
    c->setEulerAngles(Vec3{0, 0, angle});
    c->gameObject()->SetActive(true);
}

void AttemptNumber::OnFirstFrame() {
    auto* text = GetComponent<Text>();
    if (!text) {
        Log::Error("AttemptNumber: no Text on its object", name());
        return;
    }
    int level = SceneLoader::CurrentLevelIndex();
    // The play area may count its first frame after this one: a new level has lost nothing yet.
    text->text = "TRY " + std::to_string(MissCue::LossesIn(level) + 1);
}

}  // namespace glint
