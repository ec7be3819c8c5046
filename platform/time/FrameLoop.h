#pragma once
// FrameLoop: one frame of the engine, in fixed phases.
//
// Step(delta) runs, in this order:
//  1. Clocks: frameCount + 1, game and real time advance (see Time.h).
//  2. Scene operations: background scene loads advance and activate (AsyncOperation.h).
//  3. Start of every behaviour that became active and enabled since the last frame.
//  4. Fixed steps, as many as the game time asks for: FixedUpdate of all behaviours, then the
//     routines waiting for a fixed step.
//  5. Input (hook; none headless).
//  6. Update of all behaviours.
//  7. Routines: next-frame, time, condition, custom, operation and routine waits resume.
//  8. LateUpdate of all behaviours.
//  9. Rendering (hook; nothing headless).
// 10. End of frame: routines waiting for the end of the frame resume.
// 11. Destruction: objects passed to Destroy whose delay has run out die (Object.h).
// Phases 3, 4, 6 and 8 go through behaviours in phase order (Behaviour.h); a behaviour gets
// them only when active, enabled and started, and 4, 6 and 8 only when its class overrides that
// callback. Phases 4, 7 and 10 look only at the routines that can wake in them. Objects created during a frame join from the
// next frame on. Hooks that throw are logged and the frame goes on.
// Step is not reentrant: calling it from inside a frame throws std::logic_error; a negative
// delta throws std::invalid_argument.
#include <functional>

namespace Engine {

class FrameLoop {
public:
    FrameLoop() = delete;

    static void Step(double unscaledDelta);
    static bool InFrame();

    static void SetInputHook(std::function<void()> hook);
    static void SetRenderHook(std::function<void()> hook);
};

}  // namespace Engine
