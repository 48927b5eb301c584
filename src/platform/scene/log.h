#pragma once
// The debug log: every recoverable problem of the game and the runtime goes here.
// Sinks receive each line; tests install a capturing sink, the app prints to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
    std::string context;  // object or file the line is about; may be empty
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});

    // Returns an id for RemoveSink. The stderr sink is installed by the app, not by default,
    // so tests stay quiet unless they ask.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void InstallStderrSink();
};

// Collects every line written while it lives; the usual test fixture.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;  // substring match
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace glint
