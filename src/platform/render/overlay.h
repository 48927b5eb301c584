#pragma once
// Screen-space drawing for the on-screen user interface. The UI submits quads and texts during
// the render phase; the renderer draws them above the world, in increasing order, then forgets
// them. Rectangles are in screen pixels with the origin at the bottom-left.
#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/scene/math.h"

namespace glint {

class Sprite;

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct OverlayQuad {
    Rect rect;
    Color color = Color::White();
    std::shared_ptr<Sprite> sprite;  // none: a plain coloured rectangle
    float rotation = 0;              // degrees about the rectangle's centre
    // Screen pixels per base pixel of the sprite's nine-slice border; zero stretches it whole.
    float sliceScale = 0;
    int order = 0;
};

struct OverlayText {
    Rect rect;
    std::string text;
    int fontSize = 32;  // pixels
    Color color = Color::White();
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;  // break lines at words to stay within the rect's width
    int order = 0;
};

class Overlay {
public:
    static void Quad(const OverlayQuad& q);
    static void Text(const OverlayText& t);
};

}  // namespace glint
