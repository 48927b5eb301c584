#pragma once
// Text in its UI rect. fontSize is in reference pixels (scaled with the canvas). One line unless
// `wrap` is set: then words that would run past the rect's width go on to the next line.
#include <string>
#include <utility>
#include <vector>

#include "platform/render/overlay.h"
#include "platform/scene/describe.h"
#include "platform/scene/enum_names.h"
#include "platform/ui/graphic.h"

namespace glint {

// See above; drawn in the Graphic's colour, through the render system's text cache.
class Text : public Graphic {
public:
    GLINT_COMPONENT(Text);
    GLINT_SETTINGS(text, fontSize, alignment, wrap, color, raycastTarget)

    std::string text;  // UTF-8
    int fontSize = 32;  // reference pixels
    TextAlign alignment = TextAlign::MiddleCenter;  // where the lines sit in the rect
    bool wrap = false;

    // How much of `text` is laid out: at most limits::kMaxTextLength bytes and kMaxTextLines
    // lines, cut at a character boundary. A longer text is cut (told once) and the game goes on.
    size_t drawnLength() const;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;  // a text within limits.h's length and lines

private:
    mutable bool toldLength_ = false;
};

template <>
struct EnumNames<TextAlign> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace glint
