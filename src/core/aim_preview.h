#pragma once
// On the aiming guide: while the guide shows, stretches its line to where the projectile would
// first touch something and shows the rebound for a short way. The sweep is the flight's own: the
// projectile's circle, the layer the shot puts it on and that layer's collision partners (and
// the layer each filter it crosses gives it), so the line passes what the projectile passes and
// stops at what it bounces off, in the goal or at a portal.
// "SETTINGS_AIM_PREVIEW" 0 keeps the plain fixed-length guide.
#include "platform/physics/raycast_hit2d.h"
#include "platform/physics/rigidbody2d.h"  // complete: a reference setting
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/describe.h"

namespace glint {

class AimPreview : public Component {
public:
    GLINT_COMPONENT(AimPreview);
    GLINT_SETTINGS(projectile, line, tip, bounce, lineStart, plainLength, maxDistance, bounceLength)
    static inline const std::string kSettingKey = "SETTINGS_AIM_PREVIEW";  // made once: read at each aim

    Ref<Rigidbody2D> projectile;
    Ref<Transform> line;    // a box sprite along the guide's +y, sized here
    Ref<Transform> tip;     // placed where the projectile would touch
    Ref<Transform> bounce;  // a box sprite along the rebound
    float lineStart = 0.8f;      // world units from the guide where the line begins
    float plainLength = 6.0f;    // the guide's reach with the preview off or nothing hit
    float maxDistance = 40.0f;   // how far the sweep looks
    float bounceLength = 2.5f;   // the rebound's length

    // The first contact of a shot from the projectile's place along `direction`: what the guide
    // shows. Public so tests can hold it against a real flight.
    RaycastHit2D FirstContact(Vec2 direction) const;
    float ProjectileRadius() const;
    // The way the shot leaves a solid contact: the aim mirrored about the contact's normal.
    static Vec2 Rebound(Vec2 direction, const RaycastHit2D& hit);

    void OnEnable() override;
    void OnLateUpdate() override;

private:
    float StepLength() const;  // the shot's travel per physics step; 0 without its launcher
    void Place(Transform* t, Vec2 from, Vec2 dir, float length, bool stretch);
    bool enabledByPlayer = true;
};

}  // namespace glint
