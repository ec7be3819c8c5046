#pragma once
// Engine-internal: the scheduler of timed routines (see Routine.h for the rules it implements).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace Engine {

class Behaviour;

namespace Detail {

enum class RoutinePhase { Routines, FixedStep, EndOfFrame };

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    RoutineHandle Start(Behaviour& host, Routine routine);
    void Stop(std::uint64_t id);
    // Stops every routine hosted by the behaviour.
    void StopAll(Behaviour& host);
    bool IsRunning(std::uint64_t id) const;
    const Behaviour* HostOf(std::uint64_t id) const;

    void ResumePass(RoutinePhase phase);
    std::size_t RunningCount() const { return byId_.size(); }
    // Destroys every routine frame without resuming it.
    void Reset();

private:
    struct State {
        std::uint64_t id = 0;
        Routine::Handle handle;
        Ref<Behaviour> host;
        std::uint64_t owner = 0;  // parent routine that awaits this one as its child
        std::uint64_t child = 0;  // owned child being awaited
        std::vector<std::uint64_t> waiters;  // routines awaiting this one through its handle
        std::int64_t waitFrame = 0;
        double waitStart = 0.0;
        std::uint64_t endOfFrameSerial = 0;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    State* Find(std::uint64_t id) const;
    State* Create(Behaviour& host, Routine::Handle handle, std::uint64_t owner);
    void Step(State& state);
    void AfterStep(State& state);
    bool Ready(State& state, RoutinePhase phase);
    bool Poll(State& state, WaitSlot& wait);
    void Finish(State& state, std::exception_ptr error);
    void WakeAfter(State& waiter);
    void Compact();

    std::vector<std::unique_ptr<State>> list_;  // start order
    std::unordered_map<std::uint64_t, State*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endOfFrameSerial_ = 0;
    int passDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace Detail
}  // namespace Engine
