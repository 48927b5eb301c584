#pragma once
// Countdowns: every enabling starts a fresh wait of `duration` seconds of game time; the wait
// stops with the object's deactivation and does not advance while the time scale is 0.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Countdown : public Component {
public:
    float duration = 1;  // seconds from enabling to the action

    void OnEnable() override { StartRoutine(StartCountdown()); }

protected:
    virtual void Expire() = 0;

private:
    Routine StartCountdown();
};

class DestroyAfterTime : public Countdown {
public:
    GLINT_COMPONENT(DestroyAfterTime);
    GLINT_SETTINGS(duration)

protected:
    void Expire() override;
};

class DisableAfterTime : public Countdown {
public:
    GLINT_COMPONENT(DisableAfterTime);
    GLINT_SETTINGS(duration)

protected:
    void Expire() override { gameObject()->SetActive(false); }
};

}  // namespace glint
