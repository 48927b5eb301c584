/*
 * Checks that an event calls its subscribers in order, forgets those whose owner is destroyed, and
 * tolerates changes to its list while it is being raised.
 */
#include <gtest/gtest.h>

#include "platform/scene/event.h"
#include "platform/scene/runtime.h"

using namespace glint;

TEST(Event, RaisesInSubscriptionOrderAndDropsDestroyedOwners) {
    Runtime rt;
    Event<> ev;
    std::vector<int> calls;
    auto* owner = rt.CreateObject("owner")->transform();
    ev.Subscribe([&] { calls.push_back(1); });
    ev.Subscribe(owner, [&] { calls.push_back(2); });
    int id = ev.Subscribe([&] { calls.push_back(3); });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    ev.Unsubscribe(id);
    rt.Destroy(owner->gameObject());
    // Destruction waits for the end of a frame, so the owner is still alive until this runs.
    rt.Frame(1 / 60.0f);
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(ev.size(), 1);
    ev.Clear();
    EXPECT_TRUE(ev.empty());
}

TEST(Event, SubscriberChangingTheListDuringRaiseSeesTheOldList) {
    Event<> ev;
    int later = 0;
    ev.Subscribe([&] { ev.Subscribe([&] { ++later; }); });
    ev.Raise();
    EXPECT_EQ(later, 0);
    // Runs the inner subscriber added by the first raise; the one added now has to wait.
    ev.Raise();
    EXPECT_EQ(later, 1);
}
