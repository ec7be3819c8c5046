/*
 * Ties one instant on three clocks together and projects other moments from it by the seconds
 * elapsed since. Synced at 10 local seconds, a reading of 25 lands 15 seconds after both stored
 * dates.
 */
#include "economy/time/TimeStamp.h"

#include "platform/runtime/TimeSpan.h"

namespace Vesk {

// The cast before the division keeps the fraction of a second.
TimeStamp::TimeStamp(const Engine::DateTime& serverTime, const Engine::DateTime& localTime, double localSeconds)
    : SyncedLocalSeconds(localSeconds),
      SyncedServerSeconds(static_cast<double>(serverTime.Ticks()) / Engine::TimeSpan::TicksPerSecond),
      SyncedServerTime(serverTime),
      SyncedLocalTime(localTime) {}

double TimeStamp::GetServerSeconds(double localSeconds) const {
    return localSeconds - SyncedLocalSeconds + SyncedServerSeconds;
}

double TimeStamp::GetLocalSeconds(double serverSeconds) const {
    return serverSeconds - SyncedServerSeconds + SyncedLocalSeconds;
}

// Adding the small difference to the stored date avoids the total server seconds, which for
// present-day dates a double holds only in steps of about 8 microseconds.
Engine::DateTime TimeStamp::GetServerTime(double localSeconds) const {
    return SyncedServerTime + Engine::TimeSpan::FromSeconds(localSeconds - SyncedLocalSeconds);
}

Engine::DateTime TimeStamp::GetLocalTime(double serverSeconds) const {
    return SyncedLocalTime + Engine::TimeSpan::FromSeconds(serverSeconds - SyncedServerSeconds);
}

Engine::DateTime TimeStamp::GetLocalTimeFromLocalSeconds(double localSeconds) const {
    return SyncedLocalTime + Engine::TimeSpan::FromSeconds(localSeconds - SyncedLocalSeconds);
}

Engine::DateTime TimeStamp::GetServerTimeFromServerSeconds(double serverSeconds) const {
    return SyncedServerTime + Engine::TimeSpan::FromSeconds(serverSeconds - SyncedServerSeconds);
}

}  // namespace Vesk
