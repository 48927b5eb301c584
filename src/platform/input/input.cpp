/*
 * Answers input queries from anywhere in the game by passing them to the InputSystem of the
 * current runtime, looked up afresh on each call. Without a runtime or that system, queries give
 * zero or false, and GetTouch throws. The key name table serves both directions of the name
 * lookup.
 */
#include "platform/input/input.h"

#include <string>

#include "platform/input/input_system.h"
#include "platform/scene/component.h"
#include "platform/scene/runtime.h"

namespace glint {

bool Cursor::visible = true;

namespace {

InputSystem* System() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<InputSystem>() : nullptr;
}

// Indexed by the value of Key, so the order must match the enum. The assert below catches a wrong
// count but not two swapped names.
constexpr const char* kKeyNames[] = {
    "Unknown", "Escape", "Space", "Enter", "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Back",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

}  // namespace

const char* KeyName(Key k) {
    auto i = static_cast<size_t>(k);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "Unknown";
}

// Exact, case-sensitive match; digits go by "0" to "9", not by their enum names.
Key KeyFromName(std::string_view name) {
    if (name == "Return") return Key::Enter;
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return Key::Unknown;
}

int Input::touchCount() {
    InputSystem* s = System();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = System();
    int n = s ? static_cast<int>(s->touches().size()) : 0;
    if (index < 0 || index >= n)
        throw RuntimeError("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                           std::to_string(n) + " touches)");
    return s->touches()[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int b) {
    InputSystem* s = System();
    return s && s->mouseDown(b);
}
bool Input::GetMouseButton(int b) {
    InputSystem* s = System();
    return s && s->mouseHeld(b);
}
bool Input::GetMouseButtonUp(int b) {
    InputSystem* s = System();
    return s && s->mouseUp(b);
}
Vec2 Input::mousePosition() {
    InputSystem* s = System();
    return s ? s->mousePosition() : Vec2{};
}
bool Input::GetKeyDown(Key k) {
    InputSystem* s = System();
    // The range test is needed here because InputSystem::keyDown indexes its array unchecked,
    // unlike the mouse getters.
    return s && k < Key::Count && s->keyDown(k);
}
bool Input::GetKey(Key k) {
    InputSystem* s = System();
    return s && k < Key::Count && s->keyHeld(k);
}
bool Input::GetKeyUp(Key k) {
    InputSystem* s = System();
    return s && k < Key::Count && s->keyUp(k);
}

}  // namespace glint
