#pragma once
// Anything drawn with a colour an animation can tint: world sprites and on-screen graphics.
#include "platform/scene/math.h"

namespace glint {

class Tinted {
public:
    virtual ~Tinted() = default;
    virtual Color& tintedColor() = 0;
};

}  // namespace glint
