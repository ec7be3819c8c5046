#pragma once
// TimeSpanPicker and DateTimePicker: a duration or a date authored in content as a tick count
// (100 ns), field "ticks". A span is that many ticks; a date is TimeUtils::Epoch plus the ticks.
// Seconds is ticks / 10,000,000.
#include <cstdint>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeSpan.h"

namespace Vesk {

struct TimeSpanPicker {
    std::int64_t ticks = 0;

    std::int64_t Ticks() const { return ticks; }
    double Seconds() const;
    Engine::TimeSpan TimeSpan() const { return Engine::TimeSpan(ticks); }
};

struct DateTimePicker {
    std::int64_t ticks = 0;

    std::int64_t Ticks() const { return ticks; }
    double Seconds() const;
    Engine::DateTime DateTime() const;
};

}  // namespace Vesk
