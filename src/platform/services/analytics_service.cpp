/*
 * Sends each custom event first to the observers and then to the one installed sink, all through a
 * single process-wide state. The file sink turns an event into a line of JSON stamped with the
 * time of writing and a session id. A sink that returns false or throws costs one log warning
 * until UseSink is called again.
 */
#include "platform/services/analytics_service.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/scene/log.h"
#include "platform/services/data_folder.h"

namespace glint {
namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // Only the part below a second, since strftime writes whole seconds: 1234567 ms leaves 567,
    // printed as ".567Z".
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(millis));
    return buf;
}

struct AnalyticsState {
    AnalyticsSink* sink = nullptr;
    bool warned = false;  // once per installed sink: a dead sink must not flood the log
    bool enabled = true;
    std::vector<std::pair<int, Analytics::Observer>> observers;
    // The copy an event is told from (an observer may remove itself), kept between events.
    std::vector<std::pair<int, Analytics::Observer>> telling;
    bool notifying = false;
    int nextId = 1;
};
// Built on first use, so observers and sinks can be registered during static initialisation.
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

}  // namespace

// Four 32-bit words, each padded to 8 hex digits, make 32 characters plus the terminator. The
// static initialiser runs once, so later calls return the same text.
const std::string& AnalyticsSessionId() {
    static const std::string id = [] {
        std::random_device device;
        std::uniform_int_distribution<uint32_t> word;
        char buf[33];
        std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", word(device), word(device), word(device),
                      word(device));
        return std::string(buf);
    }();
    return id;
}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    // A bare file name has no parent folder to create. Errors from creating one go into `ec`
    // instead of being thrown; if the folder is really unusable, the open below fails and is
    // logged.
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    out_.open(path_, std::ios::app | std::ios::binary);
    if (!out_) Log::Error("Cannot open the analytics log; events are not recorded", path_);
}

bool JsonLinesAnalyticsSink::Write(const AnalyticsEvent& event) {
    if (!out_) return false;
    // ordered_json keeps the parameters in the order the game added them.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A parameter name that occurs twice keeps its first place in the object but takes the last
    // value.
    for (const auto& param : event.params)
        std::visit([&](const auto& v) { params[param.first] = v; }, param.second);
    nlohmann::ordered_json line{
        {"name", event.name}, {"params", params}, {"time", UtcNow()}, {"session", AnalyticsSessionId()}};
    // Replace rather than throw on bad UTF-8 in names the level data made up.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per event, so a failed write shows in the stream state returned here rather than at
    // some later event, and finished lines do not wait in the buffer.
    out_.flush();
    return static_cast<bool>(out_);
}

// `index` must be below params.size(); it is not checked. A value holding a number becomes a
// string.
void AnalyticsEvent::SetString(size_t index, const std::string& value) {
    AnalyticsValue& v = params[index].second;
    if (auto* s = std::get_if<std::string>(&v)) s->assign(value);
    else v = value;
}

void Analytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    // Checked here as well so that a disabled service does not pay for copying the name and
    // parameters.
    if (!State().enabled) return;
    CustomEvent(AnalyticsEvent{name, params});
}

void Analytics::CustomEvent(const AnalyticsEvent& event) {
    auto& s = State();
    if (!s.enabled) return;
    const std::string& name = event.name;
    if (s.notifying) {  // an event sent by an observer
        // `telling` is being walked further up the stack, so refilling it would destroy the very
        // function that is running. A nested event therefore gets its own copy, which also
        // includes observers added since the outer event began.
        auto nested = s.observers;
        for (auto& [id, observer] : nested) observer(event);
    } else {
        s.notifying = true;
        // Observers are called from the copy, so adding or removing one during the walk takes
        // effect from the next event; one removed midway may still be told of this one.
        s.telling.assign(s.observers.begin(), s.observers.end());
        for (auto& [id, observer] : s.telling) observer(event);
        s.telling.clear();
        s.notifying = false;
    }
    if (!s.sink) return;

    bool delivered = false;
    // Stands when Write returns false; a throw replaces it with its own reason.
    std::string why = "the sink refused it";
    try {
        delivered = s.sink->Write(event);
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown exception";
    }
    if (!delivered && !s.warned) {
        s.warned = true;
        Log::Warning("Analytics event \"" + name + "\" was not recorded (" + why +
                         "); further failures of this sink are not reported",
                     "analytics");
    }
}

void Analytics::UseSink(AnalyticsSink* sink) {
    auto& s = State();
    s.sink = sink;
    // Each installation gets its own single warning, even when the same sink is installed again.
    s.warned = false;
}
void Analytics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Analytics::Enabled() { return State().enabled; }

int Analytics::AddObserver(Observer observer) {
    auto& s = State();
    s.observers.emplace_back(s.nextId, std::move(observer));
    // Room for the copy observers are told from, made here, never while they are told from it.
    if (!s.notifying) s.telling.reserve(s.observers.capacity());
    // Ids start at 1 and count up without reuse, so a stale id cannot remove a later observer.
    return s.nextId++;
}
void Analytics::RemoveObserver(int id) {
    std::erase_if(State().observers, [id](const auto& entry) { return entry.first == id; });
}

std::string DefaultAnalyticsPath(const std::string& dataDir) {
    std::string folder = UserDataFolder(dataDir);
    // Joined without adding a separator, so the folder text has to end with one.
    return folder.empty() ? std::string() : folder + "analytics.jsonl";
}

}  // namespace glint
