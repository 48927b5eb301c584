#pragma once
// A dotted line from its object to `target`, so the player sees what belongs together: what a
// trigger opens elsewhere, or the point a pulled body is tied to. With onlyWhileTargetHidden the
// line goes once the target shows; endDot > 0 marks the target's end with a larger dot.
#include <memory>

#include "platform/render/renderer.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Sprite;

class TargetLink : public Renderer {
public:
    GLINT_COMPONENT(TargetLink);
    GLINT_SETTINGS(target, color, dot, spacing, endDot, onlyWhileTargetHidden, sortingLayerName, sortingLayerID,
                   sortingOrder)
    static constexpr bool kRunsInEditMode = true;
    Ref<Transform> target;
    Color color{0.75f, 0.78f, 0.85f, 0.5f};
    float dot = 0.09f;      // world units across each dot
    float spacing = 0.3f;   // from one dot to the next
    float endDot = 0;       // across the dot on the target; 0: none
    bool onlyWhileTargetHidden = false;

    void Build(DrawList& out) override;

private:
    std::shared_ptr<Sprite> sprite_;
};

// Adds a link from `from` to `to` (unless `from` has one already) in the colour of `like`, drawn
// on its sorting layer just over it (a dot on a body marks where it is tied); without `like`, in
// a neutral grey on the default layer.
TargetLink* AddTargetLink(GameObject* from, Transform* to, const Renderer* like, float alpha, bool onlyWhileTargetHidden,
                          float endDot);

}  // namespace glint
