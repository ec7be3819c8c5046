#pragma once
// HeadlessRunner: drives the frame loop with explicit deltas (tests, the headless app).
//
// Step runs one frame. RunFrames runs n frames of `delta`; RunSeconds runs frames of `delta`
// until at least `seconds` of unscaled time have been stepped (FrameCount: ceil(seconds / delta)
// frames, counted in 64 bits: a long run at 60 frames a second passes 2^31 frames after about
// 414 days of game time). Both poll the signal flag after each frame and stop early when a quit
// was requested, calling Application::Shutdown(); they return the number of frames run.
//
// kGamePace is the step of headless runs where nothing is drawn: the economy's pace rather than
// the screen's. A quarter second divides every second exactly (the income routine's interval and
// the whole-second waits and timers end on the same frames as with 1/60 s frames), it stays
// below the engine's largest frame delta (no game time is dropped), and it is the pacing tool's
// step; what is only seen (tweens, animations, walks) advances in coarser steps.
//
// RunUndrawn runs `seconds` where nobody sees the frames: the interface is not laid out and
// nothing is drawn (FrameLoop::SetDrawn), in steps of kUndrawnPace, half a second: it still
// divides every second and the half-second checks of the economy (a power-up's countdown, the
// prize wheel's refill), so they end on the same game times as with 1/60 s frames. The engine's
// largest frame delta is raised to the step for the run, so that no game time is dropped, and
// both settings are set back afterwards. Returns the number of frames run.
#include <cstdint>

namespace Engine {

class HeadlessRunner {
public:
    static constexpr double kDefaultDelta = 1.0 / 60.0;
    static constexpr double kGamePace = 0.25;
    static constexpr double kUndrawnPace = 0.5;

    HeadlessRunner() = delete;

    static void Step(double delta = kDefaultDelta);
    static std::int64_t RunFrames(std::int64_t frames, double delta = kDefaultDelta);
    static std::int64_t RunSeconds(double seconds, double delta = kDefaultDelta);
    static std::int64_t RunUndrawn(double seconds, double delta = kUndrawnPace);
    // The frames RunSeconds runs; 0 for a delta that is not positive or seconds that are not, and
    // at most the largest 64-bit count.
    static std::int64_t FrameCount(double seconds, double delta = kDefaultDelta);
};

class RealTimeRunner {
public:
    RealTimeRunner() = delete;

    // Runs frames paced to Application::targetFrameRate(), each with the measured real delta
    // (monotonic device clock), until a quit is requested; then Application::Shutdown(). Returns
    // the number of frames run.
    static long long Run();
};

}  // namespace Engine
