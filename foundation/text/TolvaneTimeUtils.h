#pragma once
// Tolvane::TimeUtils: the utility library's own time functions on date-time ticks (100 ns). Not to
// be confused with the economy's device-clock TimeUtils: the two are unrelated.
//
// Contracts:
// - CurrentTime is the device clock's UTC now; CurrentTicks its ticks since 0001-01-01.
// - HourToTick / MinuteToTick / SecondToTick go through the engine's span conversion, which
//   rounds to whole milliseconds (halves away from zero).
// - UnitsString(ticks, maxUnits): days, hours, minutes and whole seconds, each carrying the
//   span's sign; the non-zero ones in that order, the first maxUnits of them as number + unit
//   ("d", "h", "m", "s") joined by one space: 90,061 s -> "1d 1h", -90 s -> "-1m -30s", 0.5 s -> "".
// - Trim(date, roundTicks) is the start of the interval of roundTicks that holds date, same kind;
//   roundTicks must be positive (std::invalid_argument).
// - HoursDisplayTime(seconds): "hh:mm:ss", each at least two digits, rounded half away from zero
//   (a remaining 59.5 s reads 60); hours above 99 take the digits they need.
#include <cstdint>
#include <string>

#include "foundation/text/QuickStopwatch.h"
#include "platform/runtime/DateTime.h"

namespace Tolvane {

struct TimeUtils {
    static Engine::DateTime CurrentTime();
    static std::int64_t CurrentTicks() { return CurrentTime().Ticks(); }
    static double TickToSecond(std::int64_t ticks);
    static std::int64_t HourToTick(double h);
    static std::int64_t MinuteToTick(double m);
    static std::int64_t SecondToTick(double s);
    static std::string UnitsString(std::int64_t ticks, int maxUnits = 2);
    static Engine::DateTime Trim(const Engine::DateTime& date, std::int64_t roundTicks);
    static std::string HoursDisplayTime(double seconds);
    static QuickStopwatch BeginStopwatch(std::string label) { return QuickStopwatch(std::move(label)); }
};

}  // namespace Tolvane
