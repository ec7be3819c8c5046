/*
 * Runs one tween's clock and fires its callbacks. AdvanceTo takes an absolute time that includes
 * the delay, plays the cycles that ended since the last call and then the remainder, each through
 * the virtual Render. elapsed holds the whole time, position the time within the cycle and
 * completedLoops the finished cycles; Rewind resets them together. A callback may kill the tween,
 * so killed is tested again after calls that can run one.
 */
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Lifecycle.h"
#include "platform/runtime/BlockPool.h"

namespace Engine::Tween::Detail {

CallbackList::~CallbackList() {
    for (Node* node = head_; node;) {
        Node* next = node->next;
        node->~Node();
        BlockPool::Free(node, sizeof(Node));
        node = next;
    }
}

// Nodes never move once added, which lets Fire keep walking while a callback appends.
void CallbackList::push_back(Callback callback) {
    void* block = BlockPool::Allocate(sizeof(Node));
    Node* node = ::new (block) Node{std::move(callback), nullptr};
    if (tail_) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++size_;
}

TweenCore::~TweenCore() = default;

double TweenCore::FullDuration() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per cycle: a delay of 0.5 and 3 loops of 2 s give 6.5.
    return delay + Duration() * static_cast<double>(loops < 1 ? 1 : loops);
}

double TweenCore::EaseAt(double t) const {
    if (curve) return static_cast<double>(curve->Evaluate(static_cast<float>(t)));
    return Evaluate(ease, t);
}

// How many times its own change a full run leaves the value shifted: 3 incremental loops give 3, 2
// yoyo loops end back at the start and give 0, and 3 give 1. SequenceCore scales the runs passed
// down from its parent by it.
double TweenCore::RunUnits() const {
    const int n = loops < 1 ? 1 : loops;
    switch (loopType) {
        case LoopType::Incremental:
            return static_cast<double>(n);
        case LoopType::Yoyo:
            return (n % 2) == 0 ? 0.0 : 1.0;
        case LoopType::Restart:
            break;
    }
    return 1.0;
}

void TweenCore::Fire(CallbackList& list, std::string_view name) {
    if (suppress) return;
    // Over the count at entry: a callback may add callbacks (they fire next time) or kill this
    // tween (the rest of this list still runs, as all were due at this moment). The next node is
    // read after the call, so that one added meanwhile behind the last is seen, not skipped.
    const std::size_t count = list.size();
    CallbackList::Node* node = list.head_;
    for (std::size_t i = 0; i < count && node; ++i, node = node->next) {
        FireOne(node->callback, name);
    }
}

void TweenCore::FireOne(Callback& callback, std::string_view name) {
    if (suppress || !callback) return;
    Engine::Detail::Guarded(target.GetObject(), name, callback);
}

