#pragma once
// Engine-internal: the scheduler of timed routines (see Routine.h for the rules it implements).
#include <cstdint>
#include <memory>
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
    // Whether a routine waits for a pass of that phase (for the routines' pass: any waiting).
    bool HasWaiting(RoutinePhase phase) const;
    std::size_t RunningCount() const { return running_; }
    // Destroys every routine frame without resuming it.
    void Reset();

    // Where a waiting routine is kept until it may wake, so that a pass touches only routines
    // that can.
    enum class Queue : std::uint8_t { None, Polled, GameTime, RealTime, FixedStep, EndOfFrame };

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
        double waitSeconds = 0.0;
        std::uint64_t endOfFrameSerial = 0;
        int queued = 0;  // entries of the queues (and of a pass's batch) that point here
        Queue queue = Queue::None;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
        bool listed = false;  // found by id (cleared part-way through Finish)
    };

    // A routine waiting for time, ordered by the time it wakes at (then by start order).
    struct Timed {
        double wakeAt;
        double waitStart;  // copies of the state's, so that the heap's top is judged without it
        double waitSeconds;
        std::uint64_t id;
        State* state;
        bool operator>(const Timed& other) const {
            return wakeAt != other.wakeAt ? wakeAt > other.wakeAt : id > other.id;
        }
    };

    State* Find(std::uint64_t id) const;
    State* Create(Behaviour& host, Routine::Handle handle, std::uint64_t owner);
    void Grow();
    void Step(State& state);
    void AfterStep(State& state);
    bool Ready(State& state, RoutinePhase phase);
    bool Poll(State& state, WaitSlot& wait);
    void Finish(State& state, std::exception_ptr error);
    void WakeAfter(State& waiter);
    void Enqueue(State& state, Queue queue);
    void Resume(std::vector<State*>& batch, RoutinePhase phase);
    void TakeDue(std::vector<Timed>& heap, double now, std::vector<State*>& out);
    void DropFinishedTimed(std::vector<Timed>& heap);
    void Compact();
    void Recycle(State& state);
    // A list of ids to walk while the walk may change the original (kept for its capacity).
    std::vector<std::uint64_t>& Scratch();
    void ReleaseScratch();

    // Start order, which is also the order of ids: a routine is found by a binary search. A
    // finished routine stays until the next compaction (it reads as not running meanwhile).
    std::vector<State*> list_;
    // Every state made so far; ended ones wait in `spare_` to serve a later routine.
    std::vector<std::unique_ptr<State>> states_;
    std::vector<State*> spare_;
    std::vector<std::unique_ptr<std::vector<std::uint64_t>>> scratch_;  // by depth; they do not move
    std::size_t scratchDepth_ = 0;
    std::size_t running_ = 0;
    std::vector<State*> polled_;      // asked every frame: next frame, conditions, custom, operations
    std::vector<State*> fixedStep_;   // waiting for a fixed step
    std::vector<State*> endOfFrame_;  // waiting for the end of the frame
    std::vector<Timed> gameTime_;     // min-heaps by wake-up time
    std::vector<Timed> realTime_;
    std::vector<State*> batch_;  // the routines one pass looks at, kept for its capacity
    std::vector<State*> due_;
    std::vector<State*> merged_;
    std::size_t finishedTimed_ = 0;  // finished routines still in a time heap
    std::uint64_t nextId_ = 1;
    std::uint64_t endOfFrameSerial_ = 0;
    int passDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace Detail
}  // namespace Engine
