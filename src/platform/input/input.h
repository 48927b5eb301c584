#pragma once
// The player's fingers, the mouse and a few keys, as read at the start of the frame.
// Every query reads the snapshot the InputSystem of the current runtime built in BeginFrame, so
// a began or ended touch is seen by every caller of that frame. Without an InputSystem there
// are no touches, no buttons and no keys.
#include <string_view>

#include "platform/scene/math.h"

namespace glint {

// Where a finger is in its life this frame; Ended and Canceled are its last frame.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger this frame.
struct Touch {
    int fingerId = 0;  // stable for the finger's whole press
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame; zero in the frame the touch began
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t {
    Unknown, Escape, Space, Enter, Backspace, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Back,  // a phone's back button
    Count
};
const char* KeyName(Key k);  // the name level data and scripts use ("Escape", "A", "Num1"); a static string
Key KeyFromName(std::string_view name);  // Key::Unknown if none; "Return" is Enter

enum MouseButton : int { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };  // the button numbers the queries take

// Static reads of the current runtime's snapshot; never fail (false or zero outside one).
class Input {
public:
    // Touches present this frame in the order their fingers went down.
    static int touchCount();
    // Throws RuntimeError for an index outside 0..touchCount()-1 (a programming error).
    static Touch GetTouch(int index);

    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released this frame
    static Vec2 mousePosition();                 // screen pixels, origin bottom-left

    static bool GetKeyDown(Key k);  // went down this frame
    static bool GetKey(Key k);  // held
    static bool GetKeyUp(Key k);  // went up this frame
};

// The system pointer. The input system applies the flag to the window at the end of each frame.
struct Cursor {
    static bool visible;  // true unless a component hides it
};

}  // namespace glint
