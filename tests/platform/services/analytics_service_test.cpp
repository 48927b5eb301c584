/*
 * Checks the path of a custom event through the static Analytics class: CustomEvent hands it to
 * the installed sink and to the registered observers, and trouble in a sink must not reach the
 * caller. The sinks used here keep events in memory, write them as JSON lines, or fail on purpose.
 * The sink, the enabled flag and the observer list are shared by the whole process, so the fixture
 * resets the first two after each test and the tests remove their observers by id.
 */
#include "platform/services/analytics_service.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/scene/log.h"
#include "platform/services/temp_dir.h"

namespace glint {
namespace {

using test::ReadFile;
using test::WriteFile;

// "2027-01-04T21:05:09.123Z": UTC to the millisecond, as the lines are written.
bool IsUtcMilliseconds(const std::string& t) {
    // A 'd' stands for one digit and other characters for themselves. The sizes are compared
    // first, which keeps the indexing of both strings in range.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (t.size() != shape.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != shape[i]) return false;
    return true;
}

class AnalyticsTest : public test::TempDirTest {
protected:
    void TearDown() override {
        // The sinks are locals of the test bodies and are gone by now, so the pointer is dropped
        // before another test can send through it.
        Analytics::UseSink(nullptr);
        Analytics::SetEnabled(true);
        TempDirTest::TearDown();
    }
    const AnalyticsParams launch_{{"level", int64_t{3}}, {"angle", 22.5}, {"scene", std::string("LEVEL_003")}};
};

TEST_F(AnalyticsTest, EventsReachSinkAndObserversWithTypesKept) {
    MemoryAnalyticsSink sink;
    Analytics::UseSink(&sink);
    std::vector<AnalyticsEvent> observed;
    int id = Analytics::AddObserver([&](const AnalyticsEvent& e) { observed.push_back(e); });
    Analytics::CustomEvent("LaunchDetails", {{"attempt", 2}, {"angle", 45.0}, {"level", "LEVEL_003"}});
    Analytics::RemoveObserver(id);
    Analytics::CustomEvent("AppLaunch", {});

    ASSERT_EQ(sink.events.size(), 2u);
    const auto& params = sink.events[0].params;
    EXPECT_EQ(sink.events[0].name, "LaunchDetails");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].first, "attempt");
    // std::get throws when the variant holds another type, so this checks that a plain int was
    // stored as int64_t as well as its value.
    EXPECT_EQ(std::get<int64_t>(params[0].second), 2);
    EXPECT_EQ(std::get<double>(params[1].second), 45.0);
    EXPECT_EQ(std::get<std::string>(params[2].second), "LEVEL_003");
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].params, params);
}

TEST_F(AnalyticsTest, JsonLinesKeepTypesAndOrder) {
    const std::string path = Path("logs/analytics.jsonl");
    JsonLinesAnalyticsSink sink(path);
    Analytics::UseSink(&sink);
    Analytics::CustomEvent("LaunchDetails", launch_);
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and the parser below throws on malformed
    // text, so reading this line back shows that the sink made it valid.
    Analytics::CustomEvent("EndDetails", {{"name\xff", "bad utf-8 \xfe"}});

    std::istringstream lines(ReadFile(path));
    // The ordered type keeps the keys as they stand in the file. The default json type sorts them,
    // and "angle" would come before "level".
    std::vector<nlohmann::ordered_json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(events.size(), 2u);

    const auto& first = events[0];
    EXPECT_EQ(first["name"], "LaunchDetails");
    const auto& params = first["params"];
    ASSERT_TRUE(params.is_object());
    EXPECT_EQ(params.begin().key(), "level");
    EXPECT_TRUE(params["level"].is_number_integer());
    EXPECT_EQ(params["level"], 3);
    EXPECT_TRUE(params["angle"].is_number_float());
    EXPECT_EQ(params["angle"], 22.5);
    EXPECT_TRUE(params["scene"].is_string());
    EXPECT_TRUE(IsUtcMilliseconds(first["time"].get<std::string>())) << first["time"];
    EXPECT_FALSE(first["session"].get<std::string>().empty());
    EXPECT_EQ(events[1]["session"], first["session"]);
    EXPECT_EQ(events[1]["name"], "EndDetails");
}

