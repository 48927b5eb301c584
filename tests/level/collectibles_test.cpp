// Bonus items: the two counters, their reset at each scene load, and the summary's slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/collectible_behavior.h"
#include "platform/audio/audio_source.h"
#include "platform/render/animator.h"
#include "play_fixture.h"

using namespace glint;
using glint::test::PlayTest;

namespace {

// `n` bonus items named bonus1..bonusN, then `extra` objects.
std::string BonusScene(int n, const std::string& extra = "") {
    std::string objects;
    for (int i = 1; i <= n; ++i) {
        if (!objects.empty()) objects += ",";
        objects += R"({"id": "bonus)" + std::to_string(i) + R"(", "components": [{"type": "CollectibleBehavior"}]})";
    }
    if (!extra.empty()) objects += (objects.empty() ? "" : ",") + extra;
    return R"({"objects": [)" + objects + "]}";
}

// Slots 1..3 of a summary page: CollectibleUIBehavior index i.
const std::string kUiSlots = R"(
    {"id": "slot1", "components": [{"type": "CollectibleUIBehavior", "index": 1}]},
    {"id": "slot2", "components": [{"type": "CollectibleUIBehavior", "index": 2}]},
    {"id": "slot3", "components": [{"type": "CollectibleUIBehavior", "index": 3}]})";

class CollectibleTest : public PlayTest {
protected:
    void Take(int first, int last) {
        for (int i = first; i <= last; ++i) Object("bonus" + std::to_string(i))->SetActive(false);
    }
};

TEST_F(CollectibleTest, ItemsCountAtTheirFirstFrameAndCountAsTakenWhenDisabledOrDestroyed) {
    Play({BonusScene(3)});
    EXPECT_EQ(CollectibleBehavior::count(), 0);  // not before their first frame
    Step();
    EXPECT_EQ(CollectibleBehavior::count(), 3);
    EXPECT_EQ(CollectibleBehavior::collected(), 0);

    Object("bonus1")->SetActive(false);
    rt.Destroy(Object("bonus2"));
    Step();
    EXPECT_EQ(CollectibleBehavior::collected(), 2);

    GameObject* third = Object("bonus3");
    third->SetActive(false);
    third->SetActive(true);
    third->SetActive(false);
    Step();
    EXPECT_EQ(CollectibleBehavior::collected(), 4);  // counted at each disabling
    EXPECT_EQ(CollectibleBehavior::count(), 3);      // counted once
}

TEST_F(CollectibleTest, AnEarlierRuntimesTeardownDoesNotCountInTheNextOnesFirstScene) {
    Play({BonusScene(2)});
    Step();
    auto start = [&](Runtime& game) {
        PlatformOptions options;
        options.project = project.root();
        InstallPlatform(game, options);
        game.scenes().Load(0);
        game.RunFrames(1);
    };
    {
        // A second game in the same process (tests, the headless runner, replays): the first
        // one's teardown disables its items, which counts them as taken.
        Runtime other;
        start(other);
    }
    EXPECT_EQ(CollectibleBehavior::collected(), 2);
    Runtime fresh;
    start(fresh);
    EXPECT_EQ(CollectibleBehavior::collected(), 0);
    EXPECT_EQ(CollectibleBehavior::count(), 2);
}

struct NextSceneCase {
    const char* label;
    bool reload;     // the same scene again, else a scene with `items` items
    int items;
    std::vector<bool> slotsShown;
};

class CollectibleNextSceneTest : public CollectibleTest, public ::testing::WithParamInterface<NextSceneCase> {};

// The items left in the outgoing scene are disabled with it and raise `collected` after the
// goal stored it; the next scene, with or without items, starts again from zero.
TEST_P(CollectibleNextSceneTest, CountersStartAgainFromZeroInTheNextScene) {
    const NextSceneCase& c = GetParam();
    Play({BonusScene(3, kUiSlots), BonusScene(c.items, kUiSlots)});
    Step();
    Take(1, 2);
    Step();
    ASSERT_EQ(CollectibleBehavior::collected(), 2);

    rt.scenes().Load(c.reload ? 0 : 1);
    EXPECT_EQ(CollectibleBehavior::collected(), 0);
    EXPECT_EQ(CollectibleBehavior::count(), 0);
    Step();
    EXPECT_EQ(CollectibleBehavior::collected(), 0);
    EXPECT_EQ(CollectibleBehavior::count(), c.reload ? 3 : c.items);
    std::vector<bool> shown;
    for (const char* slot : {"slot1", "slot2", "slot3"}) shown.push_back(Object(slot)->activeSelf());
    EXPECT_EQ(shown, c.slotsShown);
}

