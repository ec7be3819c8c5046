#pragma once
// FrameLoop: one frame of the engine, in fixed phases.
//
// Step(delta) runs, in this order:
//  1. Clocks: frameCount + 1, game and real time advance (see Time.h).
//  2. Scene operations: background scene loads advance and activate (AsyncOperation.h).
//  3. Start of every behaviour that became active and enabled since the last frame.
//  4. Fixed steps, as many as the game time asks for: FixedUpdate of all behaviours, the
//     FixedUpdate phase hooks, then the routines waiting for a fixed step.
//  5. Input (hook; none headless), then the Input phase hooks (the UI event system, gesture
//     recognition).
//  6. Update of all behaviours, then the Update phase hooks (tweens, navigation agents).
//  7. Routines: next-frame, time, condition, custom, operation and routine waits resume.
//     Then the Animation phase hooks (animators).
//  8. LateUpdate of all behaviours, then the LateUpdate phase hooks, then the Layout phase hooks
//     (the UI layout rebuild and draw list).
//  9. Rendering (hook; nothing headless).
// 10. End of frame: routines waiting for the end of the frame resume.
// 11. Destruction: objects passed to Destroy whose delay has run out die (Object.h).
// Phases 3, 4, 6 and 8 go through behaviours in phase order (Behaviour.h); a behaviour gets
// them only when active, enabled and started, and 4, 6 and 8 only when its class overrides that
// callback. Phases 4, 7 and 10 look only at the routines that can wake in them. Objects created during a frame join from the
// next frame on. Hooks that throw are logged and the frame goes on.
// Phase hooks let engine modules (tweens, animators, layout) run once per phase without the frame
// loop knowing them: within a phase they run in the order they were added. Unlike the input and
// render hooks they survive ResetForTests, because modules register them once per process and
// reset their own state through AddResetHandler (EngineReset.h). SetPhaseHook registers by name:
// registering a name again replaces its function in place.
// SetDrawn(false) is for runs where nobody uses the frame's picture (the headless app and tools
// once the game runs, never a window or a test that reads the interface): phase 8's Layout hooks
// (the interface's layout and draw list, which feed only drawing and pointer hit tests) and 9
// are skipped. What changed meanwhile is laid out in the first frame drawn again.
// A FixedUpdate hook may come with an `idle` test: true when the step just run did nothing through
// the hook and another step at once would do nothing either. When a fixed step called no
// behaviour, resumed no routine and every FixedUpdate hook answers idle, the frame's remaining
// fixed steps would repeat that nothing: fixed time advances through them without running them
// (as it would, step by step). A hook without the test is never idle.
// Step is not reentrant: calling it from inside a frame throws std::logic_error; a negative
// delta throws std::invalid_argument.
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

enum class FramePhase { FixedUpdate, Input, Update, Animation, LateUpdate, Layout };

class FrameLoop {
public:
    FrameLoop() = delete;

    static void Step(double unscaledDelta);
    static bool InFrame();
    static void SetDrawn(bool drawn);
    static bool drawn();

    static void SetInputHook(std::function<void()> hook);
    static void SetRenderHook(std::function<void()> hook);

    // Returns an id for RemovePhaseHook; `name` is the log text of an exception the hook throws.
    static std::uint64_t AddPhaseHook(FramePhase phase, std::string name, std::function<void()> hook,
                                      std::function<bool()> idle = {});
    static void RemovePhaseHook(std::uint64_t id);
    static void SetPhaseHook(FramePhase phase, std::string name, std::function<void()> hook,
                             std::function<bool()> idle = {});
};

}  // namespace Engine
