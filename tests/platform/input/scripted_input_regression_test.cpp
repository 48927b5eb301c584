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

}  // namespace
}  // namespace glint
