/*
 * Polls the pointer each frame; a press on the sibling circle flips the target's active flag,
 * plays the click and recolours the marker. The lamp's own flag is the only record of on and off.
 * The marker reads it on the first frame and after a tap, so a lamp switched elsewhere shows its
 * old colour until then.
 */
#include "elements/light_switch.h"

#include "behaviours/sibling.h"
#include "core/input_utility.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"

namespace glint {

void LightSwitch::OnFirstFrame() {
    mCircle = RequireSibling<CircleCollider2D>(this, "a CircleCollider2D");
    mSprite = GetComponent<SpriteRenderer>();
    mAudio = GetComponent<AudioSource>();
    if (!target.get()) Log::Error("target is not set: the switch turns no lamp", DescribeComponent(this));
    ShowState();
}

void LightSwitch::OnUpdate() {
    if (!InputUtility::IsPointerStateOnCollider2D(0, InputUtility::PointerState::DOWN, mCircle.get())) return;
    GameObject* lamp = target.get();
    if (!lamp) return;  // destroyed in play: the switch does nothing
    lamp->SetActive(!lamp->activeSelf());
    if (AudioSource* audio = mAudio.get()) audio->Play();
    ShowState();
}

// Reads the flag back, so it must run after SetActive. With no target the sprite keeps its colour.
void LightSwitch::ShowState() {
    SpriteRenderer* sprite = mSprite.get();
    GameObject* lamp = target.get();
    if (sprite && lamp) sprite->color = lamp->activeSelf() ? onColor : offColor;
}

// Climbs from the switch's own object to the root, so the switch and its ancestors are refused
// while a lamp below the switch passes.
void LightSwitch::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& out) const {
    // A template leaves the lamp to the level that places it: an unset target is reported in play.
    if (target.get())
        for (const Transform* t = transform(); t; t = t->parent())
            if (t->gameObject() == target.get()) {
                out.emplace_back("target", "must not be the switch or hold it (the switch would go out with the lamp)");
                break;
            }
}

}  // namespace glint
