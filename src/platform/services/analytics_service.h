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

using AnalyticsValue = std::variant<std::string, int64_t, double>;  // a parameter's value: text, whole or real number
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;  // in the order added

// One custom event as sinks and observers receive it.
struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;

    // The value of the parameter at `index`, set in place (its room kept when it was already a
    // string of that size); for events built once and sent many times.
    void SetString(size_t index, const std::string& value);
    void SetNumber(size_t index, double value) { params[index].second = value; }
};

// Where events go (not owned by the service); called on the game's thread.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual bool Write(const AnalyticsEvent& event) = 0;  // false (or a throw): not delivered
};

// Keeps every event in `events`; never fails.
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
    explicit JsonLinesAnalyticsSink(std::string path);  // creates the folder and appends to the file; an unopenable file is logged once
    bool Write(const AnalyticsEvent& event) override;  // false while the file is not open or a write fails
    const std::string& path() const { return path_; }  // the file it was given

private:
    std::string path_;
    std::ofstream out_;
};

// A random id shared by every event of this process.
const std::string& AnalyticsSessionId();

// Process-wide; on until SetEnabled(false). Events made while disabled go nowhere.
class Analytics {
public:
    using Observer = std::function<void(const AnalyticsEvent&)>;

    // Hands the event to every observer, then to the sink; the first failure of a sink (false or
    // a throw) is logged once, and the game goes on.
    static void CustomEvent(const std::string& name, const AnalyticsParams& params = {});
    // An event the caller keeps and refills (names and parameters made ahead, values changed in
    // place), so sending it in play makes no copy.
    static void CustomEvent(const AnalyticsEvent& event);
    static void UseSink(AnalyticsSink* sink);  // not owned; nullptr: events reach observers only
    static void SetEnabled(bool enabled);  // off: CustomEvent does nothing
    static bool Enabled();  // on unless SetEnabled(false)

    // Told about every event sent while enabled; the headless runner traces these.
    static int AddObserver(Observer observer);  // returns an id for RemoveObserver
    static void RemoveObserver(int id);  // an unknown id does nothing
};

// "analytics.jsonl" in UserDataFolder(dataDir); empty when there is no folder.
std::string DefaultAnalyticsPath(const std::string& dataDir = {});

}  // namespace glint
