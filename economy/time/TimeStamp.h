#pragma once
// TimeStamp: the record of one clock synchronisation, copied by value.
//
// It pairs the server's time with the engine's real time since start-up at the moment the answer
// arrived, so that the server's time can be carried forward by the monotonic real-time clock
// without ever reading the device's wall clock again (which the player can change).
// - SyncedLocalSeconds: real time since start-up, in seconds, when the answer arrived.
// - SyncedServerSeconds: SyncedServerTime in seconds since 0001-01-01 (ticks / 10,000,000).
// - SyncedServerTime: the server's UTC time (after a failed attempt, the device's UTC time).
// - SyncedLocalTime: the device's local time when the answer arrived.
// A default stamp is all zero (0001-01-01 for the dates). Second counts become spans through the
// engine's seconds-to-span conversion (whole milliseconds); results outside the calendar throw
// std::out_of_range like any date arithmetic.
#include "platform/runtime/DateTime.h"

namespace Vesk {

struct TimeStamp {
    double SyncedLocalSeconds = 0.0;
    double SyncedServerSeconds = 0.0;
    Engine::DateTime SyncedServerTime;
    Engine::DateTime SyncedLocalTime;

    TimeStamp() = default;
    TimeStamp(const Engine::DateTime& serverTime, const Engine::DateTime& localTime, double localSeconds);

    double GetServerSeconds(double localSeconds) const;
    double GetLocalSeconds(double serverSeconds) const;
    Engine::DateTime GetServerTime(double localSeconds) const;
    Engine::DateTime GetLocalTime(double serverSeconds) const;
    Engine::DateTime GetLocalTimeFromLocalSeconds(double localSeconds) const;
    Engine::DateTime GetServerTimeFromServerSeconds(double serverSeconds) const;
};

}  // namespace Vesk
