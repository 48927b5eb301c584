#pragma once
// A marker for level authoring: a labelled ring at its object's position, drawn only while the
// runtime is in edit mode. At play time it does nothing.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/describe.h"

namespace glint {

class EditorMarker : public Component {
public:
    GLINT_COMPONENT(EditorMarker);
    GLINT_SETTINGS(label, color, size)
    static constexpr bool kRunsInEditMode = true;
    // Settings
    std::string label;
    Color color{1, 0.85f, 0.2f, 1};
    float size = 0.5f;  // world units across
};

}  // namespace glint
