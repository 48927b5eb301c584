/*
 * Drives an object along its waypoints, one hop at a time. OnContactEnd starts a hop through the
 * TransformTransitioner, whose OnTransitionEnd message comes back here to restore the layer, hide
 * the marker and advance index. Because index moves only on arrival, it names the waypoint being
 * approached during a hop.
 */
#include "elements/transition_transform_on_hit.h"

#include "behaviours/sibling.h"
#include "elements/element_support.h"
#include "elements/transform_transitioner.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/transform.h"

namespace glint {

void TransitionTransformOnHit::OnFirstFrame() {
    mTransitioner = RequireSibling<TransformTransitioner>(this, "a TransformTransitioner");
    // Read before a hop changes the layer, since OnTransitionEnd puts this value back.
    oldLayer = gameObject()->layer();
}

void TransitionTransformOnHit::OnContactEnd(const Collision2D&) {
    // With three waypoints index is 3 after the third arrival, so the next contact to end
    // deactivates the object.
    if (index >= static_cast<int>(waypoints.size())) {
        OnEndOfLife();
        return;
    }
    TransformTransitioner* transitioner = mTransitioner.get();
    Transform* next = waypoints[static_cast<size_t>(index)].get();
    if (!transitioner) return;
    if (!next) {
        Log::Error("waypoints[" + std::to_string(index) + "] is not set or gone: no hop", DescribeComponent(this));
        return;
    }
    // False while a hop runs: the hop in progress completes and nothing is skipped.
    if (!transitioner->TransitionTo(next)) return;
    int glide = LayerIndexOrReport(this, "Shadow Caster");
    // Even a zero-length transition waits a frame before it ends, so OnTransitionEnd cannot
    // restore the layer ahead of this line.
    if (glide >= 0) gameObject()->setLayer(glide);
}

void TransitionTransformOnHit::OnTransitionEnd() {
    gameObject()->setLayer(oldLayer);
    if (index < static_cast<int>(waypoints.size()))
        if (Transform* reached = waypoints[static_cast<size_t>(index)].get()) DisableWaypoint(reached->gameObject());
    GetNextIndex();
}

void TransitionTransformOnHit::OnEndOfLife() { gameObject()->SetActive(false); }

void TransitionTransformOnHit::DisableWaypoint(GameObject* waypoint) {
    if (auto* marker = waypoint->GetComponent<SpriteRenderer>()) marker->setEnabled(false);
    else Log::Error("waypoint '" + waypoint->name() + "' has no SpriteRenderer marker to hide", DescribeComponent(this));
}

}  // namespace glint
