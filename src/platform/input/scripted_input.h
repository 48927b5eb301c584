#pragma once
// A timeline of input events at frame numbers, for tests, replays and headless runs.
// Frame 1 is the first frame in which the input system polls this source; each poll is one
// frame. Points are resolved when their event fires, so "world" follows the camera of that
// moment and "tap" on a path finds the object where it is then.
//
// JSON timeline (every field other than "frame" and "type" is optional unless noted):
//   {"events": [
//     {"frame": 10, "type": "down", "finger": 0, "x": 3, "y": 0, "space": "world"},
//     {"frame": 12, "type": "move", "finger": 0, "x": 360, "y": 200},
//     {"frame": 14, "type": "up", "finger": 0},                    // no x/y: lifted where it is
//     {"frame": 15, "type": "cancel", "finger": 1},
//     {"frame": 20, "type": "key", "key": "Escape"},               // down this frame, up the next
//     {"frame": 30, "type": "tap", "path": "Canvas/Menu/Play"},    // centre of that UI object
//     {"frame": 40, "type": "tap", "x": 0.5, "y": 0.5, "space": "viewport"},
//     {"frame": 50, "type": "mousedown", "button": 0, "x": 10, "y": 10},
//     {"frame": 51, "type": "mousemove", "x": 20, "y": 10},
//     {"frame": 52, "type": "mouseup", "button": 0}
//   ]}
// "frame" is an integer >= 1; "finger" an integer >= 0 (default 0); "button" 0 left, 1 right,
// 2 middle (default 0); "space" is "screen" (pixels, origin bottom-left; the default),
// "viewport" (0..1 of the screen) or "world" (through the main camera); "x" and "y" are
// required for down, move, mousedown, mousemove and for a tap without "path". A tap is a press
// in its frame and a release in the next. Keys: Escape, Back, Space, Enter (or Return), Backspace,
// Tab, Left, Right, Up, Down, A..Z, 0..9. Unknown fields are errors, so typos do not pass.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/input_source.h"

namespace glint {

enum class PointSpace : uint8_t { Screen, Viewport, World };  // how a point is read (see "space" above)

// One event of the timeline, as the JSON above writes it.
struct ScriptedEvent {
    enum class Kind : uint8_t { Down, Move, Up, Cancel, Tap, KeyPress, MouseDown, MouseMove, MouseUp };
    int frame = 1;  // the poll it fires in, from 1
    Kind kind = Kind::Down;
    int finger = 0;  // finger id (finger events)
    int button = 0;  // mouse button (mouse events)
    Vec2 point;  // in `space`
    PointSpace space = PointSpace::Screen;
    bool hasPoint = true;  // false: an up lifted where the finger is
    Key key = Key::Unknown;  // KeyPress only
    std::string path;  // tap on a UI object by its path of names
};

// Builders below return the timeline, for chaining; each adds one event (Add's rule).
class ScriptedInput : public InputSource {
public:
    ScriptedInput& Add(ScriptedEvent e);  // kept in frame order; same-frame events in call order
    ScriptedInput& Down(int frame, int finger, Vec2 p, PointSpace s = PointSpace::Screen);
    ScriptedInput& Move(int frame, int finger, Vec2 p, PointSpace s = PointSpace::Screen);
    ScriptedInput& Up(int frame, int finger);
    ScriptedInput& Up(int frame, int finger, Vec2 p, PointSpace s = PointSpace::Screen);
    ScriptedInput& Cancel(int frame, int finger);
    ScriptedInput& Tap(int frame, Vec2 p, PointSpace s = PointSpace::Screen, int finger = 0);
    ScriptedInput& TapPath(int frame, std::string path, int finger = 0);
    ScriptedInput& KeyPress(int frame, Key k);
    ScriptedInput& MouseDown(int frame, int button, Vec2 p);
    ScriptedInput& MouseMove(int frame, Vec2 p);
    ScriptedInput& MouseUp(int frame, int button);

    // Replaces the timeline with the one in `text`. On any error nothing changes; each error is
    // logged with `origin` and its JSON path, and false is returned.
    bool LoadJson(std::string_view text, std::string_view origin = "input timeline");
    bool LoadFile(const std::string& path);  // LoadJson of a regular file within limits.h's size; false (logged) otherwise
    // Reads a parsed timeline; errors read "/events/3/frame: expected an integer >= 1".
    static bool Read(const nlohmann::json& j, std::vector<ScriptedEvent>& out, std::vector<std::string>& errors);

    int frame() const { return frame_; }  // the last frame polled
    bool finished() const { return next_ >= events_.size() && followUps_.empty(); }
    const std::vector<ScriptedEvent>& events() const { return events_; }  // the timeline in firing order

    void Poll(std::vector<InputEvent>& out) override;  // the events of the next frame, their points resolved now

    // Finds the screen point of a UI object by path ("Canvas/Menu/Play"); set by the UI module
    // so this module does not depend on it.
    using PathResolver = std::function<bool(const std::string& path, Vec2& screenPoint, std::string& error)>;
    static void SetPathResolver(PathResolver resolver);  // process-wide; without one a path tap is an error logged when it fires

private:
    bool Resolve(const ScriptedEvent& e, Vec2& out);
    struct FollowUp {
        int frame;
        InputEvent event;
    };
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    std::vector<FollowUp> followUps_;
    int frame_ = 0;
};

}  // namespace glint
