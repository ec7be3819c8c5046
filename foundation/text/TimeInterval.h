#pragma once
// TimeInterval: a named length of time in date-time ticks (100 ns; tps = 10,000,000 per second),
// with a name and an abbreviation. Month counts 30 days and Year 365.25 days.
#include <cstdint>
#include <string>
#include <utility>

namespace Tolvane {

struct TimeInterval {
    static constexpr std::int64_t tps = 10'000'000;

    std::int64_t ticks = 0;
    std::string name;
    std::string abbr;

    TimeInterval(std::int64_t t, std::string n, std::string a) : ticks(t), name(std::move(n)), abbr(std::move(a)) {}

    static const TimeInterval Tick;
    static const TimeInterval Ms;
    static const TimeInterval Sec;
    static const TimeInterval Min;
    static const TimeInterval Hour;
    static const TimeInterval Day;
    static const TimeInterval Month;
    static const TimeInterval Year;
};

inline const TimeInterval TimeInterval::Tick{1, "tick", "tk"};
inline const TimeInterval TimeInterval::Ms{10'000, "millisecond", "ms"};
inline const TimeInterval TimeInterval::Sec{10'000'000, "second", "s"};
inline const TimeInterval TimeInterval::Min{600'000'000, "minute", "m"};
inline const TimeInterval TimeInterval::Hour{36'000'000'000, "hour", "h"};
inline const TimeInterval TimeInterval::Day{864'000'000'000, "day", "D"};
inline const TimeInterval TimeInterval::Month{25'920'000'000'000, "month", "M"};
inline const TimeInterval TimeInterval::Year{315'576'000'000'000, "year", "Y"};

}  // namespace Tolvane
