/*
 * Turns runtime activity into one growing JSON array and, on request, a snapshot of the end state.
 * The constructor hooks callbacks into the log, preferences, analytics, URL opening and scene
 * loading; each builds a small object with a "type" and passes it to Add, which stamps the frame.
 * Finish copies that array and reads everything else live, so its result depends on when it is
 * called.
 */
#include "app/trace.h"

#include "app/browser_names.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/services/analytics_service.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

namespace glint {
using nlohmann::json;

TraceRecorder::TraceRecorder(Runtime& rt) : rt_(rt) {
    logSink_ = Log::AddSink([this](const LogLine& l) {
        // A message "no sprite" with context "Ball" is stored as "no sprite (Ball)"; an empty
        // context adds no brackets.
        std::string message = l.context.empty() ? l.message : l.message + " (" + l.context + ")";
        Add({{"type", "log"}, {"level", ToString(l.level)}, {"message", message}});
    });
    prefsObserver_ = Preferences::AddObserver([this](const PrefChange& c) {
        // Every operation other than DeleteAll is recorded as "set".
        if (c.op == PrefChange::DeleteAll) Add({{"type", "prefs"}, {"op", "deleteAll"}});
        else Add({{"type", "prefs"}, {"op", "set"}, {"key", c.key}, {"value", c.value}});
    });
    analyticsObserver_ = Analytics::AddObserver([this](const AnalyticsEvent& e) {
        json params = json::object();
        for (auto& [key, value] : e.params) {
            const std::string& k = key;  // clang 14 cannot capture a structured binding
            // The visit assigns the held alternative itself, so a number stays a JSON number
            // instead of becoming text.
            std::visit([&](const auto& x) { params[k] = x; }, value);
        }
        Add({{"type", browser::trace::kAnalytics}, {"name", e.name}, {"params", params}});
    });
    urlObserver_ = Application::AddUrlObserver([this](const std::string& url) { Add({{"type", "openURL"}, {"url", url}}); });
    sceneSub_ = rt_.scenes().sceneLoaded.Subscribe([this] {
        Add({{"type", browser::trace::kSceneLoaded}, {"index", rt_.scenes().activeIndex()}, {"name", rt_.scenes().activeName()}});
    });
}

TraceRecorder::~TraceRecorder() {
    // These callbacks capture this, so they are removed before events_ is destroyed.
    Log::RemoveSink(logSink_);
    Preferences::RemoveObserver(prefsObserver_);
    Analytics::RemoveObserver(analyticsObserver_);
    Application::RemoveUrlObserver(urlObserver_);
    rt_.scenes().sceneLoaded.Unsubscribe(sceneSub_);
}

void TraceRecorder::Add(json event) {
    event["frame"] = Time::frameCount;
    // Events are only appended, which lets the window's frame loop send new ones by remembering an
    // index.
    events_.push_back(std::move(event));
}

json TraceRecorder::Finish() const {
    json out;
    out["events"] = events_;
    json prefs = json::object();
    // Copies the whole store, including keys written before recording began.
    for (auto& [k, v] : Preferences::Store().All()) prefs[k] = v;
    out["prefs"] = prefs;
    out["scene"] = {{"index", rt_.scenes().activeIndex()}, {"name", rt_.scenes().activeName()}};
    json objects = json::object();
    for (auto& name : watched_) {
        GameObject* found = nullptr;
        // When several objects share a name, the first in the runtime's order is reported.
        for (GameObject* go : rt_.objects())
            if (go->name() == name) {
                found = go;
                break;
            }
        if (!found) {
            // A null entry tells a missing object from an inactive one, which has "active" false.
            objects[name] = nullptr;
            continue;
        }
        Vec3 p = found->transform()->position();
        json o = {{"active", found->activeInHierarchy()},
                  {"position", {p.x, p.y}},
                  {"angle", found->transform()->eulerAngles().z},
                  {"layer", rt_.project().LayerName(found->layer())}};
        // Without a Rigidbody2D the default value is written, so "velocity" is still present.
        Vec2 v;
        if (auto* rb = found->GetComponent<Rigidbody2D>()) v = rb->velocity();
        o["velocity"] = {v.x, v.y};
        objects[name] = o;
    }
    out["objects"] = objects;
    return out;
}

}  // namespace glint
