/*
 * Fans each log line out to a process-wide list of sinks, and formats numbers for messages. The
 * level shortcuts all go through Write, which builds one LogLine and hands it to the sinks in
 * order of adding. LogCapture is itself a sink: it registers on construction, stores lines, and
 * unregisters on destruction.
 */
#include "platform/scene/log.h"

#include "platform/scene/refusal.h"

#include <cstdio>
#include <utility>

namespace glint {
namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
// A function-local static is built on first use, so a sink can be added even during another file's
// static initialisation.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumeration.
    return "info";
}

void Log::Info(std::string_view m, std::string_view c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, std::string_view c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, std::string_view c) { Write(LogLevel::Error, m, c); }

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
    // The text is copied into the line, so the caller's views need to last only for this call.
    LogLine line{level, std::string(message), std::string(context)};
    // A sink may remove itself while we deliver: iterate over a copy of the ids.
    auto sinks = Sinks();
    // A sink added during delivery first hears the next line; one removed meanwhile is still in
    // this copy.
    for (auto& entry : sinks) entry.sink(line);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::InstallStderrSink() {
    AddSink([](const LogLine& line) {
        if (line.context.empty())
            std::fprintf(stderr, "[%s] %s\n", ToString(line.level), line.message.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", ToString(line.level), line.message.c_str(),
                         line.context.c_str());
    });
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must remove it.
    id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    // The text may match in either the message or the context; an empty text matches any line of
    // that level.
    for (auto& l : lines_)
        if (l.level == level && (l.message.find(text) != std::string::npos ||
                                 l.context.find(text) != std::string::npos))
            return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace glint

namespace glint {
std::string RefusedNumber(double v) {
    char buf[32];
    // %g keeps six significant digits: 1234567 becomes "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace glint
