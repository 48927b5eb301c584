#pragma once
// The debug log: every recoverable problem of the game and the runtime goes here.
// Sinks receive each line; tests install a capturing sink, the app prints to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);  // "info", "warning", "error" (static strings)

// One line as the sinks receive it.
struct LogLine {
    LogLevel level;
    std::string message;
    std::string context;  // object or file the line is about; may be empty
};

// Process-wide: lines go to every installed sink in the order they were added; with no sink a
// line goes nowhere.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});  // at `level`

    // Returns an id for RemoveSink. The stderr sink is installed by the app, not by default,
    // so tests stay quiet unless they ask.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);    // an unknown id does nothing
    static void InstallStderrSink();   // "[level] message (context)" lines on stderr
};

// Collects every line written while it lives; the usual test fixture.
class LogCapture {
public:
    LogCapture();   // installs its sink
    ~LogCapture();  // removes it
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;  // substring match
    int Count(LogLevel level) const;  // lines at exactly that level
    void Clear() { lines_.clear(); }  // forgets the lines so far; goes on collecting

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace glint
