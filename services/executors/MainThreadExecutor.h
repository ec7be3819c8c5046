#pragma once
// MainThreadExecutor: the hand-off from any thread to the main thread.
//
// Queue(action) appends a parameterless action to one process-wide first-in first-out queue; any
// thread may call it, also before a component exists (the actions then wait in the queue). Each
// frame, while a MainThreadExecutor is active and enabled, its Update removes the oldest action
// and runs it: at most one action per frame and component, so a burst of N posted actions drains
// over N frames and outside callbacks cannot pile their work into one frame.
//
// The queue's lock guards the queue only: Queue holds it for one append, and the per-frame step
// holds it while it takes the oldest action off the queue, then runs the action without it. So a
// thread may post while an action runs (its action runs in a later frame, after those queued
// before it), an action may post from the main thread, and an action may wait for a worker that
// posts here without a deadlock. Each producer's actions run in the order it posted them. An
// exception from an action leaves the step (the engine logs it as the Update's error); that
// action is gone and not retried, and later ones run in later frames. An empty action is queued
// like any other and throws in the frame that would run it.
//
// Instance(): the first component created (claimed in Awake while the slot is free), cleared
// when it is destroyed; readable from any thread. Queue ignores the instance, so callers on other
// threads that test Instance() first and then post never touch the component itself. A later
// component stays unregistered but still drains the shared queue. A registered component on a
// root object keeps that object across scene loads.
#include <atomic>
#include <cstddef>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class MainThreadExecutor : public Engine::Behaviour {
public:
    static MainThreadExecutor* Instance();

    // Callable as MainThreadExecutor::Instance()->Queue(action) from any thread.
    static void Queue(std::function<void()> action);
    // Actions waiting in the shared queue.
    static std::size_t Pending();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline std::atomic<MainThreadExecutor*> instance_{nullptr};  // read by any thread
    static inline Engine::Ref<MainThreadExecutor> registered_;          // main thread
};
