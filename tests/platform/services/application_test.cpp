/*
 * Tests the process-wide state of Application: the addresses given to OpenURL, the target frame
 * rate and the request to quit. In headless mode an address is recorded and passed to observers,
 * so the tests can read it back. Because the state is static, the fixture resets it both before
 * and after each test.
 */
#include "platform/services/application.h"

#include <gtest/gtest.h>

#include "platform/scene/log.h"

namespace glint {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetState();
        Application::SetHeadless(true);
    }
    void TearDown() override { Application::ResetState(); }
};

TEST_F(ApplicationTest, HeadlessOpenURLRecordsTheAddressAsGiven) {
    std::vector<std::string> observed;
    int id = Application::AddUrlObserver([&](const std::string& url) { observed.push_back(url); });
    const std::vector<std::string> urls{"market://details?id=com.example.glint",
                                        "https://example.com/page?a=1&b=$(rm -rf ~);"};
    for (auto& url : urls) Application::OpenURL(url);
    Application::RemoveUrlObserver(id);
    // Sent after the observer was removed, so the record holds three addresses while the observer
    // saw two.
    Application::OpenURL("https://example.com/after");

    EXPECT_EQ(observed, urls);
    ASSERT_EQ(Application::OpenedURLs().size(), 3u);
    EXPECT_EQ(Application::OpenedURLs()[1], urls[1]);
}

TEST_F(ApplicationTest, EmptyAddressIsIgnoredWithAWarning) {
    LogCapture log;
    Application::SetHeadless(false);  // must not reach the system either
    Application::OpenURL("");
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(ApplicationTest, FrameRateAndQuitStartAtDefaults) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_FALSE(Application::QuitRequested());
    Application::SetTargetFrameRate(30);
    Application::RequestQuit();
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_TRUE(Application::QuitRequested());
    // Values changed above must return to those of a fresh start, which the fixture relies on
    // between tests.
    Application::ResetState();
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace
}  // namespace glint
