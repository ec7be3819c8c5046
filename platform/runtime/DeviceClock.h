#pragma once
// The device clock: the only place engine and game code read the wall clock and the monotonic
// clock, so that tests can set, freeze and advance both.
//
// Wall clock:
// - UtcNow() is the current UTC date and time (kind Utc); Now() is UtcNow() shifted by the local
//   offset (kind Local). By default they read the system clock, and the local offset is the
//   system's offset from UTC (localtime_r / tm_gmtoff: there is no time-zone database, so no
//   zone names; the offset follows the system's own rules such as summer time).
// - SetUtcNow freezes the clock at a moment (a local value is converted to UTC first; an
//   unspecified one is taken as UTC). Advance moves it by a span, possibly backwards, as a user
//   changing the device time would; advancing a running clock first freezes it at now.
//   SetLocalOffset fixes the offset (within +-14 hours, else std::out_of_range) for every
//   conversion, whatever the date. UseSystemClock returns the wall clock, the offset and the
//   monotonic clock to the system's.
// - LocalOffsetAt(utc) is the offset in force at that instant (the fixed one when set); dates
//   the system cannot convert get the current offset.
//
// Monotonic clock:
// - MonotonicSeconds() / MonotonicTicks() count from an arbitrary origin fixed when the process
//   first reads the clock (std::chrono::steady_clock), so only differences mean anything. It is
//   independent of the wall clock: setting the device time does not move it. Stopwatch and the
//   engine's real time since start-up read it.
// - SetMonotonicSeconds freezes it at a value; AdvanceMonotonic moves a frozen (or freezes a
//   running) clock forwards; a negative span throws std::invalid_argument, since a monotonic clock
//   never runs back. MonotonicFrozen says whether it is held.
// - Every hand-made change of the monotonic clock (SetMonotonicSeconds, AdvanceMonotonic, and
//   UseSystemClock, which lets it run again) is announced to the monotonic listeners, so that a
//   thread waiting for a moment of that clock sees the moment come. Listeners run on the thread
//   that changed the clock, after the change and outside the clock's lock, in the order they were
//   added; they may read the clock but not change it. A listener removed while a change is being
//   announced may still be called by that change.
//
// Every member is thread-safe: the clock synchronisation worker reads the clock while the main
// thread (or a test) may set it.
#include <cstdint>
#include <functional>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeSpan.h"

namespace Engine {

class DeviceClock {
public:
    DeviceClock() = delete;

    static DateTime UtcNow();
    static DateTime Now();
    static TimeSpan LocalOffset();
    static TimeSpan LocalOffsetAt(DateTime utc);

    static double MonotonicSeconds();
    static std::int64_t MonotonicTicks();

    static void SetUtcNow(DateTime moment);
    static void Advance(TimeSpan span);
    static void SetLocalOffset(TimeSpan offset);
    static void SetMonotonicSeconds(double seconds);
    static void AdvanceMonotonic(TimeSpan span);
    static bool MonotonicFrozen();
    static void UseSystemClock();

    using MonotonicListener = std::function<void()>;
    static int AddMonotonicListener(MonotonicListener listener);
    static void RemoveMonotonicListener(int id);
};

}  // namespace Engine
