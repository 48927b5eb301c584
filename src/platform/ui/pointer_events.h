#pragma once
// Bindings for the raw pointer events of a UI object (or a collider under a Physics2DRaycaster):
// down when a press begins on it, up when that press ends (wherever), click when it ends over it.
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/binding.h"

namespace glint {

class PointerEvents : public Component {
public:
    GLINT_COMPONENT(PointerEvents);
    GLINT_SETTINGS(onPointerDown, onPointerUp, onClick)

    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;
    std::vector<Binding> onClick;
};

}  // namespace glint
