#include "economy/time/TimeController.h"

#include <chrono>
#include <future>
#include <thread>

#include "economy/time/NtpTimeServer.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/time/Time.h"
#include "services/executors/Executor.h"

namespace Vesk {

TimeController& TimeController::Instance() {
    // Lives for the process: the subscription handler and the store read it until the end.
    static TimeController* instance = new TimeController(std::make_shared<NtpTimeServer>());
    return *instance;
}

TimeController::TimeController(std::shared_ptr<ITimeServer> timeServer) : timeServer_(std::move(timeServer)) {}

// Lives in the routine's frame: when the frame is destroyed before the attempt took its answer
// (the host died or went inactive, the engine was reset), the attempt ends there as a failed one.
struct TimeController::AttemptGuard {
    explicit AttemptGuard(TimeController* controller) : self(controller) {}
    AttemptGuard(const AttemptGuard&) = delete;
    AttemptGuard& operator=(const AttemptGuard&) = delete;
    ~AttemptGuard() {
        if (!self) return;
        // Changed handlers run from the engine's teardown here, where nothing may escape.
        try {
            self->Abandon();
        } catch (const std::exception& error) {
            Logger::Error<TimeController>("A Changed handler failed: {0}", std::string(error.what()));
        } catch (...) {
            Logger::Error<TimeController>("A Changed handler failed");
        }
    }

    TimeController* self;
};

TimeController::~TimeController() {
    // The routine points at this controller; it must not resume after it is gone, and stopping it
    // must not report to handlers of a controller being destroyed.
    closing_ = true;
    if (AttemptRunning()) {
        if (Engine::Behaviour* host = host_.Get()) host->StopCoroutine(routine_);
    }
}

bool TimeController::AttemptRunning() const {
    return CurrentState_ == State::Synching && routine_.IsRunning();
}

void TimeController::Synchronize() {
    if (AttemptRunning()) {
        Logger::Log<TimeController>("Synching is in progress");
        return;
    }
    if (timeServer_ && timeServer_->IsOff()) {
        Logger::Log<TimeController>("Clock sync is off");
        Finish(Engine::DateTime(), false);
        return;
    }
    Executor* executor = Executor::Instance();
    if (!executor) {
        Logger::Error<TimeController>("No Executor instance: the clock cannot be synchronised");
        Finish(Engine::DateTime());
        return;
    }
    const std::uint64_t finishedBefore = finished_;
    host_ = executor;
    routine_ = executor->StartCoroutine(SyncRoutine(this, timeServer_));
    if (!routine_ && finished_ == finishedBefore) {
        // The host refused the routine (its object is inactive): the attempt ends as a failed one.
        Finish(Engine::DateTime());
    }
}

void TimeController::OptionalSynchronize() {
    if (CurrentState_ != State::NotSynced) return;
    Logger::Log<TimeController>("Try to resync");
    Synchronize();
}

Engine::Routine TimeController::SyncRoutine(TimeController* self, std::shared_ptr<ITimeServer> server) {
    Logger::Log<TimeController>("Start Synching..");
    self->CurrentState_ = State::Synching;
    AttemptGuard guard{self};
    std::future<Engine::DateTime> worker;
    bool started = true;
    try {
        std::packaged_task<Engine::DateTime()> task([server]() -> Engine::DateTime {
            try {
                return server ? server->GetTime() : Engine::DateTime();
            } catch (...) {
                // The contract says a time server never throws; an answer of none keeps it so.
                return Engine::DateTime();
            }
        });
        worker = task.get_future();
        // Detached rather than std::async: a routine stopped mid-exchange drops its future, and an
        // async future would then hold the main thread until the exchange ends (seconds, or as
        // long as name resolution takes). The worker keeps the server alive by itself.
        std::thread(std::move(task)).detach();
    } catch (const std::exception&) {
        started = false;  // no thread could be had: a failed attempt
    }
    Engine::DateTime result;
    if (started) {
        do {
            co_await Engine::NextFrame{};
        } while (worker.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
        result = worker.get();
    }
    guard.self = nullptr;
    self->Finish(result);
}

void TimeController::Abandon() {
    if (closing_ || CurrentState_ != State::Synching) return;
    Logger::Log<TimeController>("Synching ended before the server answered");
    Finish(Engine::DateTime());
}

void TimeController::Finish(Engine::DateTime result, bool failureIsError) {
    ++finished_;
    bool answered = result.Year() >= 1000;
    if (answered && (result < NtpTimeServer::EarliestTime() || result > NtpTimeServer::LatestTime())) {
        // The SNTP seconds field wraps: an answer outside the window is a wrong clock, not "now".
        Logger::Error<TimeController>("Server time {0} is outside {1} to {2}", result.ToString("o"),
                                      NtpTimeServer::EarliestTime().ToString("o"),
                                      NtpTimeServer::LatestTime().ToString("o"));
        answered = false;
    }
    if (!answered) {
        if (failureIsError) Logger::Error<TimeController>("Cannot get server time");
        result = Engine::DeviceClock::UtcNow();
        CurrentState_ = State::NotSynced;
    } else {
        CurrentState_ = State::Synced;
    }
    TimeStamp_ = Vesk::TimeStamp(result, Engine::DeviceClock::Now(), CurrentLocalSeconds());
    changed_.Invoke(*this);
    Logger::Log<TimeController>("Finish Synching..");
}

double TimeController::CurrentLocalSeconds() { return Engine::Time::realtimeSinceStartup(); }

double TimeController::CurrentServerSeconds() const { return TimeStamp_.GetServerSeconds(CurrentLocalSeconds()); }

Engine::DateTime TimeController::Now() const { return TimeStamp_.GetLocalTime(CurrentServerSeconds()); }

Engine::DateTime TimeController::ServerNow() const { return TimeStamp_.GetServerTime(CurrentLocalSeconds()); }

Engine::DateTime TimeController::GetLocalTime(double serverSeconds) const {
    return TimeStamp_.GetLocalTime(serverSeconds);
}

Engine::DateTime TimeController::GetServerTimeFromServerSeconds(double serverSeconds) const {
    return TimeStamp_.GetServerTimeFromServerSeconds(serverSeconds);
}

Engine::DateTime TimeController::GetLocalTimeFromLocalSeconds(double localSeconds) const {
    return TimeStamp_.GetLocalTimeFromLocalSeconds(localSeconds);
}

Engine::DateTime TimeController::GetServerTime(double localSeconds) const {
    return TimeStamp_.GetServerTime(localSeconds);
}

double TimeController::Stress(int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        TimerLogger::Log("NTP Starts");
        timeServer_->GetTime();
        sum += TimerLogger::Log("NTP Ends");
    }
    return sum / count;
}

}  // namespace Vesk
