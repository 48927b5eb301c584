// The glint command line as a user meets it: what each --help lists, which command lines are
// refused with exit 2, and where the project folder is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/asset_location.h"
#include "app/command_line.h"
#include "support/temp_project.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

// Puts the program name at argv[0], as a real start would, so callers pass only what follows
// `glint`. The pointers in argv borrow from the strings in args, so args must not change once the
// loop has filled argv.
int RunGlint(std::vector<std::string> args) {
    args.insert(args.begin(), "glint");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Takes the text back before checking the exit code: the capture has to end before the next one
// starts, and a failed EXPECT still returns the text for the caller's own checks.
std::string HelpOf(std::vector<std::string> args) {
    args.push_back("--help");
    testing::internal::CaptureStdout();
    int code = RunGlint(args);
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    return text;
}

TEST(CommandLineHelp, EverySubcommandListsWhatItAccepts) {
    struct Case {
        std::string subcommand;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"", {"--assets", "--data", "--no-analytics", "--out"}},
        {"play", {"--assets", "--data", "--no-analytics", "--headless", "--scene", "--input", "--frames", "--prefs-in",
                  "--seed", "--trace", "--watch", "--screenshot", "--screenshot-frame", "--verbose"}},
        {"demo", {"--assets", "--out", "--levels"}},
        {"validate", {"--assets"}},
        {"solve", {"--assets", "--scene", "--all", "--report", "--workers", "--max-states", "--max-moves",
                   "--timing-samples", "--frames", "--max-seconds", "--write", "--write-hint"}},
        {"edit", {"--assets", "--scene", "--screenshot", "--select"}},
    };
    for (const Case& c : cases) {
        // An empty subcommand must become an empty list, giving `glint --help`; an empty string
        // passed on would be an argument of its own.
        std::string help = HelpOf(c.subcommand.empty() ? std::vector<std::string>{} : std::vector{c.subcommand});
        // The trailing space keeps a longer option from standing in for a shorter one:
        // `--screenshot-frame` does not satisfy `--screenshot `, nor `--write-hint` `--write `.
        for (auto& o : c.options) EXPECT_NE(help.find(o + " "), std::string::npos) << c.subcommand << " " << o;
    }
}

struct Refused {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;  // after `glint --assets <shipped>`
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of a dump
// of its bytes.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class CommandLineRefuses : public testing::TestWithParam<Refused> {
protected:
    // Runs once before the first case, so all cases share one folder.
    static void SetUpTestSuite() {
        prefs_ = new test::TempProject();
        // 1099511627776 is 2^40, well past the 32-bit maximum of 2147483647.
        prefs_->Write("big.json", R"({"level": 1099511627776})");
        prefs_->Write("ok.json", R"({"level": 3})");
    }
    static void TearDownTestSuite() { delete prefs_; }
    static inline test::TempProject* prefs_ = nullptr;
};

