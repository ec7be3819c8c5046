#include "platform/time/RoutineScheduler.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <fmt/format.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"
#include "platform/time/Time.h"

namespace Engine::Detail {

namespace {

// Frame deltas are summed in double; without a little slack, ten steps of 0.1 s would miss a
// wait of 1 s by a rounding error and end one frame late.
constexpr double kTimeSlack = 1e-9;

RoutineScheduler::Queue QueueFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::Seconds: return RoutineScheduler::Queue::GameTime;
        case WaitKind::SecondsRealtime: return RoutineScheduler::Queue::RealTime;
        case WaitKind::FixedUpdate: return RoutineScheduler::Queue::FixedStep;
        case WaitKind::EndOfFrame: return RoutineScheduler::Queue::EndOfFrame;
        // Child and handle waits are woken by the end they wait for; when that came in the
        // frame the wait began, they are asked again in the next frame with the polled ones.
        default: return RoutineScheduler::Queue::Polled;
    }
}

bool HostCanRun(const Behaviour* host) {
    if (!host || ComponentAccess::IsDying(*host)) return false;
    const SceneObject* object = host->sceneObject();
    return object && object->activeInHierarchy() && !SceneObjectAccess::IsDying(*object);
}

}  // namespace

RoutineScheduler& RoutineScheduler::Instance() {
    // Never destroyed: assets and other static objects torn down at exit still ask whether their
    // routines run.
    static RoutineScheduler* scheduler = new RoutineScheduler();
    return *scheduler;
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host.IsAlive() || !HostCanRun(&host)) {
        Log::Error(fmt::format("StartCoroutine refused: the scene object '{}' is inactive or being destroyed", host.name()),
                   &host);
        return {};
    }
    CallbackScope scope;
    State* state = Create(host, routine.Release(), 0);
    const std::uint64_t id = state->id;
    Step(*state);
    return RoutineHandle(id);
}

RoutineScheduler::State* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = std::lower_bound(list_.begin(), list_.end(), id, [](const State* s, std::uint64_t wanted) { return s->id < wanted; });
    if (it == list_.end() || (*it)->id != id || !(*it)->listed) return nullptr;
    return *it;
}

RoutineScheduler::State* RoutineScheduler::Create(Behaviour& host, Routine::Handle handle, std::uint64_t owner) {
    if (spare_.empty()) Grow();
    State* state = spare_.back();
    spare_.pop_back();
    state->id = nextId_++;
    state->handle = handle;
    state->host = &host;
    state->owner = owner;
    state->listed = true;
    list_.push_back(state);
    ++running_;
    BehaviourAccess::Routines(host).push_back(state->id);
    return state;
}

void RoutineScheduler::Grow() {
    // As many states again as there are (at least 64), and room in every list for all of them:
    // the number of routines alive at once reaches a new peak now and then long after the game
    // settled, and growing in doubling steps makes those heap calls rare and then stop.
    const std::size_t more = std::max<std::size_t>(64, states_.size());
    states_.reserve(states_.size() + more);
    spare_.reserve(states_.size() + more);
    for (std::size_t i = 0; i < more; ++i) {
        states_.push_back(std::make_unique<State>());
        // A routine is mostly awaited by one other at most (a tracker waiting for its run).
        states_.back()->waiters.reserve(2);
        spare_.push_back(states_.back().get());
    }
    const std::size_t all = states_.size();
    // A finished routine stays listed (and in its time heap) until the next compaction.
    list_.reserve(2 * all);
    gameTime_.reserve(2 * all);
    realTime_.reserve(2 * all);
    for (std::vector<State*>* queue : {&polled_, &fixedStep_, &endOfFrame_, &batch_, &due_, &merged_}) queue->reserve(all);
}

std::vector<std::uint64_t>& RoutineScheduler::Scratch() {
    if (scratchDepth_ == scratch_.size()) scratch_.push_back(std::make_unique<std::vector<std::uint64_t>>());
    std::vector<std::uint64_t>& ids = *scratch_[scratchDepth_++];
    ids.clear();
    return ids;
}

void RoutineScheduler::ReleaseScratch() { scratch_[--scratchDepth_]->clear(); }

