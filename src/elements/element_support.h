#pragma once
// Small lookups the level elements share: named layers, camera conversions and the messages
// sent to other elements. Each reports bad level data once per call site and lets the caller
// skip its action.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

// Index of a named physics layer; -1 (and an error naming the layer) when the project has none.
int LayerIndexOrReport(const Component* self, const std::string& layerName);

// Through the main camera; false when the scene has no camera.
bool ScreenToWorld2D(Vec2 screen, Vec2& world);
bool WorldToScreen2D(Vec3 world, Vec2& screen);

// Sends "RotateBy" (receiver required) to the target's object; a missing target is logged.
void SendRotateBy(const Component* self, Transform* target, float angle);

}  // namespace glint
