#pragma once
// Builds each frame's input snapshot from its source (BeginFrame, the first thing in a frame).
//
// Phases: a new touch reads Began in its first frame, then Moved (it moved since the previous
// frame) or Stationary; an ended or cancelled touch reads Ended or Canceled for exactly one
// frame and is gone the frame after. An event that would hide a phase (a finger lifted in the
// frame it went down, a key released in the frame it was pressed) waits for the next frame, so
// every press is seen down and up.
//
// Touch emulation (on by default): the left mouse button also drives touch 0 (fingerId 0), so
// the touch-only game plays with a mouse.
#include <array>
#include <memory>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_source.h"
#include "platform/scene/runtime.h"

namespace glint {

// One per runtime (InstallInput); shares ownership of its source. Without a source every frame is empty.
class InputSystem : public RuntimeSystem {
public:
    bool touchEmulation = true;  // the left mouse button drives touch kMouseFinger

    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }  // from the next frame on; null: no input
    InputSource* source() const { return source_.get(); }  // not owned by the caller; null when none

    void BeginFrame() override;  // polls the source and builds this frame's snapshot
    void EndFrame() override;  // applies Cursor::visible to the window

    const std::vector<Touch>& touches() const { return touches_; }  // this frame's, in the order fingers went down
    bool mouseDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }  // this frame's mouse and key reads, as Input's (false outside 0..2)
    bool mouseHeld(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool mouseUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vec2 mousePosition() const { return mousePosition_; }  // screen pixels, origin bottom-left
    bool keyDown(Key k) const { return keyDown_[static_cast<int>(k)]; }
    bool keyHeld(Key k) const { return keyHeld_[static_cast<int>(k)]; }
    bool keyUp(Key k) const { return keyUp_[static_cast<int>(k)]; }

    // The fingerId the mouse drives when emulating touches.
    static constexpr int kMouseFinger = 0;

private:
    bool Apply(const InputEvent& e);  // false: it must wait for the next frame
    bool ApplyFinger(InputEventType type, int id, Vec2 pos, bool hasPosition);
    Touch* FindTouch(int id);

    std::shared_ptr<InputSource> source_;
    std::vector<Touch> touches_;
    std::vector<Vec2> previous_;          // position of each touch at the end of last frame
    std::vector<InputEvent> pending_, waiting_;
    std::vector<int> blockedFingers_;     // fingers with an event waiting: later ones wait too
    bool emulatedDown_ = false;
    std::array<bool, 3> mouseDown_{}, mouseHeld_{}, mouseUp_{}, mouseBlocked_{};
    Vec2 mousePosition_;
    static constexpr int kKeys = static_cast<int>(Key::Count);
    std::array<bool, kKeys> keyDown_{}, keyHeld_{}, keyUp_{}, keyBlocked_{};
    int appliedCursor_ = -1;  // last visibility given to SDL (-1: never)
};

InputSystem* InstallInput(Runtime& rt);  // adds the system to the runtime once (no source yet) and returns it

}  // namespace glint
