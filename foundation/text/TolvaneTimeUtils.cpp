/*
 * Converts between ticks and larger units through Engine::TimeSpan and writes spans as text.
 * UnitsString takes its parts from a whole tick span, while HoursDisplayTime splits a plain number
 * of seconds itself.
 */
#include "foundation/text/TolvaneTimeUtils.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TimeSpan.h"

namespace Tolvane {

Engine::DateTime TimeUtils::CurrentTime() { return Engine::DeviceClock::UtcNow(); }

double TimeUtils::TickToSecond(std::int64_t ticks) { return Engine::TimeSpan(ticks).TotalSeconds(); }

std::int64_t TimeUtils::HourToTick(double h) { return Engine::TimeSpan::FromHours(h).Ticks(); }
std::int64_t TimeUtils::MinuteToTick(double m) { return Engine::TimeSpan::FromMinutes(m).Ticks(); }
std::int64_t TimeUtils::SecondToTick(double s) { return Engine::TimeSpan::FromSeconds(s).Ticks(); }

std::string TimeUtils::UnitsString(std::int64_t ticks, int maxUnits) {
    const Engine::TimeSpan span(ticks);
    const std::pair<int, const char*> parts[] = {
        {span.Days(), "d"}, {span.Hours(), "h"}, {span.Minutes(), "m"}, {span.Seconds(), "s"}};
    std::string text;
    int taken = 0;
    for (const auto& [amount, unit] : parts) {
        // Zero parts are skipped before the limit is tested, so they use up no place: one day and
        // five minutes with maxUnits 2 gives "1d 5m".
        if (amount == 0) continue;
        if (taken >= maxUnits) break;
        if (taken > 0) text += ' ';
        text += std::to_string(amount) + unit;
        ++taken;
    }
    return text;
}

Engine::DateTime TimeUtils::Trim(const Engine::DateTime& date, std::int64_t roundTicks) {
    if (roundTicks <= 0) throw std::invalid_argument("Trim: roundTicks must be positive");
    // Dropping the remainder rounds down: 25 ticks with roundTicks 10 becomes 20.
    return Engine::DateTime(date.Ticks() - date.Ticks() % roundTicks, date.Kind());
}

std::string TimeUtils::HoursDisplayTime(double seconds) {
    // Flooring hours and minutes first keeps the format's rounding from raising them: 5,400 s is
    // 1.5 hours but reads "01:30:00".
    const double h = std::floor(seconds / 3600.0);
    const double r = seconds - 3600.0 * h;
    const double m = std::floor(r / 60.0);
    const double s = r - 60.0 * m;
    return Engine::Format("{0:00}:{1:00}:{2:00}", h, m, s);
}

}  // namespace Tolvane
