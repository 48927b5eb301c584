/*
 * Defines the clock's static members; Reset restores every one to the same starting values, so a
 * default changed here must be changed there as well.
 */
#include "platform/scene/time.h"

namespace glint {

float Time::time = 0;
float Time::unscaledTime = 0;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
int Time::frameCount = 0;
bool Time::inPhysicsStep = false;

void Time::Reset() {
    time = unscaledTime = deltaTime = unscaledDeltaTime = fixedTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    inPhysicsStep = false;
}

}  // namespace glint
