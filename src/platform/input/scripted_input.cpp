/*
 * Plays a timeline of scripted events back as raw input events, one poll per frame. Builder calls
 * and parsed JSON both fill a single list sorted by frame, and a cursor into it marks the first
 * event not yet fired. Each poll advances the frame counter, emits the releases left over from
 * earlier taps and key presses, then fires the events that have come due, working out their screen
 * points at that moment. Loading parses and checks the whole text first and swaps the timeline in
 * only if nothing was wrong, restarting from frame 1. The path lookup is shared by all timelines.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/limits.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/setting_codec.h"

namespace glint {

using json = nlohmann::json;
using Kind = ScriptedEvent::Kind;

namespace {

// The static is built on first use, so a resolver can be set at any point of start-up, whatever
// the order in which files initialise. It stays empty until SetPathResolver is called.
ScriptedInput::PathResolver& Resolver() {
    static ScriptedInput::PathResolver r;
    return r;
}

// Which fields each event type takes (x and y count as one: "point").
enum Field : unsigned { kFinger = 1, kButton = 2, kPoint = 4, kSpace = 8, kKey = 16, kPath = 32 };

// One row per JSON event type. `fields` is a mask of the Field bits the type accepts; `needsPoint`
// makes x and y mandatory.
struct TypeInfo {
    const char* name;
    Kind kind;
    unsigned fields;
    bool needsPoint;
};

// Read uses this table to match names, to reject fields a type does not take and to list the valid
// names in its error. "tap" has needsPoint false because a path may stand in for the point, which
// Read checks separately.
constexpr TypeInfo kTypes[] = {
    {"down", Kind::Down, kFinger | kPoint | kSpace, true},
    {"move", Kind::Move, kFinger | kPoint | kSpace, true},
    {"up", Kind::Up, kFinger | kPoint | kSpace, false},
    {"cancel", Kind::Cancel, kFinger, false},
    {"tap", Kind::Tap, kFinger | kPoint | kSpace | kPath, false},
    {"key", Kind::KeyPress, kKey, false},
    {"mousedown", Kind::MouseDown, kButton | kPoint, true},
    {"mousemove", Kind::MouseMove, kPoint, true},
    {"mouseup", Kind::MouseUp, kButton | kPoint, false},
};

// Works in one pass over the source, so the tilde written for a slash is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {  // JSON pointer escaping
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// The range is checked in 64 bits before narrowing; otherwise 4294967297 would wrap to 1 and pass.
// A value written as 3.0 is a float to the parser and is refused. `out` is untouched on failure,
// so the event's default stays.
bool ReadInt(const json& v, int lo, int hi, int& out) {
    if (!v.is_number_integer()) return false;
    auto x = v.get<int64_t>();
    if (x < lo || x > hi) return false;
    out = static_cast<int>(x);
    return true;
}

}  // namespace

// Replaces any earlier resolver. Passing an empty function removes it, and Resolve then logs an
// error for path taps.
void ScriptedInput::SetPathResolver(PathResolver resolver) { Resolver() = std::move(resolver); }

ScriptedInput& ScriptedInput::Add(ScriptedEvent e) {
    // The search starts at the first unfired event, so fired ones never shift and the cursor stays
    // valid. An event for a frame already past lands at the cursor and fires on the next poll.
    // upper_bound puts equals last: adding frame 10 to 5, 10, 10, 20 inserts it just before 20.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
                               [](int f, const ScriptedEvent& x) { return f < x.frame; });
    events_.insert(at, std::move(e));
    return *this;
}

namespace {
// Clears hasPoint, which defaults to true, so an event counts as having a point only once At has
// given it one.
ScriptedEvent Make(int frame, Kind kind, int finger = 0, int button = 0) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = kind;
    e.finger = finger;
    e.button = button;
    e.hasPoint = false;
    return e;
}
ScriptedEvent At(ScriptedEvent e, Vec2 p, PointSpace s = PointSpace::Screen) {
    e.point = p;
    e.space = s;
    e.hasPoint = true;
    return e;
}
}  // namespace

ScriptedInput& ScriptedInput::Down(int frame, int finger, Vec2 p, PointSpace s) {
    return Add(At(Make(frame, Kind::Down, finger), p, s));
}
ScriptedInput& ScriptedInput::Move(int frame, int finger, Vec2 p, PointSpace s) {
    return Add(At(Make(frame, Kind::Move, finger), p, s));
}
// With no point, Poll marks the event as having no position, and Resolve is not called for it.
ScriptedInput& ScriptedInput::Up(int frame, int finger) { return Add(Make(frame, Kind::Up, finger)); }
ScriptedInput& ScriptedInput::Up(int frame, int finger, Vec2 p, PointSpace s) {
    return Add(At(Make(frame, Kind::Up, finger), p, s));
}
ScriptedInput& ScriptedInput::Cancel(int frame, int finger) { return Add(Make(frame, Kind::Cancel, finger)); }
ScriptedInput& ScriptedInput::Tap(int frame, Vec2 p, PointSpace s, int finger) {
    return Add(At(Make(frame, Kind::Tap, finger), p, s));
}
// hasPoint stays false here; Poll sees the non-empty path and asks Resolve for the position.
ScriptedInput& ScriptedInput::TapPath(int frame, std::string path, int finger) {
    ScriptedEvent e = Make(frame, Kind::Tap, finger);
    e.path = std::move(path);
    return Add(std::move(e));
}
ScriptedInput& ScriptedInput::KeyPress(int frame, Key k) {
    ScriptedEvent e = Make(frame, Kind::KeyPress);
    e.key = k;
    return Add(std::move(e));
}
ScriptedInput& ScriptedInput::MouseDown(int frame, int button, Vec2 p) {
    return Add(At(Make(frame, Kind::MouseDown, 0, button), p));
}
ScriptedInput& ScriptedInput::MouseMove(int frame, Vec2 p) { return Add(At(Make(frame, Kind::MouseMove), p)); }
ScriptedInput& ScriptedInput::MouseUp(int frame, int button) { return Add(Make(frame, Kind::MouseUp, 0, button)); }

// A path takes precedence over the point and its space. On false the reason has been logged, apart
// from a space outside the enum, and Poll drops the event.
bool ScriptedInput::Resolve(const ScriptedEvent& e, Vec2& out) {
    // Made only for an error: resolving runs at every scripted touch.
    auto where = [&e] { return "scripted input, frame " + std::to_string(e.frame); };
    if (!e.path.empty()) {
        std::string error;
        // Calling an empty std::function would throw, so a missing resolver is caught here and
        // costs only this tap.
        if (!Resolver()) {
            Log::Error("cannot tap '" + e.path + "': no UI module to find it", where());
            return false;
        }
        if (!Resolver()(e.path, out, error)) {
            Log::Error("cannot tap '" + e.path + "': " + error, where());
            return false;
        }
        return true;
    }
    switch (e.space) {
        case PointSpace::Screen:
            out = e.point;
            return true;
        case PointSpace::Viewport:
            // Uses the screen size at firing time: (0.5, 0.5) on an 800 x 600 screen gives (400,
            // 300).
            out = {e.point.x * static_cast<float>(Screen::width), e.point.y * static_cast<float>(Screen::height)};
            return true;
        case PointSpace::World: {
            Camera* cam = Camera::main();
            if (!cam) {
                Log::Error("a world point needs a main camera and there is none", where());
                return false;
            }
            // A scripted world point has no depth of its own, so it is taken on the z = 0 plane.
            out = cam->WorldToScreenPoint(Vec3{e.point.x, e.point.y, 0}).xy();
            return true;
        }
    }
    return false;
}

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
    // Incremented before anything is compared, so the first poll after construction or a load is
    // frame 1.
    ++frame_;
    // Second halves of last frame's taps and key presses come first.
    for (auto& f : followUps_)
        if (f.frame <= frame_) out.push_back(f.event);
    // Releases go out ahead of this frame's new events so that back-to-back taps work: with taps
    // of one finger at frames 10 and 11, poll 11 emits the first tap's up and then the second's
    // down.
    std::erase_if(followUps_, [&](const FollowUp& f) { return f.frame <= frame_; });

    // Relies on the list being sorted, as it stops at the first event still in the future. The
    // cursor also moves on past an event that fails to resolve, so that event is dropped and not
    // retried.
    for (; next_ < events_.size() && events_[next_].frame <= frame_; ++next_) {
        const ScriptedEvent& e = events_[next_];
        InputEvent ev;
        ev.id = e.finger;
        ev.hasPosition = e.hasPoint || !e.path.empty();
        // Events without a position, such as keys and cancels, skip resolving and need no camera.
        // A tap that fails here leaves before its follow-up is queued, so no release arrives
        // without a press.
        if (ev.hasPosition && !Resolve(e, ev.position)) continue;
        switch (e.kind) {
            case Kind::Down: ev.type = InputEventType::FingerDown; break;
            case Kind::Move: ev.type = InputEventType::FingerMove; break;
            case Kind::Up: ev.type = InputEventType::FingerUp; break;
            case Kind::Cancel: ev.type = InputEventType::FingerCancel; break;
            case Kind::Tap:
                ev.type = InputEventType::FingerDown;
                // The follow-up copies the event with its point already resolved, so the release
                // lands where the press did even if the camera or the UI object moves in between.
                // Only the copy's type is changed; `ev` still goes out as the press.
                followUps_.push_back({frame_ + 1, ev});
                followUps_.back().event.type = InputEventType::FingerUp;
                break;
            case Kind::KeyPress:
                ev.type = InputEventType::KeyDown;
                ev.key = e.key;
                // Same split as a tap: a key at frame 20 goes down in poll 20 and up in poll 21.
                followUps_.push_back({frame_ + 1, ev});
                followUps_.back().event.type = InputEventType::KeyUp;
                break;
            case Kind::MouseDown: ev.type = InputEventType::MouseDown; ev.id = e.button; break;
            case Kind::MouseMove: ev.type = InputEventType::MouseMove; break;
            case Kind::MouseUp: ev.type = InputEventType::MouseUp; ev.id = e.button; break;
        }
        out.push_back(ev);
    }
}

// Collects as many errors as it can in one pass. `errors` may already hold entries, so success is
// judged by whether the count grew; `out` is replaced only on success.
bool ScriptedInput::Read(const json& j, std::vector<ScriptedEvent>& out, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    if (!j.is_object()) {
        errors.push_back("(root): expected an object with \"events\"");
        return false;
    }
    for (auto& [k, v] : j.items())
        if (k != "events") errors.push_back("/" + Escape(k) + ": unknown field");
    auto list = j.find("events");
    if (list == j.end()) {
        errors.push_back("/events: missing");
        return false;
    }
    if (!list->is_array()) {
        errors.push_back("/events: expected a list");
        return false;
    }
    std::vector<ScriptedEvent> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& v = (*list)[i];
        const std::string at = "/events/" + std::to_string(i);
        // An empty `field` blames the event as a whole: "/events/3: ..." instead of
        // "/events/3/frame: ...".
        auto fail = [&](const std::string& field, const std::string& what) {
            errors.push_back(at + (field.empty() ? "" : "/" + field) + ": " + what);
        };
        if (!v.is_object()) {
            fail("", "expected an object");
            continue;
        }
        ScriptedEvent e;
        bool ok = true;
        auto frame = v.find("frame");
        if (frame == v.end()) ok = false, fail("frame", "missing");
        else if (!ReadInt(*frame, 1, limits::kMaxFrame, e.frame))
            ok = false, fail("frame", "expected an integer from 1 to " + std::to_string(limits::kMaxFrame));

        const TypeInfo* type = nullptr;
        auto t = v.find("type");
        if (t == v.end()) {
            fail("type", "missing");
        } else if (t->is_string()) {
            for (const TypeInfo& info : kTypes)
                if (t->get<std::string>() == info.name) type = &info;
        }
        if (t != v.end() && !type) {
            std::string names;
            for (const TypeInfo& info : kTypes) names += std::string(names.empty() ? "" : ", ") + info.name;
            fail("type", "expected one of " + names);
        }
        // The remaining checks need the type's table row. The error is already recorded, so
        // skipping the event still makes the read fail.
        if (!type) continue;
        e.kind = type->kind;

        for (auto& [k, field] : v.items()) {
            unsigned bit = 0;
            if (k == "finger") bit = kFinger;
            else if (k == "button") bit = kButton;
            else if (k == "x" || k == "y") bit = kPoint;
            else if (k == "space") bit = kSpace;
            else if (k == "key") bit = kKey;
            else if (k == "path") bit = kPath;
            if (k == "frame" || k == "type") continue;
            if (!bit) ok = false, fail(Escape(k), "unknown field");
            else if (!(type->fields & bit))
                ok = false, fail(Escape(k), std::string("not used by \"") + type->name + "\" events");
        }
        if (auto f = v.find("finger"); f != v.end() && !ReadInt(*f, 0, 1000, e.finger))
            ok = false, fail("finger", "expected an integer from 0 to 1000");
        if (auto b = v.find("button"); b != v.end() && !ReadInt(*b, 0, 2, e.button))
            ok = false, fail("button", "expected 0 (left), 1 (right) or 2 (middle)");
        if (auto s = v.find("space"); s != v.end()) {
            std::string name = s->is_string() ? s->get<std::string>() : "";
            if (name == "screen") e.space = PointSpace::Screen;
            else if (name == "viewport") e.space = PointSpace::Viewport;
            else if (name == "world") e.space = PointSpace::World;
            else ok = false, fail("space", "expected \"screen\", \"viewport\" or \"world\"");
        }
        auto x = v.find("x"), y = v.find("y");
        // Either coordinate alone sets this, so a lone x is reported as a missing y and not
        // silently ignored.
        e.hasPoint = x != v.end() || y != v.end();
        if (e.hasPoint) {
            for (auto [name, it, dst] : {std::tuple{"x", x, &e.point.x}, std::tuple{"y", y, &e.point.y}}) {
                if (it == v.end()) ok = false, fail(name, "missing (x and y go together)");
                else if (!it->is_number() || !detail::FloatFits(*it, *dst)) ok = false, fail(name, "expected a number finite in single precision");
            }
        }
        if (auto p = v.find("path"); p != v.end()) {
            if (!p->is_string() || p->get<std::string>().empty()) ok = false, fail("path", "expected an object path");
            else e.path = p->get<std::string>();
            if (e.hasPoint) ok = false, fail("path", "a tap takes either a path or x and y, not both");
        }
        if (type->kind == Kind::KeyPress) {
            auto k = v.find("key");
            if (k == v.end()) ok = false, fail("key", "missing");
            else if (!k->is_string() || (e.key = KeyFromName(k->get<std::string>())) == Key::Unknown)
                ok = false, fail("key", "expected a key name such as \"Escape\", \"Space\", \"Enter\" or \"R\"");
        }
        // Far points overflow the ray casts that follow a touch.
        if (e.hasPoint && ok) {
            float bound = e.space == PointSpace::World ? limits::kMaxCoordinate : limits::kMaxScreenCoordinate;
            if (!limits::Within(e.point.x, bound) || !limits::Within(e.point.y, bound))
                ok = false, fail("", std::string("x and y must lie within -") + std::to_string(static_cast<long>(bound)) + " to " +
                                         std::to_string(static_cast<long>(bound)) + (e.space == PointSpace::World ? " (world units)" : ""));
        }
        // A tap needs x and y only when it has no path.
        bool needsPoint = type->needsPoint || (type->kind == Kind::Tap && e.path.empty());
        if (needsPoint && !e.hasPoint && ok) ok = false, fail("", std::string("\"") + type->name + "\" needs x and y");
        if (ok) read.push_back(std::move(e));
    }
    if (errors.size() != before) return false;
    // Poll needs frame order, and the sort must be stable so that a down and a move written for
    // the same frame keep their order in the file.
    std::stable_sort(read.begin(), read.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    out = std::move(read);
    return true;
}

bool ScriptedInput::LoadJson(std::string_view text, std::string_view origin) {
    json j;
    std::string deep;
    // Depth is checked on the raw text, so an overly nested document is refused before a tree is
    // built from it.
    if (!limits::CheckJsonDepth(text, limits::kMaxJsonDepth, deep)) {
        Log::Error("input timeline: " + deep, origin);
        return false;
    }
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {  // bad syntax, or a number no double holds
        Log::Error(std::string("input timeline is not valid JSON: ") + e.what(), origin);
        return false;
    }
    std::vector<ScriptedEvent> read;
    std::vector<std::string> errors;
    if (!Read(j, read, errors)) {
        for (auto& e : errors) Log::Error("input timeline " + e, origin);
        return false;
    }
    // Nothing above this point touches the running timeline. The cursor, follow-ups and frame
    // counter belong to the old list and must be reset along with it.
    events_ = std::move(read);
    next_ = 0;
    followUps_.clear();
    frame_ = 0;
    return true;
}

bool ScriptedInput::LoadFile(const std::string& path) {
    // Only a regular file of bounded size: a FIFO would block, a device never end.
    std::error_code ec;
    // The error_code overloads keep these calls from throwing. A path that does not exist skips
    // this check and is reported by the failed open below. If the size cannot be read, file_size
    // returns the largest possible value, which also ends in refusal.
    if (std::filesystem::exists(path, ec) &&
        (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > limits::kMaxFileBytes)) {
        Log::Error("input timeline is not a regular file of at most " + std::to_string(limits::kMaxFileBytes) + " bytes", path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot open input timeline", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadJson(ss.str(), path);
}

}  // namespace glint
