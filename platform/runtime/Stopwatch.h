#pragma once
// Measures elapsed time on the device clock's monotonic source (DeviceClock::MonotonicTicks), so
// that tests drive it by setting or advancing that clock, and changing the wall clock never
// disturbs it.
//
// A stopwatch accumulates the time between each Start and the following Stop; while running,
// Elapsed includes the current run. Start on a running stopwatch and Stop on a stopped one do
// nothing. Reset stops it and clears the total; Restart clears the total and starts again.
// Elapsed never reads negative: if a test sets the monotonic clock back below a start, the run
// counts as zero. Ticks are 100 ns (Frequency ticks per second), the same as TimeSpan ticks;
// ElapsedMilliseconds truncates.
//
// One stopwatch belongs to one thread; the clock it reads is thread-safe.
#include <cstdint>

#include "platform/runtime/TimeSpan.h"

namespace Engine {

class Stopwatch {
public:
    static constexpr std::int64_t Frequency = TimeSpan::TicksPerSecond;

    Stopwatch() = default;
    static Stopwatch StartNew();
    // The monotonic clock now, in ticks.
    static std::int64_t GetTimestamp();

    void Start();
    void Stop();
    void Reset();
    void Restart();

    bool IsRunning() const { return running_; }
    TimeSpan Elapsed() const { return TimeSpan(ElapsedTicks()); }
    std::int64_t ElapsedMilliseconds() const { return ElapsedTicks() / TimeSpan::TicksPerMillisecond; }
    std::int64_t ElapsedTicks() const;

private:
    std::int64_t elapsed_ = 0;    // total of the finished runs
    std::int64_t startedAt_ = 0;  // timestamp of the current run's start
    bool running_ = false;
};

}  // namespace Engine
