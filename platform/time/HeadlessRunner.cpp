/*
 * Drives the frame loop either with a given delta or paced to the real clock. Both ways check
 * after each frame whether to stop, and the check itself performs the shutdown.
 */
#include "platform/time/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/runtime/DeviceClock.h"
#include "platform/time/Application.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
// After a frame: a pending signal turns into pause, flush and a quit request.
bool ShouldStop() {
    // Comes before the quit test because handling a signal is what requests the quit, which then
    // stops this same frame's run.
    Application::HandlePendingSignal();
    if (!Application::isQuitRequested()) return false;
    Application::Shutdown();
    return true;
}
}  // namespace

void HeadlessRunner::Step(double delta) { FrameLoop::Step(delta); }

// The frame after which the quit was seen is counted; zero or negative `frames` steps nothing.
std::int64_t HeadlessRunner::RunFrames(std::int64_t frames, double delta) {
    std::int64_t run = 0;
    while (run < frames) {
        FrameLoop::Step(delta);
        ++run;
        if (ShouldStop()) break;
    }
    return run;
}

std::int64_t HeadlessRunner::FrameCount(double seconds, double delta) {
    if (!(delta > 0.0) || !(seconds > 0.0)) return 0;
    // The small subtraction absorbs rounding: a quotient of 60.0000000001 gives 60 frames, not 61,
    // while 1 second at 0.3 (3.33) gives 4.
    const double frames = std::ceil(seconds / delta - 1e-9);
    // 2^63 is exactly representable; anything from there on (or infinite) is clamped.
    constexpr double limit = 9223372036854775808.0;
    if (!(frames < limit)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(frames);
}

std::int64_t HeadlessRunner::RunSeconds(double seconds, double delta) {
    return RunFrames(FrameCount(seconds, delta), delta);
}

std::int64_t HeadlessRunner::RunUndrawn(double seconds, double delta) {
    const bool drawn = FrameLoop::drawn();
    const float largest = Time::maximumDeltaTime();
    FrameLoop::SetDrawn(false);
    // Only ever raised: a delta within the present limit leaves it as it is.
    if (delta > largest) Time::SetMaximumDeltaTime(static_cast<float>(delta));
    std::int64_t run = 0;
    try {
        run = RunSeconds(seconds, delta);
    } catch (...) {
        FrameLoop::SetDrawn(drawn);
        Time::SetMaximumDeltaTime(largest);
        throw;
    }
    FrameLoop::SetDrawn(drawn);
    Time::SetMaximumDeltaTime(largest);
    return run;
}

long long RealTimeRunner::Run() {
    long long frames = 0;
    double last = DeviceClock::MonotonicSeconds();
    while (true) {
        const int rate = Application::targetFrameRate();
        const double period = 1.0 / (rate > 0 ? rate : 60);
        const double frameStart = DeviceClock::MonotonicSeconds();
        // Step throws on a negative delta, hence the floor at zero.
        FrameLoop::Step(std::max(0.0, frameStart - last));
        // Measured from start to start, so the next delta includes this frame's work and its
        // sleep.
        last = frameStart;
        ++frames;
        if (ShouldStop()) break;
        // At 60 frames a second the period is about 16.7 ms: after 6 ms of work it sleeps about
        // 10.7 ms, after 20 ms not at all.
        const double remaining = period - (DeviceClock::MonotonicSeconds() - frameStart);
        if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
    }
    return frames;
}

}  // namespace Engine
