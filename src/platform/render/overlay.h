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

// Where text sits in its rect: vertical place first, then horizontal.
enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct OverlayQuad {
    Rect rect;  // screen pixels, origin bottom left
    Color color = Color::White();
    std::shared_ptr<Sprite> sprite;  // none: a plain coloured rectangle
    float rotation = 0;              // degrees about the rectangle's centre
    // Screen pixels per base pixel of the sprite's nine-slice border; zero stretches it whole.
    float sliceScale = 0;
    // Lower draws first, quads and texts in one order; equal orders keep the order queued.
    int order = 0;
};

struct OverlayText {
    Rect rect;  // screen pixels, origin bottom left
    std::string text;  // UTF-8
    int fontSize = 32;  // pixels
    Color color = Color::White();
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;  // break lines at words to stay within the rect's width
    int order = 0;  // as OverlayQuad::order
};

class Overlay {
public:
    // Copied into the current runtime's renderer for this frame only; dropped when there is none or
    // it has no device (headless).
    static void Quad(const OverlayQuad& q);
    static void Text(const OverlayText& t);
};

}  // namespace glint
