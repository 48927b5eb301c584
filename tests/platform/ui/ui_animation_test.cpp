// On-screen graphics animate like sprites: an animator's alpha track tints an Image, and the
// object's scale grows its rectangle about the pivot (how earned bonus slots pop in).
#include <gtest/gtest.h>

#include "platform/render/animator.h"
#include "platform/render/module.h"
#include "ui_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

TEST_F(UiFixture, AnimatorTintsAnImageAndScaleGrowsItsRectAboutThePivot) {
    RegisterRenderModule();
    GameObject* slot = Box("Slot", {100, 200, 80, 40});
    auto* rect = slot->GetComponent<UIRect>();
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {140, 220};  // same place, measured at the centre now
    AnimatorState pop{"collectible-complete", 1.0f, false, {}};
    AnimationTrack alpha{AnimatedProperty::Alpha, 1, {{0, {0}}, {1, {1}}}};
    AnimationTrack scale{AnimatedProperty::Scale, 1, {{0, {2}}, {1, {2}}}};
    pop.tracks = {alpha, scale};
    auto* animator = slot->AddComponent<Animator>();
    animator->states = {pop};
    animator->Play("collectible-complete");
    rt.RunFrames(30);

    EXPECT_NEAR(slot->GetComponent<Image>()->color.a, 0.5f, 0.05f);
    Rect r = UIRect::ScreenRectOf(slot);
    EXPECT_NEAR(r.width, 160, 1e-3);
    EXPECT_NEAR(r.height, 80, 1e-3);
    EXPECT_NEAR(r.x + r.width / 2, 140, 1e-3);  // the centre stays put
    EXPECT_NEAR(r.y + r.height / 2, 220, 1e-3);
}

}  // namespace
