#include "elements/translate_track_setup.h"

#include <algorithm>
#include <cmath>

#include "elements/translate_back_and_forth.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"

namespace glint {

void TranslateTrackSetup::Setup() {
    if (!target) {
        Log::Warning("Missing Target", DescribeComponent(this));
        return;
    }
    if (!AcquireSubparts()) return;
    // Turned first: the tips and body are then placed in world space whatever the rotation.
    SetupOrientation();
    SetupTips();
    SetupBody();
}

bool TranslateTrackSetup::AcquireSubparts() {
    tip1 = transform()->Find("track_tip1");
    tip2 = transform()->Find("track_tip2");
    body = transform()->Find("track_body");
    const char* missing = !tip1 ? "track_tip1" : !tip2 ? "track_tip2" : !body ? "track_body" : nullptr;
    if (missing) Log::Error(std::string("has no child named '") + missing + "': track not laid out", DescribeComponent(this));
    return !missing;
}

void TranslateTrackSetup::SetupOrientation() {
    Vec3 d = target->destination;
    // Unsigned angle from straight down; a zero destination leaves the track unturned.
    float a = 0;
    if (d.sqrMagnitude() > 0) {
        float dot = std::clamp(Vec3::Dot(Vec3{0, -1, 0}, d.normalized()), -1.0f, 1.0f);
        a = std::acos(dot) * mathf::kRad2Deg;
    }
    if (Vec3::Dot(d, Vec3{1, 0, 0}) < 0) a = -a;
    Vec3 e = transform()->eulerAngles();
    transform()->setEulerAngles({e.x, e.y, a});
}

void TranslateTrackSetup::SetupTips() {
    Vec3 start = target->transform()->position();
    tip1->setPosition(start);
    tip2->setPosition(start + target->destination);
}

void TranslateTrackSetup::SetupBody() {
    body->setPosition(target->transform()->position());
    Vec3 s = body->localScale();
    // The body's art is a quarter unit long at scale 1.
    body->setLocalScale({s.x, target->destination.magnitude() * 4.0f, s.z});
}

}  // namespace glint
