/*
 * Turns raw events into one consistent snapshot per frame. BeginFrame ages the touches, clears the
 * one-frame flags, then feeds the events held back last frame and the newly polled ones through
 * Apply, which hands finger events to ApplyFinger. An event that would hide a press or a release
 * is refused and kept in waiting_, and later events of the same finger, key or mouse are refused
 * with it so their order holds. EndFrame brings the system cursor in line with Cursor::visible.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include <SDL.h>

namespace glint {

namespace {
bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

Touch* InputSystem::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void InputSystem::BeginFrame() {
    // Last frame's ended touches are gone now; the rest start as stationary.
    size_t keep = 0;
    // Closes the gaps in place while keeping the order of the touches. previous_ runs parallel to
    // touches_, so both must be moved and resized together.
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (Finished(touches_[i].phase)) continue;
        touches_[keep] = touches_[i];
        touches_[keep].phase = TouchPhase::Stationary;
        previous_[keep] = touches_[i].position;
        ++keep;
    }
    touches_.resize(keep);
    previous_.resize(keep);

    mouseDown_.fill(false);
    mouseUp_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    keyBlocked_.fill(false);
    mouseBlocked_.fill(false);
    blockedFingers_.clear();

    pending_.swap(waiting_);  // what waited from last frame comes first
    waiting_.clear();
    if (source_) source_->Poll(pending_);
    // Refused events keep their order. A finger's down, up, down, up in a single poll spreads over
    // four frames: Began, Ended, Began, Ended.
    for (const InputEvent& e : pending_)
        if (!Apply(e)) waiting_.push_back(e);
    pending_.clear();

    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = {};
            continue;
        }
        // Ended touches get their last movement too, but their phase must not be overwritten.
        t.deltaPosition = t.position - previous_[i];
        if (!Finished(t.phase))
            t.phase = t.position == previous_[i] ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

bool InputSystem::ApplyFinger(InputEventType type, int id, Vec2 pos, bool hasPosition) {
    // Once one event of a finger waits, a later one must not overtake it.
    if (std::find(blockedFingers_.begin(), blockedFingers_.end(), id) != blockedFingers_.end()) return false;
    Touch* t = FindTouch(id);
    switch (type) {
        case InputEventType::FingerDown:
            if (t && Finished(t->phase)) return false;  // a new touch of that finger starts next frame
            if (t) {                                     // a down we already know: just a move
                if (hasPosition) t->position = pos;
                return true;
            }
            touches_.push_back(Touch{id, pos, {}, TouchPhase::Began});
            previous_.push_back(pos);
            return true;
        case InputEventType::FingerMove:
            // Moves and lifts of an unknown finger count as handled; returning false would keep
            // them waiting for nothing.
            if (!t) return true;
            if (Finished(t->phase)) return false;
            if (hasPosition) t->position = pos;
            return true;
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
            if (!t || Finished(t->phase)) return true;
            if (t->phase == TouchPhase::Began) return false;  // keep Began visible for a frame
            t->phase = type == InputEventType::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (hasPosition) t->position = pos;
            return true;
        default:
            return true;
    }
}

bool InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
            if (!ApplyFinger(e.type, e.id, e.position, e.hasPosition)) {
                blockedFingers_.push_back(e.id);
                return false;
            }
            return true;

        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
        case InputEventType::MouseMove: {
            // Mouse events stay in order: once one waits, the rest of the frame's mouse waits too.
            if (mouseBlocked_[0]) return false;
            const int b = e.id;
            const bool valid = b >= 0 && b < 3;
            bool ok = true;
            if (e.type == InputEventType::MouseDown && valid) {
                const Touch* t = FindTouch(kMouseFinger);
                // A second press must wait if the button was released this frame, or if touch 0
                // has just ended and still occupies its slot.
                if (mouseUp_[b] || (b == kMouseLeft && touchEmulation && t && Finished(t->phase))) ok = false;
            } else if (e.type == InputEventType::MouseUp && valid) {
                if (mouseDown_[b]) ok = false;
            }
            if (!ok) {
                // Slot 0 stands for the whole mouse, not for the left button.
                mouseBlocked_[0] = true;
                return false;
            }
            if (e.hasPosition) mousePosition_ = e.position;
            if (e.type == InputEventType::MouseDown && valid && !mouseHeld_[b]) {
                mouseDown_[b] = mouseHeld_[b] = true;
                // If a real finger already holds id 0, no touch is emulated. emulatedDown_
                // remembers that the mouse began the touch, so releasing the button cannot end a
                // real finger's.
                if (b == kMouseLeft && touchEmulation && !FindTouch(kMouseFinger))
                    emulatedDown_ = ApplyFinger(InputEventType::FingerDown, kMouseFinger, mousePosition_, true);
            } else if (e.type == InputEventType::MouseUp && valid && mouseHeld_[b]) {
                mouseHeld_[b] = false;
                mouseUp_[b] = true;
                if (b == kMouseLeft && emulatedDown_) {
                    ApplyFinger(InputEventType::FingerUp, kMouseFinger, mousePosition_, true);
                    emulatedDown_ = false;
                }
            } else if (e.type == InputEventType::MouseMove && emulatedDown_) {
                ApplyFinger(InputEventType::FingerMove, kMouseFinger, mousePosition_, true);
            }
            return true;
        }

        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const int k = static_cast<int>(e.key);
            // Dropped as handled: Key::Unknown is 0, and larger values would run past the arrays.
            if (k <= 0 || k >= kKeys) return true;
            if (keyBlocked_[k]) return false;
            if (e.type == InputEventType::KeyDown) {
                if (keyUp_[k]) return keyBlocked_[k] = true, false;
                // Key repeat sends further downs while the key is held; they do not count as new
                // presses.
                if (!keyHeld_[k]) keyDown_[k] = keyHeld_[k] = true;
            } else {
                if (keyDown_[k]) return keyBlocked_[k] = true, false;
                if (keyHeld_[k]) {
                    keyHeld_[k] = false;
                    keyUp_[k] = true;
                }
            }
            return true;
        }
    }
    return true;
}

void InputSystem::EndFrame() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    int want = Cursor::visible ? 1 : 0;
    // SDL is called only on a change; the initial -1 differs from both values, so the first call
    // with video running applies the flag.
    if (want == appliedCursor_) return;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
    appliedCursor_ = want;
}

// Calling this again returns the system already installed, so its source and state are kept.
InputSystem* InstallInput(Runtime& rt) {
    if (auto* s = rt.GetSystem<InputSystem>()) return s;
    return rt.AddSystem(std::make_shared<InputSystem>());
}

}  // namespace glint
