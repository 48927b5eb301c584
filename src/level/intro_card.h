#pragma once
// First-time cards. An IntroCard on an element kind's template asks, at its first frame, for its
// card unless its preference key (e.g. "INTRO_FILTER_SEEN") is set; any level that uses the kind
// thus introduces it the first time, in whatever order the levels come. The scene's
// IntroCardPage shows the asked cards one by one over everything: the game clock stands still
// and its full-screen control takes every press, so no input reaches the level. A tap dismisses
// the card and stores its key, so it is never shown again.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"  // complete: reference settings
#include "platform/ui/text.h"
#include "platform/scene/describe.h"

namespace glint {

class Sprite;

class IntroCard : public Component {
public:
    GLINT_COMPONENT(IntroCard);
    GLINT_SETTINGS(key, text, picture, pictureColor)
    std::string key;  // the preference set once the card was dismissed
    std::string text;
    std::shared_ptr<Sprite> picture;
    Color pictureColor = Color::White();

    void OnFirstFrame() override;
};

class IntroCardPage : public Component {
public:
    GLINT_COMPONENT(IntroCardPage);
    GLINT_SETTINGS(card, text, picture)
    GLINT_OPERATIONS(Dismiss)
    // 300: after every IntroCard of the scene has asked at its own first frame.
    static constexpr int kExecutionOrder = 300;
    Ref<GameObject> card;  // shown while a card is up; its full-screen button calls Dismiss
    Ref<Text> text;
    Ref<Image> picture;

    bool showing() const { return showing_; }
    const std::string& shownKey() const { return shownKey_; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;
    void Dismiss();

    // Asked by the IntroCards of the scene; one request per key.
    static void Ask(const IntroCard& card);
    // Tools that play levels by script (the solver) run without cards; set per session.
    static void SetSuppressed(bool suppressed);

private:
    void ShowNext();
    bool showing_ = false;
    std::string shownKey_;
};

}  // namespace glint
