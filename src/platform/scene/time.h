#pragma once
// The game clock. The frame loop advances it; components read it.
namespace glint {

struct Time {
    static float time;               // scaled seconds since the runtime started
    static float unscaledTime;
    static float deltaTime;          // scaled length of this frame
    static float unscaledDeltaTime;
    static float timeScale;          // 0 freezes scaled time and physics steps
    static float fixedDeltaTime;     // physics step, 1/50 s by default
    static float fixedTime;          // scaled time of the last physics step
    static int frameCount;
    static bool inPhysicsStep;       // deltaTime reads the fixed step inside physics hooks

    static void Reset();
};

}  // namespace glint
