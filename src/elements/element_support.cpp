/*
 * Shared helpers that hand failure back to the caller: a negative layer index, or false with the
 * output left untouched. SendRotateBy returns nothing, so a missing target shows only in the log.
 */
#include "elements/element_support.h"

#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint {

int LayerIndexOrReport(const Component* self, const std::string& layerName) {
    // Callers must test for a negative result before using it as a layer, since the error is
    // logged but the index is still returned.
    int layer = Physics2D::NameToLayer(layerName);
    if (layer < 0)
        Log::Error("the project has no physics layer named '" + layerName + "'", DescribeComponent(self));
    return layer;
}

bool ScreenToWorld2D(Vec2 screen, Vec2& world) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    // Depth goes in as 0 and only x and y of the result are kept.
    world = camera->ScreenToWorldPoint(Vec3{screen.x, screen.y, 0.0f}).xy();
    return true;
}

bool WorldToScreen2D(Vec3 world, Vec2& screen) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    screen = camera->WorldToScreenPoint(world).xy();
    return true;
}

void SendRotateBy(const Component* self, Transform* target, float angle) {
    // The name is interned on the first call and the id is reused by every later one.
    static const MessageId rotateBy = InternMessage("RotateBy");
    if (!target) {
        Log::Error("has no target to turn", DescribeComponent(self));
        return;
    }
    target->gameObject()->SendMessage(rotateBy, MessageArg(angle), true);
}

}  // namespace glint
