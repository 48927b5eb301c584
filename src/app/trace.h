#pragma once
// The JSON trace of a headless run: scene loads, log lines, preference writes, analytics events
// and opened addresses, each with its frame; then the final store, the active scene and the
// watched objects. docs/replay-format.md describes it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/runtime.h"

namespace glint {

class TraceRecorder {
public:
    explicit TraceRecorder(Runtime& rt);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    void Watch(std::string objectName) { watched_.push_back(std::move(objectName)); }
    const nlohmann::json& events() const { return events_; }
    // The whole trace as of now: "events", "prefs", "scene", "objects".
    nlohmann::json Finish() const;

private:
    void Add(nlohmann::json event);

    Runtime& rt_;
    nlohmann::json events_ = nlohmann::json::array();
    std::vector<std::string> watched_;
    int logSink_ = 0, prefsObserver_ = 0, analyticsObserver_ = 0, urlObserver_ = 0, sceneSub_ = 0;
};

}  // namespace glint