void RoutineScheduler::Step(State& state) {
    state.handle.promise().wait.Clear();
    state.running = true;
    {
        CallbackScope scope;
        state.handle.resume();
    }
    state.running = false;
    AfterStep(state);
}

void RoutineScheduler::AfterStep(State& state) {
    Routine::promise_type& promise = state.handle.promise();
    if (state.handle.done()) {
        Finish(state, promise.error);
        return;
    }
    if (state.stopRequested) {
        Finish(state, nullptr);
        return;
    }
    WaitSlot& wait = promise.wait;
    state.waitFrame = Time::frameCount();
    state.endOfFrameSerial = endOfFrameSerial_;
    switch (wait.kind) {
        case WaitKind::Seconds:
            state.waitStart = Time::timeAsDouble();
            state.waitSeconds = wait.seconds;
            Enqueue(state, Queue::GameTime);
            break;
        case WaitKind::SecondsRealtime:
            state.waitStart = Time::realtimeSinceStartupAsDouble();
            state.waitSeconds = wait.seconds;
            Enqueue(state, Queue::RealTime);
            break;
        case WaitKind::StartChild: {
            auto child = Routine::Handle::from_address(wait.child.address());
            wait.child = nullptr;
            wait.kind = WaitKind::Child;
            Behaviour* host = state.host.Get();
            if (!host) {
                child.destroy();
                Finish(state, nullptr);
                return;
            }
            // The parent is woken by the child's end (WakeAfter), so it waits in no queue.
            State* childState = Create(*host, child, state.id);
            state.child = childState->id;
            Step(*childState);
            break;
        }
        case WaitKind::Handle:
            if (State* target = Find(wait.target); target && target != &state) {
                target->waiters.push_back(state.id);
            } else {
                Enqueue(state, Queue::Polled);  // already over: it resumes in the next frame
            }
            break;
        case WaitKind::FixedUpdate:
            Enqueue(state, Queue::FixedStep);
            break;
        case WaitKind::EndOfFrame:
            Enqueue(state, Queue::EndOfFrame);
            break;
        default:
            Enqueue(state, Queue::Polled);
            break;
    }
}

void RoutineScheduler::Enqueue(State& state, Queue queue) {
    state.queue = queue;
    ++state.queued;
    switch (queue) {
        case Queue::Polled: polled_.push_back(&state); break;
        case Queue::FixedStep: fixedStep_.push_back(&state); break;
        case Queue::EndOfFrame: endOfFrame_.push_back(&state); break;
        case Queue::GameTime:
        case Queue::RealTime: {
            auto& heap = queue == Queue::GameTime ? gameTime_ : realTime_;
            heap.push_back(Timed{state.waitStart + state.waitSeconds, state.waitStart, state.waitSeconds, state.id, &state});
            std::push_heap(heap.begin(), heap.end(), std::greater<>());
            break;
        }
        case Queue::None: --state.queued; break;
    }
}

bool RoutineScheduler::Ready(State& state, RoutinePhase phase) {
    if (!HostCanRun(state.host.Get())) {
        Finish(state, nullptr);
        return false;
    }
    WaitSlot& wait = state.handle.promise().wait;
    const std::int64_t frame = Time::frameCount();
    if (phase == RoutinePhase::EndOfFrame) {
        return wait.kind == WaitKind::EndOfFrame && state.endOfFrameSerial < endOfFrameSerial_;
    }
    if (frame <= state.waitFrame) return false;
    if (phase == RoutinePhase::FixedStep) return wait.kind == WaitKind::FixedUpdate;
    switch (wait.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return Time::timeAsDouble() - state.waitStart + kTimeSlack >= wait.seconds;
        case WaitKind::SecondsRealtime:
            return Time::realtimeSinceStartupAsDouble() - state.waitStart + kTimeSlack >= wait.seconds;
        case WaitKind::Until:
        case WaitKind::While:
        case WaitKind::Custom:
            return Poll(state, wait);
        case WaitKind::Operation:
            return wait.operation.isDone();
        case WaitKind::Child:
            return state.child == 0;
        case WaitKind::Handle:
            return !IsRunning(wait.target);
        default:
            return false;
    }
}

