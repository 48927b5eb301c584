// Play allocates nothing: once a level has run its first 10 frames (the load's own work, first
// frames, first-time cards), no frame of its shipped solution allocates on the main thread,
// through the aiming, the shot, the bursts, the win and any reload of the level.
//
// A program of its own: the allocation counter replaces the program's allocator.
//
// To find what allocates, set GLINT_ALLOCATION_STACKS=<file>: every counted allocation's call
// stack is written there as one line of "module+offset" frames, for addr2line.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/runtime.h"
#include "support/allocation_counter.h"
#include "support/shipped_solutions.h"

using namespace glint;
using namespace glint::test;
namespace fs = std::filesystem;

namespace {

constexpr int kSettleFrames = 10;  // a level's first frames may allocate
constexpr int kFramesAfterLastTouch = 300;

// The stack file: written from inside the allocator, so nothing here allocates.
FILE* gStacks = nullptr;
thread_local bool tInStack = false;

void WriteStack() {
    if (!gStacks || tInStack) return;
    tInStack = true;
    void* frames[40];
    const int n = backtrace(frames, 40);
    for (int i = 2; i < n; ++i) {  // past this function and the counter
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_fname) {
            const char* base = std::strrchr(info.dli_fname, '/');
            std::fprintf(gStacks, " %s+%lx", base ? base + 1 : info.dli_fname,
                         static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase)) - 1);
        }
    }
    std::fputc('\n', gStacks);
    tInStack = false;
}

struct Allocating {
    int frame;       // of the run
    int levelFrame;  // since the level's load
    int level;
    int64_t count;
};

class PlayAllocationTest : public ::testing::TestWithParam<int> {};

TEST_P(PlayAllocationTest, DISABLED_NoFrameAllocatesAfterTheLevelsFirstTen) {
    const int level = GetParam();
    char name[16];
    std::snprintf(name, sizeof name, "%03d.json", level);
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    Session session(so);
    ASSERT_TRUE(session.ok());
    auto script = std::make_shared<ScriptedInput>();
    ASSERT_TRUE(script->LoadFile((fs::path(GLINT_ASSETS_DIR) / "solutions" / name).string()));
    ASSERT_FALSE(script->events().empty());
    const int frames = script->events().back().frame + kFramesAfterLastTouch;
    session.platform().input->SetSource(script);
    ASSERT_TRUE(session.Start(level));

    if (const char* file = std::getenv("GLINT_ALLOCATION_STACKS")) {
        gStacks = std::fopen(file, "a");
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before anything is counted
        tOnCountedAllocation = WriteStack;
    }
    std::vector<Allocating> found;
    found.reserve(4096);
    Runtime& rt = session.runtime();
    int loads = rt.scenes().loadCount(), sinceLoad = 0, counted = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        const bool settled = sinceLoad >= kSettleFrames;
        if (settled) AllocationCounter::Start();
        session.Frame();
        const int64_t n = settled ? AllocationCounter::Stop() : 0;
        if (rt.scenes().loadCount() != loads) {  // this frame loaded a level: its count starts again
            loads = rt.scenes().loadCount();
            sinceLoad = 0;
            continue;
        }
        ++sinceLoad;
        if (!settled) continue;
        ++counted;
        if (n > 0 && found.size() < found.capacity()) found.push_back({frame, sinceLoad, rt.scenes().activeIndex(), n});
    }
    tOnCountedAllocation = nullptr;
    if (gStacks) std::fclose(gStacks);
    gStacks = nullptr;

    EXPECT_GT(counted, 100) << "too few settled frames to show anything";
    std::string list;
    int64_t total = 0;
    for (const Allocating& a : found) {
        total += a.count;
        if (list.size() < 2000)
            list += " frame " + std::to_string(a.frame) + " (level " + std::to_string(a.level) + ", its frame " +
                    std::to_string(a.levelFrame) + "): " + std::to_string(a.count) + ";";
    }
    EXPECT_TRUE(found.empty()) << found.size() << " frames allocated, " << total << " allocations:" << list;
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayAllocationTest, ::testing::ValuesIn(SolvedLevels()),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

// The counter itself: an allocation in a counted stretch is seen, none outside it.
TEST(AllocationCounter, SeesTheAllocationsOfTheCountedStretchOnly) {
    static std::vector<int>* volatile kept = nullptr;
    AllocationCounter::Start();
    kept = new std::vector<int>(100);
    EXPECT_GT(AllocationCounter::Stop(), 0);
    delete kept;
    AllocationCounter::Start();
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

}  // namespace
