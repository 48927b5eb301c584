#pragma once
// A sprite (or a plain rectangle without one) filling its UI rect.
#include <memory>

#include "platform/scene/describe.h"
#include "platform/ui/graphic.h"

namespace glint {

class Sprite;

class Image : public Graphic {
public:
    GLINT_COMPONENT(Image);
    GLINT_SETTINGS(sprite, color, raycastTarget)

    std::shared_ptr<Sprite> sprite;
};

}  // namespace glint
