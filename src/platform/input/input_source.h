#pragma once
// Where the input system gets its raw events: SDL in the app, a scripted timeline in tests and
// replays. A source only reports what happened; the input system turns it into phases.
#include <vector>

#include "platform/input/input.h"

namespace glint {

// A raw change reported by a source.
enum class InputEventType : uint8_t {
    FingerDown, FingerMove, FingerUp, FingerCancel,
    MouseDown, MouseMove, MouseUp,
    KeyDown, KeyUp,
};

// One raw event; the fields the type does not use are ignored.
struct InputEvent {
    InputEventType type = InputEventType::FingerDown;
    int id = 0;  // finger id, or mouse button
    Key key = Key::Unknown;
    Vec2 position;             // screen pixels, origin bottom-left
    bool hasPosition = true;   // an up without a position keeps the last one
};

// Polled by the input system on the game's thread at the start of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the last poll; called once per frame.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace glint
