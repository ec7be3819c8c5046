/*
 * Turns a stored number of seconds into localised text and notifies bound views on each set.
 * SetRemaining announces the component itself as the data; Text then derives its wording afresh on
 * each call, bounding the seconds through SpanOf before it picks a format. Reflection exposes both
 * properties by name.
 */
#include "economy/time/TimeFormatter.h"

#include <cmath>
#include <limits>

#include "economy/time/TimeUtils.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TimeSpan.h"

namespace {

std::string Localised(std::string_view key) { return T::_(key).value_or(std::string()); }

// NaN and minus infinity become the zero span, since neither is greater than 0.
Engine::TimeSpan SpanOf(double seconds) {
    if (!std::isfinite(seconds)) return seconds > 0 ? Engine::TimeSpan::MaxValue() : Engine::TimeSpan();
    // FromSeconds refuses amounts beyond the span range; a day count that large is shown as the longest span.
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max()) / 1e7 - 1.0;
    if (seconds >= limit) return Engine::TimeSpan::MaxValue();
    if (seconds <= -limit) return Engine::TimeSpan::MinValue();
    return Engine::TimeSpan::FromSeconds(seconds);
}

}  // namespace

// The value is stored first, so a handler that reads Text sees the new one.
void TimeFormatter::SetRemaining(double seconds) {
    _remaining = seconds;
    OnDataChangedEvent.Invoke(this, -1, GetData());
}

std::string TimeFormatter::Text() const {
    const Engine::TimeSpan span = SpanOf(_remaining);
    // Negative times take this branch too, sign included; 0.0 replaces NaN and minus infinity.
    if (span.Days() <= 0) return TimeUtils::FormatTimeSpan(std::isfinite(_remaining) ? _remaining : 0.0);
    // 90,000 seconds gives 1 day and 1 hour, both singular; 174,600 gives 2 days alone, its half
    // hour dropped.
    std::string text = Engine::Format(span.Days() == 1 ? Day() : Days(), span.Days());
    if (span.Hours() > 0) text += " " + Engine::Format(span.Hours() == 1 ? Hour() : Hours(), span.Hours());
    return text;
}

std::string TimeFormatter::Days() { return Localised("Time/X Days"); }
std::string TimeFormatter::Day() { return Localised("Time/X Day"); }
std::string TimeFormatter::Hours() { return Localised("Time/X Hours"); }
std::string TimeFormatter::Hour() { return Localised("Time/X Hour"); }

Engine::Any TimeFormatter::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& TimeFormatter::BindingFilters() const {
    static const std::vector<std::string> filters{"info"};
    return filters;
}

ENGINE_REFLECT(TimeFormatter) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Remaining, SetRemaining);
    ENGINE_PROPERTY(Text);
    BindableObjects::Register<TimeFormatter>();
}