INSTANTIATE_TEST_SUITE_P(
    Collectibles, CollectibleNextSceneTest,
    ::testing::Values(NextSceneCase{"ReloadAfterALoss", true, 3, {true, true, true}},
                      NextSceneCase{"OneItemAfterThree", false, 1, {true, false, false}},
                      NextSceneCase{"NoItemsAfterThree", false, 0, {false, false, false}},
                      NextSceneCase{"TwoItems", false, 2, {true, true, false}}),
    [](const auto& info) { return std::string(info.param.label); });

// Summary slots 1..3 (minimumCollected i) on an inactive page, each with the animation and a sound.
std::string CompleteSlot(int i, bool withAnimator = true) {
    std::string id = "done" + std::to_string(i);
    std::string s = R"({"id": ")" + id + R"(", "parent": "page", "components": [
        {"type": "CollectibleCompleteBehavior", "minimumCollected": )" + std::to_string(i) + "},";
    if (withAnimator)
        s += R"({"type": "Animator", "states": [{"name": "collectible-complete", "duration": 0.5, "tracks": [
              {"property": "scale", "keys": [[0, 1], [0.5, 1.5]]}]}]},)";
    s += R"({"type": "AudioSource", "clip": "goal", "playOnAwake": false}]})";
    return s;
}

class CollectibleCompleteTest : public CollectibleTest {
protected:
    void OpenSummary(bool withAnimators = true) {
        std::string extra = R"({"id": "page", "active": false},)" + CompleteSlot(1, withAnimators) + "," +
                            CompleteSlot(2, withAnimators) + "," + CompleteSlot(3, withAnimators);
        Play({BonusScene(3, extra)});
        Step();
    }
    bool Animated(int i) const {
        auto* a = Get<Animator>("done" + std::to_string(i));
        return a && a->IsInState("collectible-complete");
    }
    bool Sounding(int i) const { return Get<AudioSource>("done" + std::to_string(i))->isPlaying(); }
};

TEST_F(CollectibleCompleteTest, EarnedSlotsAnimateAfterTheDelayAndTheOthersHideAtOnce) {
    OpenSummary();
    Take(1, 2);
    Object("page")->SetActive(true);
    EXPECT_FALSE(Object("done3")->activeSelf()) << "hidden at once, without the delay";
    EXPECT_TRUE(Object("done1")->activeSelf());
    EXPECT_TRUE(Object("done2")->activeSelf());

    Step(44);  // 0.73 s
    EXPECT_FALSE(Animated(1) || Animated(2) || Sounding(1) || Sounding(2)) << "before the 0.75 s delay";
    Step(2);
    EXPECT_TRUE(Animated(1));
    EXPECT_TRUE(Animated(2));
    EXPECT_TRUE(Sounding(1));
    EXPECT_TRUE(Sounding(2));
    EXPECT_FALSE(Animated(3));
}

TEST_F(CollectibleCompleteTest, ShowingThePageAgainRunsTheSlotAgain) {
    OpenSummary();
    Take(1, 1);
    Object("page")->SetActive(true);
    Step(300);  // animation and sound over
    ASSERT_TRUE(Animated(1));
    ASSERT_FALSE(Sounding(1));

    Object("page")->SetActive(false);
    Object("page")->SetActive(true);
    Step(44);
    EXPECT_FALSE(Sounding(1));
    Step(2);
    EXPECT_TRUE(Sounding(1));
}

TEST_F(CollectibleCompleteTest, MissingAnimatorIsReportedAndTheSoundStillPlays) {
    OpenSummary(/*withAnimators=*/false);
    Take(1, 3);
    Object("page")->SetActive(true);
    Step(46);
    EXPECT_TRUE(Logged(LogLevel::Error, "no Animator"));
    EXPECT_TRUE(Sounding(1));
}

}  // namespace
