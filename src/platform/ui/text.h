#pragma once
// A line of text in its UI rect. fontSize is in reference pixels (scaled with the canvas).
#include <string>

#include "platform/render/overlay.h"
#include "platform/scene/describe.h"
#include "platform/scene/enum_names.h"
#include "platform/ui/graphic.h"

namespace glint {

class Text : public Graphic {
public:
    GLINT_COMPONENT(Text);
    GLINT_SETTINGS(text, fontSize, alignment, color, raycastTarget)

    std::string text;
    int fontSize = 32;
    TextAlign alignment = TextAlign::MiddleCenter;
};

template <>
struct EnumNames<TextAlign> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace glint
