#pragma once
// TimeController: the network-synced clock, one per process.
//
// It asks a time server once (Synchronize, at start-up; again through OptionalSynchronize after a
// failed attempt) and then carries the answer forward by the engine's real time since start-up,
// so that changing the device's date and time does not move it. Only the subscription rewards
// and the start of the store part use it; every game rule reads TimeUtils.
//
// States: None (before the first attempt), Synching, Synced, NotSynced.
// - Synchronize(): while an attempt runs, logs "Synching is in progress" and returns; otherwise
//   starts the synchronisation routine on Executor::Instance(): "Start Synching..", state
//   Synching, the exchange on a worker thread, polled once per following frame (the exchange
//   bounds itself); then a result inside the client's era window (NtpTimeServer::EarliestTime()
//   to LatestTime()) gives Synced; a year below 1000 (no answer) or a time outside the window
//   (refused with an error line naming it) logs the error "Cannot get server time" and gives
//   NotSynced with the device's UTC time in its place; the stamp is replaced, Changed is raised
//   with the controller and "Finish Synching.." logged.
//   Without an Executor the attempt cannot run: that is logged and the attempt ends at once as
//   a failed one (NotSynced, Changed raised), so that whatever waits for the first attempt goes
//   on. An attempt whose routine ends before its answer (the hosting Executor is destroyed or
//   deactivated, or the engine is reset) ends the same way at that moment, so that waiters go on
//   and the next OptionalSynchronize retries; its worker's answer is never taken up.
//   A time server that is off (ITimeServer::IsOff: the player's setting) is not asked: "Clock sync
//   is off" is logged and the attempt ends at once as NotSynced with the device's UTC time, without
//   the error line, since nothing failed.
// - OptionalSynchronize(): only in NotSynced, logs "Try to resync" and synchronises.
// Log lines carry the tag Vesk.TimeController.
//
// Clock reads: CurrentLocalSeconds is the real time since start-up (single precision);
// CurrentServerSeconds = SyncedServerSeconds + (real time - SyncedLocalSeconds); before the first
// attempt the stamp is zero, so it equals the real time. Now and ServerNow go through the stamp.
// Stress(count): a developer timing of count exchanges on the calling thread (it blocks); it
// returns the sum of the timer's answers divided by count (NaN for 0).
//
// Main thread only, except the exchange itself, which touches nothing of the controller.
#include <cstdint>
#include <memory>

#include "economy/time/ITimeServer.h"
#include "economy/time/TimeStamp.h"
#include "platform/runtime/DateTime.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"

namespace Engine {
class Behaviour;
}


namespace Vesk {

class TimeController {
public:
    enum class State { None = 0, Synching = 1, Synced = 2, NotSynced = 3 };
    using ChangedEvent = Engine::Event<TimeController&>;

    // The process's controller, created on first use with an NtpTimeServer.
    static TimeController& Instance();

    explicit TimeController(std::shared_ptr<ITimeServer> timeServer);
    ~TimeController();
    TimeController(const TimeController&) = delete;
    TimeController& operator=(const TimeController&) = delete;

    void Synchronize();
    void OptionalSynchronize();

    bool Synced() const { return CurrentState_ == State::Synced; }
    State CurrentState() const { return CurrentState_; }
    const Vesk::TimeStamp& TimeStamp() const { return TimeStamp_; }
    double SyncedLocalSeconds() const { return TimeStamp_.SyncedLocalSeconds; }
    double SyncedServerSeconds() const { return TimeStamp_.SyncedServerSeconds; }

    static double CurrentLocalSeconds();
    double CurrentServerSeconds() const;
    Engine::DateTime Now() const;
    Engine::DateTime ServerNow() const;

    Engine::DateTime GetLocalTime(double serverSeconds) const;
    Engine::DateTime GetServerTimeFromServerSeconds(double serverSeconds) const;
    Engine::DateTime GetLocalTimeFromLocalSeconds(double localSeconds) const;
    Engine::DateTime GetServerTime(double localSeconds) const;

    double Stress(int count);

    ChangedEvent& Changed() { return changed_; }

private:
    struct AttemptGuard;

    static Engine::Routine SyncRoutine(TimeController* self, std::shared_ptr<ITimeServer> server);
    void Finish(Engine::DateTime result, bool failureIsError = true);
    void Abandon();
    bool AttemptRunning() const;

    std::shared_ptr<ITimeServer> timeServer_;
    State CurrentState_ = State::None;
    Vesk::TimeStamp TimeStamp_;
    ChangedEvent changed_;
    Engine::RoutineHandle routine_;
    Engine::Ref<Engine::Behaviour> host_;  // the routine's host, the Executor
    std::uint64_t finished_ = 0;  // attempts ended so far
    bool closing_ = false;        // set by the destructor: nothing is raised any more
};

}  // namespace Vesk