void TweenCore::AdvanceTo(double t) {
    if (complete || killed) return;
    if (t < elapsed) t = elapsed;
    const double previous = elapsed;
    elapsed = t;
    if (t < delay) return;
    if (!StartOnce()) return;
    const double duration = Duration();
    const double run = t - delay;
    (void)previous;

    if (duration <= 0.0) {
        // A zero-length cycle completes at once; looping forever, one cycle per advance.
        const int target = Infinite() ? completedLoops + 1 : (loops < 1 ? 1 : loops);
        while (completedLoops < target) {
            Render(0.0, 0.0, ReversedCycle(completedLoops), !loopRendered);
            loopRendered = true;
            if (killed) return;
            ++completedLoops;
            if (!Infinite() && completedLoops >= target) {
                Finish();
                return;
            }
            Fire(onStepComplete, "OnStepComplete");
            if (killed) return;
            BeginCycle();
            loopRendered = false;
        }
        Fire(onUpdate, "OnUpdate");
        return;
    }

    // The small addend absorbs rounding: 0.3 / 0.1 comes out just below 3 and would otherwise
    // count as 2 finished cycles.
    long long targetCycle = static_cast<long long>(std::floor(run / duration + 1e-9));
    if (!Infinite()) {
        const long long last = loops < 1 ? 1 : loops;
        // Testing t as well lets Complete() reach the last cycle even if subtracting the delay
        // rounds run down.
        if (targetCycle > last || t >= FullDuration()) targetCycle = last;
    }
    while (completedLoops < targetCycle) {
        Render(position, duration, ReversedCycle(completedLoops), !loopRendered);
        loopRendered = true;
        if (killed) return;
        position = duration;
        ++completedLoops;
        if (!Infinite() && completedLoops >= (loops < 1 ? 1 : loops)) {
            Finish();
            return;
        }
        Fire(onStepComplete, "OnStepComplete");
        if (killed) return;
        position = 0.0;
        loopRendered = false;
        BeginCycle();
        if (killed) return;
    }
    // Can fall slightly below 0 when the addend above has rounded a cycle up.
    double inside = run - static_cast<double>(targetCycle) * duration;
    if (inside < 0.0) inside = 0.0;
    if (inside > duration) inside = duration;
    Render(position, inside, ReversedCycle(completedLoops), !loopRendered);
    loopRendered = true;
    position = inside;
    if (killed) return;
    Fire(onUpdate, "OnUpdate");
}

bool TweenCore::StartOnce() {
    if (!startupDone) {
        // Both flags are set before the calls they guard, so a nested call cannot start the tween
        // twice. A false result means that OnStart killed it.
        startupDone = true;
        Startup();
    }
    if (!started) {
        started = true;
        Fire(onStart, "OnStart");
        if (killed) return false;
    }
    return true;
}

void TweenCore::Finish() {
    Fire(onUpdate, "OnUpdate");
    // Set before the last callbacks, so the handle already reads as inactive in them. A nested
    // tween is not killed below, since its parent may rewind it.
    complete = true;
    Fire(onStepComplete, "OnStepComplete");
    Fire(onComplete, "OnComplete");
    if (!nested) Kill();
}

void TweenCore::Rewind() {
    complete = false;
    completedLoops = 0;
    position = 0.0;
    elapsed = 0.0;
    loopRendered = false;
    // Comes last, because a sequence reads completedLoops here to shift its children.
    ResetToStart();
}

void TweenCore::Seek(double t) {
    if (killed) return;
    // The old value is restored, not false, because a parent's silent seek can contain seeks of
    // its children. Reaching t replays the run from its start, with one render for each full
    // cycle.
    const bool wasSuppressed = suppress;
    suppress = true;
    Rewind();
    AdvanceTo(t);
    suppress = wasSuppressed;
}

void TweenCore::Kill() {
    if (killed) return;
    // Set first, so a Kill() from inside OnKill returns at once.
    killed = true;
    playing = false;
    Fire(onKill, "OnKill");
}

void TweenCore::Complete() {
    if (killed || complete) return;
    if (Infinite()) {
        // Forever-looping: the end of the running cycle counts as the end.
        if (!StartOnce()) return;
        Render(position, Duration(), ReversedCycle(completedLoops), !loopRendered);
        position = Duration();
        if (killed) return;
        Finish();
        return;
    }
    // Plays the cycles still left, so their OnStepComplete callbacks fire too.
    AdvanceTo(FullDuration());
}

void TweenCore::Restart() {
    if (killed) return;
    // The clock goes back; start values captured at the first run stay.
    const bool wasSuppressed = suppress;
    suppress = true;
    Rewind();
    suppress = wasSuppressed;
    playing = true;
    // No longer silent: without a delay this renders the start at once and lets callbacks run
    // again.
    AdvanceTo(0.0);
}

// Defaults for cores without a single value to tween, such as a sequence.
void TweenCore::MakeFrom(bool) { throw std::logic_error("Tween: From() needs a value tween"); }
void TweenCore::MakeRelative() { throw std::logic_error("Tween: SetRelative() needs a value tween"); }

}  // namespace Engine::Tween::Detail
