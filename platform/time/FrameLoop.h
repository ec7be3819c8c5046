#pragma once
// FrameLoop: one frame of the engine, in fixed phases.
//
// Step(delta) runs, in this order:
//  1. Clocks: frameCount + 1, game and real time advance (see Time.h).
//  2. Scene operations: background scene loads advance and activate (AsyncOperation.h).
//  3. Start of every behaviour that became active and enabled since the last frame.
//  4. Fixed steps, as many as the game time asks for: FixedUpdate of all behaviours, then the
//     FixedStep phase hooks (physics contacts), then the routines waiting for a fixed step.
//  5. Input (hook; none headless), then the Input phase hooks (gesture recognition).
//  6. Update of all behaviours, then the Update phase hooks (navigation agents).
//  7. Routines: next-frame, time, condition, custom, operation and routine waits resume.
//  8. LateUpdate of all behaviours.
//  9. Rendering (hook; nothing headless).
// 10. End of frame: routines waiting for the end of the frame resume.
// 11. Destruction: objects passed to Destroy whose delay has run out die (Object.h).
// Phases 3, 4, 6 and 8 go through behaviours in phase order (Behaviour.h); a behaviour gets
// them only when active, enabled and started. Objects created during a frame join from the
// next frame on. Hooks that throw are logged and the frame goes on.
// Phase hooks serve engine subsystems that live above the core (physics, navigation, input): each
// registers a function once, by name, and keeps it across ResetForTests (the subsystem's state is
// its own to reset). Hooks of a phase run in registration order; registering a name again replaces
// its function in place.
// Step is not reentrant: calling it from inside a frame throws std::logic_error; a negative
// delta throws std::invalid_argument.
#include <functional>
#include <string>

namespace Engine {

enum class FramePhase { FixedStep, Input, Update };

class FrameLoop {
public:
    FrameLoop() = delete;

    static void Step(double unscaledDelta);
    static bool InFrame();

    static void SetInputHook(std::function<void()> hook);
    static void SetRenderHook(std::function<void()> hook);
    static void SetPhaseHook(FramePhase phase, std::string name, std::function<void()> hook);
};

}  // namespace Engine
