/*
 * Converts authored tick counts to seconds or a date through TimeUtils and reflects the field that
 * holds them: 864,000,000,000 ticks read as 86,400 seconds, or as one day after Epoch.
 */
#include "economy/time/TimeSpanPicker.h"

#include "economy/time/TimeUtils.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

namespace Vesk {

double TimeSpanPicker::Seconds() const { return TimeUtils::TicksToSeconds(ticks); }

double DateTimePicker::Seconds() const { return TimeUtils::TicksToSeconds(ticks); }

Engine::DateTime DateTimePicker::DateTime() const { return TimeUtils::Epoch.AddTicks(ticks); }

}  // namespace Vesk

ENGINE_REFLECT(Vesk::TimeSpanPicker) {
    ENGINE_SERIALIZE_FIELD(ticks);
    reflect.Factory();
}

ENGINE_REFLECT(Vesk::DateTimePicker) {
    ENGINE_SERIALIZE_FIELD(ticks);
    reflect.Factory();
}
