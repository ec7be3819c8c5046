#pragma once
// Engine-internal: the timing machine shared by value tweens, timers and sequences.
//
// A core keeps one clock, `elapsed`, in its own time (delay included, loops included), and every
// state follows from it: AdvanceTo(t) moves the clock forward, firing the callbacks it crosses in
// order (start once after the delay; update; step complete per finished cycle; complete; kill).
// Seek(t) puts the clock anywhere without callbacks (sequences rewinding their children, Goto).
// Subclasses say how long one cycle is and what a position inside a cycle looks like (Render).
// A core nested in a sequence is driven by its parent only and never kills itself.
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/runtime/BlockPool.h"
#include "platform/runtime/InlineFunction.h"
#include "platform/math/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenId.h"

namespace Engine::Tween::Detail {

using Callback = InlineFunction<void()>;

// The callbacks of one kind, in the order added. Each sits in its own block of the engine's pool
// and never moves, so a callback runs in place even while callbacks are added to its list.
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList();

    void push_back(Callback callback);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    friend class TweenCore;
    struct Node {
        Callback callback;
        Node* next = nullptr;
    };
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::size_t size_ = 0;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore();

    TweenId id;
    Ref<Object> target;
    bool hasTarget = false;
    double delay = 0.0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    bool unscaled = false;
    double timeScale = 1.0;
    Ease ease = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve;

    bool playing = true;
    bool started = false;      // onStart has fired
    bool startupDone = false;  // start values captured
    bool complete = false;
    bool killed = false;
    bool nested = false;
    bool suppress = false;  // Seek: no callbacks
    int completedLoops = 0;
    double elapsed = 0.0;
    double position = 0.0;      // inside the current cycle
    bool loopRendered = false;  // the current cycle has been rendered at least once
    double externalRuns = 0.0;  // whole runs of this core that an incremental parent has completed

    CallbackList onStart, onUpdate, onStepComplete, onComplete, onKill;

    // One cycle, in seconds of the tween's own time.
    virtual double Duration() const = 0;
    bool Infinite() const { return loops < 0; }
    double FullDuration() const;
    double EaseAt(double t) const;
    // How many value changes a whole run adds up to: an incremental run of n cycles n, a yoyo run
    // of an even count 0, anything else 1 (what an incremental parent shifts the next run by).
    double RunUnits() const;
    bool ReversedCycle(int cycle) const { return loopType == LoopType::Yoyo && (cycle % 2) == 1; }
    bool TargetLost() const { return hasTarget && !target.alive(); }
    // A sequence may take the core only before it has ever run.
    bool Pristine() const { return !startupDone && !started && elapsed == 0.0; }

    void AdvanceTo(double t);
    void Advance(double dt) { AdvanceTo(elapsed + dt); }
    void Seek(double t);
    // Ends the tween; onKill fires once. Safe from inside any of its callbacks.
    void Kill();
    // Jumps to the end of the last cycle (of the current one when looping forever), fires
    // onComplete and, unless nested, kills.
    void Complete();
    void Restart();

    virtual void SetExternalRuns(double runs) { externalRuns = runs; }
    // Reads the start values from the target (first run after the delay).
    virtual void Startup() {}
    // Shows the cycle position `to` (coming from `from`); `fresh` when this is the first render of
    // the cycle.
    virtual void Render(double from, double to, bool reversed, bool fresh) = 0;
    // A new cycle begins (completedLoops already counts the finished one).
    virtual void BeginCycle() {}
    // Back to the very beginning, start values kept (Seek and Restart).
    virtual void ResetToStart() {}
    virtual void MakeFrom(bool relative);
    virtual void MakeRelative();

    void Fire(CallbackList& list, std::string_view name);
    void FireOne(Callback& callback, std::string_view name);

private:
    // The first run past the delay: reads the start values, then fires onStart. False when a
    // callback killed the tween.
    bool StartOnce();
    void Finish();
    // The clock and the cycle state back to zero and the values back to the start (Seek and
    // Restart, each with its callbacks muted meanwhile).
    void Rewind();
};

// A new core (and its shared count) in a block of the engine's pool: tweens are made and dropped
// all the time. The block returns to the pool once the last handle to the core is gone.
template <class Core, class... A>
std::shared_ptr<Core> MakeCore(A&&... args) {
    return std::allocate_shared<Core>(PoolAllocator<Core>(), std::forward<A>(args)...);
}

}  // namespace Engine::Tween::Detail