class BrokenSink : public AnalyticsSink {
public:
    explicit BrokenSink(bool throws) : throws_(throws) {}
    bool Write(const AnalyticsEvent&) override {
        // Counted before failing, so three calls show that the sink is still tried after its first
        // failure.
        ++calls;
        if (throws_) throw std::runtime_error("disk on fire");
        return false;
    }
    int calls = 0;

private:
    bool throws_;
};

TEST_F(AnalyticsTest, FailingSinkWarnsOnceAndTheGameGoesOn) {
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "returns false");
        BrokenSink sink(throws);
        Analytics::UseSink(&sink);
        int observed = 0;
        int id = Analytics::AddObserver([&](const AnalyticsEvent&) { ++observed; });
        LogCapture log;
        for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(Analytics::CustomEvent("LaunchDetails", launch_));
        Analytics::RemoveObserver(id);
        EXPECT_EQ(sink.calls, 3);
        EXPECT_EQ(observed, 3);
        // One warning for three failures, and again one in the second round: installing a new sink
        // starts the warning afresh.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        if (throws) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "disk on fire"));
        }
    }
}

TEST_F(AnalyticsTest, UnwritableLogFileIsASinkFailure) {
    // A regular file stands where the log's folder would have to be, so the path below it cannot
    // be opened.
    WriteFile(Path("file"), "x");
    LogCapture log;
    JsonLinesAnalyticsSink sink(Path("file/analytics.jsonl"));
    Analytics::UseSink(&sink);
    EXPECT_NO_THROW(Analytics::CustomEvent("AppLaunch", {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, Path("file/analytics.jsonl")));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// An observer that adds observers while it is told: the event in progress reaches only those
// there before it, the next event every one.
TEST_F(AnalyticsTest, AnObserverAddedWhileToldHearsTheNextEvent) {
    MemoryAnalyticsSink sink;
    Analytics::UseSink(&sink);
    int added = 0, heard = 0;
    std::vector<int> ids;
    ids.push_back(Analytics::AddObserver([&](const AnalyticsEvent&) {
        // Adds on the first event alone. That is why the second event raises heard by exactly 64,
        // one call for each added observer.
        if (added++ == 0)
            for (int i = 0; i < 64; ++i) ids.push_back(Analytics::AddObserver([&](const AnalyticsEvent&) { ++heard; }));
    }));
    int after = 0;  // told after the one that adds, from the same copy of the list
    ids.push_back(Analytics::AddObserver([&](const AnalyticsEvent&) { ++after; }));
    Analytics::CustomEvent("LaunchDetails", launch_);
    EXPECT_EQ(heard, 0);
    Analytics::CustomEvent("LaunchDetails", launch_);
    EXPECT_EQ(heard, 64);
    EXPECT_EQ(after, 2);
    // The observers refer to locals of this test, so they must be removed before it returns.
    for (int id : ids) Analytics::RemoveObserver(id);
}

TEST_F(AnalyticsTest, DisabledSendsNothing) {
    MemoryAnalyticsSink sink;
    Analytics::UseSink(&sink);
    int observed = 0;
    int id = Analytics::AddObserver([&](const AnalyticsEvent&) { ++observed; });
    Analytics::SetEnabled(false);
    Analytics::CustomEvent("LaunchDetails", launch_);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(observed, 0);
    Analytics::SetEnabled(true);
    Analytics::CustomEvent("LaunchDetails", launch_);
    Analytics::RemoveObserver(id);
    // One event, not two: what was sent while disabled is dropped, not held back for later.
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(observed, 1);
}

}  // namespace
}  // namespace glint
