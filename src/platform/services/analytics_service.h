#pragma once
// The analytics service: named custom events with typed parameters, handed to one sink.
// Whatever the sink does, the game never sees a failure.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace glint {

using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;  // in the order added

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;

    // The value of the parameter at `index`, set in place (its room kept when it was already a
    // string of that size); for events built once and sent many times.
    void SetString(size_t index, const std::string& value);
    void SetNumber(size_t index, double value) { params[index].second = value; }
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual bool Write(const AnalyticsEvent& event) = 0;  // false (or a throw): not delivered
};

class MemoryAnalyticsSink : public AnalyticsSink {
public:
    bool Write(const AnalyticsEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<AnalyticsEvent> events;
};

// Appends one JSON object per line: {"name", "params", "time" (UTC), "session"}.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonLinesAnalyticsSink(std::string path);
    bool Write(const AnalyticsEvent& event) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
};

// A random id shared by every event of this process.
const std::string& AnalyticsSessionId();

class Analytics {
public:
    using Observer = std::function<void(const AnalyticsEvent&)>;

    static void CustomEvent(const std::string& name, const AnalyticsParams& params = {});
    // An event the caller keeps and refills (names and parameters made ahead, values changed in
    // place), so sending it in play makes no copy.
    static void CustomEvent(const AnalyticsEvent& event);
    static void UseSink(AnalyticsSink* sink);  // not owned; nullptr: events reach observers only
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Told about every event sent while enabled; the headless runner traces these.
    static int AddObserver(Observer observer);
    static void RemoveObserver(int id);
};

// "analytics.jsonl" in UserDataFolder(dataDir); empty when there is no folder.
std::string DefaultAnalyticsPath(const std::string& dataDir = {});

}  // namespace glint
