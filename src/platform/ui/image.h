#pragma once
// A sprite (or a plain rectangle without one) filling its UI rect. Sliced (the default) keeps
// the corners of a sprite with a nine-slice border at their own size, so a rounded panel keeps
// its radius at any size and aspect; a sprite without a border stretches either way.
#include <memory>

#include "platform/scene/describe.h"
#include "platform/scene/enum_names.h"
#include "platform/ui/graphic.h"

namespace glint {

class Sprite;

// Simple stretches the whole sprite over the rect; Sliced keeps its border corners at size.
enum class ImageType { Simple, Sliced };

class Image : public Graphic {
public:
    GLINT_COMPONENT(Image);
    // Level data calls `type` "imageType": there "type" names the component.
    template <class B>
    static void DescribeSettings(B& b) {
        b.setting("sprite", &Image::sprite)
            .setting("imageType", &Image::type)
            .setting("color", &Image::color)
            .setting("raycastTarget", &Image::raycastTarget);
    }

    std::shared_ptr<Sprite> sprite;  // shared asset; none draws a plain rectangle in the colour
    ImageType type = ImageType::Sliced;  // Sliced needs the sprite's border, else it stretches as Simple does
};

template <>
struct EnumNames<ImageType> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Simple", "Sliced"};
};

}  // namespace glint
