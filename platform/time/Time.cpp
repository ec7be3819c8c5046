/*
 * Keeps the frame loop's clocks in one shared, unlocked state that the Time accessors read and the
 * Detail functions advance. A frame starts with TimeBeginFrame; then TimeBeginFixedStep runs as
 * long as TimeFixedStepDue holds, and TimeEndFixedSteps switches time() and deltaTime() back to
 * the frame's values.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {

struct TimeState {
    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double realtime = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const TimeState& s = State();
    // RoutineScheduler stamps the start of a Seconds wait from here, so a wait begun in a fixed
    // step counts from fixedTime.
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::deltaTime() {
    const TimeState& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
double Time::realtimeSinceStartupAsDouble() { return State().realtime; }
float Time::fixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) {
    // The negated test refuses NaN too. A step of 0 would never let fixedTime catch up, leaving
    // TimeFixedStepDue true.
    if (!(seconds > 0.0f)) throw std::invalid_argument("Time::SetFixedDeltaTime: the step must be positive");
    State().fixedDeltaTime = seconds;
}
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
double Time::fixedTimeAsDouble() { return State().fixedTime; }
std::int64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return static_cast<float>(State().timeScale); }
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) throw std::invalid_argument("Time::SetTimeScale: the scale must not be negative");
    State().timeScale = scale;
}
float Time::maximumDeltaTime() { return static_cast<float>(State().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) throw std::invalid_argument("Time::SetMaximumDeltaTime: the limit must be positive");
    State().maximumDeltaTime = seconds;
}
bool Time::inFixedTimeStep() { return State().inFixedStep; }

namespace Detail {

void TimeBeginFrame(double unscaledDelta) {
    TimeState& s = State();
    ++s.frameCount;
    s.unscaledDeltaTime = unscaledDelta;
    s.unscaledTime += unscaledDelta;
    s.realtime += unscaledDelta;
    // The cap comes before the scale: a 2 s stall at scale 2 and the default limit adds 2/3 s
    // here, but 2 s to realtime.
    s.deltaTime = std::min(unscaledDelta, s.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
}

bool TimeFixedStepDue() {
    const TimeState& s = State();
    // The slack absorbs rounding in the sums. From fixedTime 0 with time 0.05 and step 0.02, two
    // steps are due; the remaining 0.01 carries over.
    return s.fixedTime + s.fixedDeltaTime <= s.time + 1e-9;
}

void TimeBeginFixedStep() {
    TimeState& s = State();
    s.fixedTime += s.fixedDeltaTime;
    s.inFixedStep = true;
}

void TimeEndFixedSteps() { State().inFixedStep = false; }

// Scale, step and limit also return to their defaults.
void ResetTime() { State() = TimeState(); }

}  // namespace Detail

}  // namespace Engine