bool RoutineScheduler::Poll(State& state, WaitSlot& wait) {
    // The question is game code: it may stop this very routine or deactivate or destroy its host.
    // While it runs the routine counts as running, so such a stop is only noted and the frame
    // that holds the predicate (or the custom wait) outlives the call; the stop is carried out
    // once the answer is in, and the routine is not resumed.
    state.running = true;
    bool ready = false;
    std::exception_ptr error;
    try {
        switch (wait.kind) {
            case WaitKind::Until: ready = wait.predicate(); break;
            case WaitKind::While: ready = !wait.predicate(); break;
            default: ready = !wait.custom->keepWaiting(); break;
        }
    } catch (...) {
        error = std::current_exception();
    }
    state.running = false;
    if (error) {
        Finish(state, error);
        return false;
    }
    if (state.stopRequested || !HostCanRun(state.host.Get())) {
        Finish(state, nullptr);
        return false;
    }
    return ready;
}

void RoutineScheduler::Finish(State& state, std::exception_ptr error) {
    if (state.finished) return;
    CallbackScope scope;
    state.finished = true;
    needsCompact_ = true;
    if (state.queued > 0 && (state.queue == Queue::GameTime || state.queue == Queue::RealTime)) ++finishedTimed_;
    if (state.child != 0) {
        if (State* child = Find(state.child)) {
            child->owner = 0;
            Stop(child->id);
        }
        state.child = 0;
    }
    Behaviour* host = state.host.Get();
    if (host) {
        auto& ids = BehaviourAccess::Routines(*host);
        ids.erase(std::remove(ids.begin(), ids.end(), state.id), ids.end());
    }
    state.listed = false;
    --running_;
    State* owner = state.owner != 0 ? Find(state.owner) : nullptr;
    const bool ownerWaits = owner && owner->child == state.id;
    if (error) {
        if (ownerWaits) {
            owner->handle.promise().childError = error;
        } else {
            LogCallbackFailure(host, "Routine", error);
        }
    }
    if (auto handle = std::exchange(state.handle, nullptr)) handle.destroy();
    if (ownerWaits) {
        owner->child = 0;
        WakeAfter(*owner);
    }
    std::vector<std::uint64_t>& waiters = Scratch();
    waiters.swap(state.waiters);
    const std::uint64_t id = state.id;
    for (std::size_t i = 0; i < waiters.size(); ++i) {
        State* waiter = Find(waiters[i]);
        if (waiter && waiter->handle && waiter->handle.promise().wait.kind == WaitKind::Handle &&
            waiter->handle.promise().wait.target == id) {
            WakeAfter(*waiter);
        }
    }
    ReleaseScratch();
}

void RoutineScheduler::WakeAfter(State& waiter) {
    if (waiter.finished || waiter.running) return;
    if (!HostCanRun(waiter.host.Get())) {
        Finish(waiter, nullptr);
        return;
    }
    // The waiter began waiting in this frame: it resumes in the next frame's routine phase.
    if (Time::frameCount() > waiter.waitFrame) {
        Step(waiter);
    } else {
        Enqueue(waiter, Queue::Polled);
    }
}

void RoutineScheduler::Stop(std::uint64_t id) {
    State* state = Find(id);
    if (!state) return;
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    Finish(*state, nullptr);
}

