#pragma once
// Progress shared by the transitioners: elapsed game time over the animation's length.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"

namespace glint {

// A zero length counts as already done, so no 0/0 reaches the pose: the first step shows
// the end pose and the next one finishes, as with any other length.
inline float TransitionProgress(float animationTimeStart, float duration) {
    if (!(duration > 0.0f)) return 1.0f;
    return (Time::time - animationTimeStart) / duration;
}

// A negative length would never finish and leave the element busy for good; it is bad level
// data, so say so and let the animation finish at once instead.
inline void CheckTransitionDuration(const Component& c, float duration) {
    if (duration < 0.0f)
        Log::Error("negative transition duration " + std::to_string(duration) + ", finishing at once",
                   DescribeComponent(&c));
}

}  // namespace glint
