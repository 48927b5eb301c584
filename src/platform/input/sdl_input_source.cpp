/*
 * Queues input events as the app feeds SDL events, and hands them over in arrival order at the
 * next Poll. Feed does the whole translation at once, so positions use the window size known at
 * that moment and finger ids come from a table of fingers now down. A finger enters the table on
 * its down event and leaves on its up event or when the window loses focus; events for fingers not
 * in the table are dropped.
 */
#include "platform/input/sdl_input_source.h"

#include <algorithm>

#include "platform/render/screen.h"

namespace glint {

// The arithmetic needs A to Z and Num0 to Num9 to be consecutive in Key, as they are in SDL:
// SDLK_c is two past SDLK_a and so gives Key::A + 2.
Key KeyFromSdl(SDL_Keycode c) {
    if (c >= SDLK_a && c <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (c - SDLK_0));
    switch (c) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_AC_BACK: return Key::Back;
        default: return Key::Unknown;
    }
}

namespace {
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kMouseLeft;
        case SDL_BUTTON_RIGHT: return kMouseRight;
        case SDL_BUTTON_MIDDLE: return kMouseMiddle;
        default: return -1;
    }
}
}  // namespace

SdlInputSource::SdlInputSource() : width_(Screen::width), height_(Screen::height) {}

void SdlInputSource::SetWindowSize(int w, int h) {
    width_ = w;
    height_ = h;
}

int SdlInputSource::FingerId(SDL_FingerID sdl, bool create) {
    for (auto& [s, id] : fingers_)
        if (s == sdl) return id;
    // Only a down event may create an entry. After a focus loss has emptied the table, motion from
    // a finger still on the glass gets -1 and Feed ignores it until that finger comes down again.
    if (!create) return -1;
    int id = 0;  // the lowest free id, so the first finger is 0 again once all are lifted
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; })) ++id;
    // With ids 0 and 1 down, lifting the first frees 0, and the next finger takes it while 1 stays
    // as it is.
    fingers_.emplace_back(sdl, id);
    return id;
}

void SdlInputSource::Release(SDL_FingerID sdl) {
    std::erase_if(fingers_, [&](auto& f) { return f.first == sdl; });
}

void SdlInputSource::Feed(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            ev.type = e.type == SDL_FINGERDOWN   ? InputEventType::FingerDown
                      : e.type == SDL_FINGERUP   ? InputEventType::FingerUp
                                                 : InputEventType::FingerMove;
            ev.id = id;
            // SDL gives touch positions as fractions of the window, so they are scaled to its size
            // first; mouse positions are already in window units. For height 800, a touch at y
            // 0.25 is 200 from the top and becomes 600.
            ev.position = FromWindow(e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_));
            if (e.type == SDL_FINGERUP) Release(e.tfinger.fingerId);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            ev.id = ButtonIndex(e.button.button);
            if (ev.id < 0) return;
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
            ev.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputEventType::MouseMove;
            ev.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            ev.key = KeyFromSdl(e.key.keysym.sym);
            if (ev.key == Key::Unknown) return;
            ev.hasPosition = false;
            break;
        case SDL_WINDOWEVENT:
            // Losing the window mid-press would leave fingers down for ever: cancel them.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            for (auto& [s, id] : fingers_)
                queue_.push_back({InputEventType::FingerCancel, id, Key::Unknown, {}, false});
            fingers_.clear();
            // Sent for all three buttons, held or not, because no record of pressed buttons is
            // kept here.
            for (int b = 0; b < 3; ++b) queue_.push_back({InputEventType::MouseUp, b, Key::Unknown, {}, false});
            return;
        default:
            return;
    }
    queue_.push_back(ev);
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace glint