TEST_P(CommandLineRefuses, WithExitTwo) {
    std::vector<std::string> args{"--assets", GLINT_ASSETS_DIR};
    for (auto a : GetParam().args) {
        // The cases are built before the shared folder exists, so they mark its paths with `@`:
        // `@ok.json` becomes root/ok.json, and a bare `@` becomes the folder itself. The loop
        // variable is a copy, which leaves the parameter unchanged.
        if (a.starts_with("@")) a = prefs_->root() + "/" + a.substr(1);
        args.push_back(a);
    }
    testing::internal::CaptureStderr();
    int code = RunGlint(args);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << err;
    EXPECT_FALSE(err.empty()) << "a refusal says why";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefuses,
    testing::Values(Refused{"UnknownOption", {"play", "--bogus"}},
                    Refused{"NegativeScene", {"play", "--headless", "--scene", "-1"}},
                    Refused{"SceneNotANumber", {"play", "--headless", "--scene", "two"}},
                    Refused{"SceneOutsideTheList", {"play", "--headless", "--scene", "999", "--frames", "1"}},
                    Refused{"SolveNegativeScene", {"solve", "--scene", "-3"}},
                    Refused{"SolveNoTimeBudget", {"solve", "--max-seconds", "0"}},
                    Refused{"PrefsWithoutHeadless", {"play", "--prefs-in", "@ok.json"}},
                    Refused{"InputWithoutHeadless", {"play", "--input", "@ok.json"}},
                    Refused{"PrefsBeyond32Bits", {"play", "--headless", "--frames", "1", "--prefs-in", "@big.json"}},
                    Refused{"PrefsWithData", {"play", "--headless", "--frames", "1", "--prefs-in", "@ok.json", "--data", "@"}},
                    Refused{"DataNotForValidate", {"validate", "--data", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A project folder that cannot be used is refused the same way by every subcommand: exit 2 and
// one line naming the folder and why, before anything is loaded or written.
TEST(CommandLine, EverySubcommandRefusesAnAssetsFolderItCannotUse) {
    test::TempProject dir;
    dir.Write("plain.txt", "x");
    // Writing a file beneath it makes project.json a folder, which gives the "not a regular file"
    // case.
    dir.Write("folder/project.json/inside", "x");
    // The file is there only so that the folder exists while having no project.json.
    dir.Write("empty/.keep", "");
    struct Folder {
        std::string path, reason;
    };
    const Folder folders[] = {{dir.root() + "/nonexistent", "no such folder"},
                              {dir.root() + "/plain.txt", "not a folder"},
                              {dir.root() + "/empty", "no project.json in it"},
                              {dir.root() + "/folder", "its project.json is not a regular file"}};
    // demo and edit name their outputs inside the temporary folder so the checks after the loops
    // can tell whether anything was written.
    const std::vector<std::vector<std::string>> commands{
        {}, {"play", "--headless", "--frames", "1"}, {"demo", "--out", dir.root() + "/out"}, {"validate"},
        {"solve", "--scene", "1"}, {"edit", "--screenshot", dir.root() + "/shot.png"}};
    for (const Folder& f : folders)
        for (const auto& command : commands) {
            std::vector<std::string> args = command;
            // The option goes right after the subcommand, as in `play --assets <path> --headless`,
            // or first when there is none.
            args.insert(args.begin() + (command.empty() ? 0 : 1), {"--assets", f.path});
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            int code = RunGlint(args);
            std::string err = testing::internal::GetCapturedStderr();
            // The text is not needed, but the capture must be ended before the next round starts
            // another.
            testing::internal::GetCapturedStdout();
            std::string name = command.empty() ? "glint" : command[0];
            EXPECT_EQ(code, 2) << name << " " << f.path << "\n" << err;
            // Compares the whole of stderr, so a second line or a different wording fails too.
            EXPECT_EQ(err, "glint: --assets " + f.path + " cannot be used: " + f.reason + "\n") << name;
        }
    // Checked once after every combination, since a file left by any of them would still be there.
    EXPECT_FALSE(fs::exists(dir.root() + "/out"));
    EXPECT_FALSE(fs::exists(dir.root() + "/shot.png"));
}

TEST(CommandLine, HeadlessRunWithStartingPrefsSucceeds) {
    test::TempProject dir;
    // The smallest and largest 32-bit values, so both ends of the accepted range are covered.
    dir.Write("prefs.json", R"({"level": -2147483648, "other": 2147483647})");
    EXPECT_EQ(RunGlint({"--assets", GLINT_ASSETS_DIR, "play", "--headless", "--frames", "1", "--prefs-in",
                   dir.root() + "/prefs.json"}),
              0);
}

// The program is run from anywhere, not only from the checkout's root.
TEST(AssetLocation, FoundFromAnotherWorkingFolder) {
    test::TempProject elsewhere;
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.root());
    std::vector<std::string> tried;
    auto found = FindAssets(&tried);
    // The working folder belongs to the whole process, so it is restored before the ASSERT below,
    // which leaves the test when it fails, and before the temporary folder goes out of scope.
    fs::current_path(before);
    ASSERT_TRUE(found.has_value());
    // Compares the folders themselves and not their spelling, so a differently written path to the
    // same place passes.
    EXPECT_TRUE(fs::equivalent(*found, GLINT_ASSETS_DIR)) << *found;
    EXPECT_EQ(tried.front(), "assets") << "a project under the working folder comes first";
}

}  // namespace