void RoutineScheduler::StopAll(Behaviour& host) {
    std::vector<std::uint64_t>& ids = Scratch();
    const auto& hosted = BehaviourAccess::Routines(host);
    ids.assign(hosted.begin(), hosted.end());
    for (std::size_t i = 0; i < ids.size(); ++i) Stop(ids[i]);
    ReleaseScratch();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const { return Find(id) != nullptr; }

const Behaviour* RoutineScheduler::HostOf(std::uint64_t id) const {
    State* state = Find(id);
    return state ? state->host.Get() : nullptr;
}

bool RoutineScheduler::HasWaiting(RoutinePhase phase) const {
    switch (phase) {
        case RoutinePhase::FixedStep: return !fixedStep_.empty();
        case RoutinePhase::EndOfFrame: return !endOfFrame_.empty();
        case RoutinePhase::Routines: return !polled_.empty() || !gameTime_.empty() || !realTime_.empty();
    }
    return true;
}

void RoutineScheduler::ResumePass(RoutinePhase phase) {
    CallbackScope scope;
    ++passDepth_;
    // The pass looks only at the routines that may wake in it, taken out of their queues first:
    // whatever starts waiting during the pass joins the queues for a later pass.
    std::vector<State*> batch;
    if (passDepth_ == 1) batch.swap(batch_);
    batch.clear();
    switch (phase) {
        case RoutinePhase::FixedStep:
            batch.swap(fixedStep_);
            break;
        case RoutinePhase::EndOfFrame:
            ++endOfFrameSerial_;
            batch.swap(endOfFrame_);
            break;
        case RoutinePhase::Routines: {
            batch.swap(polled_);
            auto byStart = [](const State* a, const State* b) { return a->id < b->id; };
            if (!std::is_sorted(batch.begin(), batch.end(), byStart)) std::sort(batch.begin(), batch.end(), byStart);
            due_.clear();
            TakeDue(gameTime_, Time::timeAsDouble(), due_);
            TakeDue(realTime_, Time::realtimeSinceStartupAsDouble(), due_);
            if (!due_.empty()) {
                std::sort(due_.begin(), due_.end(), byStart);
                merged_.clear();
                std::merge(batch.begin(), batch.end(), due_.begin(), due_.end(), std::back_inserter(merged_), byStart);
                batch.swap(merged_);
            }
            break;
        }
    }
    Resume(batch, phase);
    batch.clear();
    if (passDepth_ == 1) batch_.swap(batch);
    --passDepth_;
    if (passDepth_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::Resume(std::vector<State*>& batch, RoutinePhase phase) {
    // In start order; each routine is judged at its turn, after the ones before it have run.
    for (State* state : batch) {
        state->queue = Queue::None;
        --state->queued;
        if (state->finished) continue;
        if (Ready(*state, phase)) {
            Step(*state);
        } else if (!state->finished) {
            Enqueue(*state, QueueFor(state->handle.promise().wait.kind));
        }
    }
}

void RoutineScheduler::TakeDue(std::vector<Timed>& heap, double now, std::vector<State*>& out) {
    while (!heap.empty()) {
        const Timed& top = heap.front();
        if (now - top.waitStart + kTimeSlack < top.waitSeconds) break;
        State* state = top.state;
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        heap.pop_back();
        if (state->finished) {
            --finishedTimed_;
            --state->queued;
        } else {
            out.push_back(state);  // still counted in `queued`, now for the pass
        }
        state->queue = Queue::None;
    }
}

void RoutineScheduler::DropFinishedTimed(std::vector<Timed>& heap) {
    std::erase_if(heap, [](const Timed& entry) {
        if (!entry.state->finished) return false;
        --entry.state->queued;
        entry.state->queue = Queue::None;
        return true;
    });
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    // Stopped routines with long waits would otherwise stay in the heaps until their time came.
    if (finishedTimed_ > 32 && finishedTimed_ * 2 > gameTime_.size() + realTime_.size()) {
        DropFinishedTimed(gameTime_);
        DropFinishedTimed(realTime_);
        finishedTimed_ = 0;
    }
    std::erase_if(list_, [this](State* s) {
        if (!s->finished || s->queued != 0) return false;
        Recycle(*s);
        return true;
    });
}

void RoutineScheduler::Recycle(State& state) {
    // Back to a fresh state, keeping the waiters' capacity for the next routine.
    std::vector<std::uint64_t> waiters = std::move(state.waiters);
    waiters.clear();
    state = State();
    state.waiters = std::move(waiters);
    spare_.push_back(&state);
}

void RoutineScheduler::Reset() {
    CallbackScope scope;
    scratchDepth_ = 0;
    std::vector<State*> list = std::move(list_);
    list_.clear();
    running_ = 0;
    polled_.clear();
    fixedStep_.clear();
    endOfFrame_.clear();
    gameTime_.clear();
    realTime_.clear();
    batch_.clear();
    due_.clear();
    merged_.clear();
    finishedTimed_ = 0;
    for (State* state : list) {
        if (auto handle = std::exchange(state->handle, nullptr)) handle.destroy();
    }
    for (State* state : list) Recycle(*state);
    endOfFrameSerial_ = 0;
    passDepth_ = 0;
    needsCompact_ = false;
}

}  // namespace Engine::Detail
