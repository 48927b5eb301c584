// Found by the input-script fuzzer: a number no double holds (1e400) made the JSON reader throw
// past its handler and ended the run, where a bad timeline must be logged and change nothing.
#include <gtest/gtest.h>

#include "platform/input/scripted_input.h"
#include "platform/scene/log.h"

namespace glint {
namespace {

TEST(ScriptedInputRegression, NumberOutOfRangeIsRejectedAndLogged) {
    ScriptedInput input;
    input.Down(1, 0, Vec2(1, 1));
    LogCapture log;
    EXPECT_FALSE(input.LoadJson(R"({"events": [{"frame": 2, "type": "down", "x": 3333e3333, "y": 0}]})", "replay.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "number overflow") || log.Contains(LogLevel::Error, "3333e3333"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].context, "replay.json");
    EXPECT_EQ(input.events().size(), 1u);  // the old timeline is kept
}

// Points a float cannot hold, points far enough out to overflow the ray casts of a touch, frames
// whose arithmetic overflows and nesting that would exhaust the stack: each is a timeline error
// naming the event and field, and the old timeline stays.
TEST(ScriptedInputRegression, HostileValuesAreTimelineErrors) {
    struct Case {
        std::string event;
        std::string where;  // part of the message
    };
    const std::vector<Case> cases = {
        {R"({"frame": 2, "type": "down", "x": 1e39, "y": 0})", "/events/0/x: expected a number finite in single precision"},
        {R"({"frame": 2, "type": "down", "x": 0, "y": -1e39})", "/events/0/y: expected a number finite in single precision"},
        {R"({"frame": 2, "type": "tap", "space": "world", "x": 1e37, "y": 0})", "/events/0: x and y must lie within -100000"},
        {R"({"frame": 2, "type": "tap", "space": "screen", "x": 5, "y": 1e30})", "/events/0: x and y must lie within -1000000"},
        {R"({"frame": 2147483647, "type": "up"})", "/events/0/frame: expected an integer from 1 to"},
        {R"({"frame": 4294967297, "type": "up"})", "/events/0/frame: expected an integer from 1 to"},
        {"{\"frame\": 2, \"type\": \"up\", \"x\": " + std::string(200, '[') + std::string(200, ']') + "}", "nest deeper than 128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        ScriptedInput input;
        input.Down(1, 0, Vec2(1, 1));
        LogCapture log;
        EXPECT_FALSE(input.LoadJson("{\"events\": [" + c.event + "]}", "replay.json"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].message.find(c.where), std::string::npos) << log.lines()[0].message;
        EXPECT_EQ(log.lines()[0].context, "replay.json");
        EXPECT_EQ(input.events().size(), 1u);
    }
}

}  // namespace
}  // namespace glint
