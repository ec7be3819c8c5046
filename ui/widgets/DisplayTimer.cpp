/*
 * Computes a timer's target and writes the remaining span as text once a second. The target is
 * worked out afresh on each refresh, so the next-hour and tomorrow timers move on to their
 * following target by themselves.
 */
#include "ui/widgets/DisplayTimer.h"

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TimeSpan.h"

ENGINE_REFLECT(DisplayTimer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(format);
    ENGINE_FIELD(allowNegativeTime);
    ENGINE_METHOD(Refresh);
}

namespace {

// Rounds down to a whole multiple of ticks and keeps the kind. For the hour, 14:37:20 loses 37:20
// and gives 14:00, to which TargetTime() adds one hour; at exactly 15:00:00 the target is
// therefore 16:00.
Engine::DateTime Trim(const Engine::DateTime& moment, std::int64_t ticks) {
    return Engine::DateTime(moment.Ticks() - moment.Ticks() % ticks, moment.Kind());
}

// Refreshes while the host lives; the routine ends with the host's object.
Engine::Routine Tick(Engine::Ref<DisplayTimer> timer) {
    while (timer) {
        timer->Refresh();
        co_await Engine::WaitForSecondsRealtime(1.0f);
    }
}

}  // namespace

Engine::DateTime DisplayTimer::TargetTime() const {
    // A manual target wins over type, whatever type is set.
    if (manualTargetTime) return *manualTargetTime;
    const Engine::DateTime now = Engine::DeviceClock::Now();
    switch (type) {
        case Type::NextHour: return Trim(now, Engine::TimeSpan::TicksPerHour).AddHours(1.0);
        case Type::Tomorrow: return Trim(now, Engine::TimeSpan::TicksPerDay).AddDays(1.0);
        case Type::Manual: break;
    }
    return now;
}

void DisplayTimer::SetTargetTime(Engine::DateTime target) {
    manualTargetTime = target;
    // Shows the new target now instead of at the next tick, up to a second later.
    Refresh();
}

std::string DisplayTimer::SpanText() const {
    Engine::TimeSpan span = TargetTime() - Engine::DeviceClock::Now();
    // Five seconds past the target reads as 00:00:05 with the default format.
    if (span < Engine::TimeSpan() && !allowNegativeTime) span = span.Duration();
    return Engine::Format("{0:" + format + "}", span);
}

void DisplayTimer::Refresh() {
    if (TextSetter* setter = textSetter.Get()) setter->Set(SpanText());
}

void DisplayTimer::OnEnable() {
    // A timer on an object still being switched on starts with the object's next frame.
    if (sceneObject()->activeInHierarchy()) StartCoroutine(Tick(Engine::Ref<DisplayTimer>(this)));
}
