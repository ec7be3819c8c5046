#pragma once
// Time: the clocks of the frame loop, read by game code instead of any system clock.
//
// Per frame (FrameLoop::Step(delta)), at the beginning of the frame:
// - frameCount() grows by 1 (0 before the first frame);
// - unscaledDeltaTime() = delta; unscaledTime() and realtimeSinceStartup() grow by delta;
// - deltaTime() = min(delta, maximumDeltaTime()) * timeScale(); time() grows by deltaTime().
// So game time follows the time scale (0 stops it, 2 doubles it) and a long stall (a pause of the
// app) advances game time by at most maximumDeltaTime (default 1/3 s), while real time sees the
// whole gap. Inside FixedUpdate (and the fixed-step waits) deltaTime() is fixedDeltaTime() and
// time() is fixedTime(). Fixed steps run while fixedTime() + fixedDeltaTime() <= time(), so they
// follow game time too (none with a time scale of 0).
// Times are kept in double; the float accessors are what game code reads as on the device, the
// *AsDouble ones serve long sessions. The device's date and time come from DeviceClock
// (platform/runtime/DeviceClock.h), which tests set.
#include <cstdint>

namespace Engine {

class Time {
public:
    Time() = delete;

    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // must be > 0, else std::invalid_argument
    static float fixedTime();
    static double fixedTimeAsDouble();
    static std::int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);  // must be >= 0, else std::invalid_argument
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);  // must be > 0
    static bool inFixedTimeStep();
};

namespace Detail {
// Frame loop only.
void TimeBeginFrame(double unscaledDelta);
void TimeBeginFixedStep();  // advances fixedTime by one step
void TimeEndFixedSteps();
bool TimeFixedStepDue();
void ResetTime();
}  // namespace Detail

}  // namespace Engine
