/*
 * Creates timers and sequences, and finds, controls and counts unfinished tweens by id or by
 * target object. New cores go into the TweenManager's list, whose update passes advance them. Bulk
 * calls share one path: ForEach copies the matching cores into a leased list, acts on those still
 * live and returns how many changed. The queries scan the manager's list directly, since they run
 * no tween callbacks.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/SequenceCore.h"

namespace Engine::Tween {

namespace {

using Detail::TweenCore;
using Detail::TweenManager;

// Paused tweens pass this test; nested ones do not, as their parent sequence drives them.
bool Live(const TweenCore& core) { return !core.killed && !core.nested && !core.complete; }

// Runs `action` on every live top-level tween that `match` accepts; the cores are held for the
// duration, since an action's callbacks may kill or create tweens.
// The lists of chosen cores, one per depth of nested calls (an action's callbacks may call
// again); kept for their capacity, so a call allocates nothing once they have grown.
struct ChosenLists {
    // Held by pointer so that growing this vector in a nested call leaves the outer call's
    // reference to its own list valid.
    std::vector<std::unique_ptr<std::vector<std::shared_ptr<TweenCore>>>> byDepth;
    std::size_t depth = 0;
};

ChosenLists& Chosen() {
    static ChosenLists lists;
    return lists;
}

struct ChosenLease {
    ChosenLists& lists = Chosen();
    std::vector<std::shared_ptr<TweenCore>>& list;
    ChosenLease() : list(Take(lists)) {}
    // Clearing comes before the depth drops: releasing the last handle to a core can run
    // destructors, and a call made from there must not take this same list.
    ~ChosenLease() {
        list.clear();
        --lists.depth;
    }
    ChosenLease(const ChosenLease&) = delete;
    ChosenLease& operator=(const ChosenLease&) = delete;
    // The outermost call gets list 0 and raises the depth to 1, so a call made from one of its
    // actions gets list 1.
    static std::vector<std::shared_ptr<TweenCore>>& Take(ChosenLists& lists) {
        if (lists.depth == lists.byDepth.size()) {
            lists.byDepth.push_back(std::make_unique<std::vector<std::shared_ptr<TweenCore>>>());
        }
        return *lists.byDepth[lists.depth++];
    }
};

template <class Match, class Action>
int ForEach(Match match, Action action) {
    ChosenLease lease;
    auto& chosen = lease.list;
    // Choosing ends before any action runs, because an action's callback may add tweens and
    // reallocate the vector walked here.
    for (const auto& core : TweenManager::Instance().All()) {
        if (Live(*core) && match(*core)) chosen.push_back(core);
    }
    int changed = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        TweenCore& core = *chosen[i];
        // An earlier action may have ended this core: if three match and the first one's onKill
        // kills the second, a Kill call returns 2.
        if (!Live(core)) continue;
        if (action(core)) ++changed;
    }
    return changed;
}

// The captured reference is read only while ForEach chooses. An empty id equals nothing, so it
// selects no tween.
auto ById(const TweenId& id) {
    return [&id](const TweenCore& core) { return core.id == id; };
}
auto ByTarget(const Object* target) {
    const InstanceId wanted = target ? target->GetInstanceID() : 0;
    return [wanted](const TweenCore& core) { return wanted != 0 && core.hasTarget && core.target.id() == wanted; };
}

bool DoKill(TweenCore& core, bool complete) {
    // Complete already kills a top-level core; the Kill below then adds nothing, since onKill
    // fires once.
    if (complete) core.Complete();
    core.Kill();
    return true;
}
bool DoPause(TweenCore& core) {
    if (!core.playing) return false;
    core.playing = false;
    return true;
}
bool DoPlay(TweenCore& core) {
    if (core.playing) return false;
    core.playing = true;
    return true;
}
bool DoRestart(TweenCore& core) {
    core.Restart();
    return true;
}
bool DoComplete(TweenCore& core) {
    core.Complete();
    return true;
}
bool DoGoto(TweenCore& core, float seconds, bool andPlay) {
    Tween(core.shared_from_this()).Goto(seconds, andPlay);
    return true;
}

}  // namespace

// A core registered from a tween callback during an update pass is first advanced in a later pass.
Tween Tweens::Register(const std::shared_ptr<Detail::TweenCore>& core) {
    TweenManager::Instance().Add(core);
    return Tween(core);
}

Tween Tweens::Timer(float duration) { return Register(Detail::MakeCore<Detail::TimerCore>(duration)); }

Sequence Tweens::NewSequence() {
    auto core = Detail::MakeCore<Detail::SequenceCore>();
    TweenManager::Instance().Add(core);
    return Sequence(core);
}

int Tweens::Kill(const TweenId& id, bool complete) {
    return ForEach(ById(id), [complete](TweenCore& c) { return DoKill(c, complete); });
}
int Tweens::Pause(const TweenId& id) { return ForEach(ById(id), DoPause); }
int Tweens::Play(const TweenId& id) { return ForEach(ById(id), DoPlay); }
int Tweens::Restart(const TweenId& id) { return ForEach(ById(id), DoRestart); }
int Tweens::Complete(const TweenId& id) { return ForEach(ById(id), DoComplete); }
int Tweens::Goto(const TweenId& id, float seconds, bool andPlay) {
    return ForEach(ById(id), [=](TweenCore& c) { return DoGoto(c, seconds, andPlay); });
}
bool Tweens::IsTweening(const TweenId& id) {
    if (id.empty()) return false;
    for (const auto& core : TweenManager::Instance().All()) {
        if (Live(*core) && core->id == id) return true;
    }
    return false;
}
std::vector<Tween> Tweens::TweensById(const TweenId& id) {
    std::vector<Tween> result;
    if (id.empty()) return result;
    for (const auto& core : TweenManager::Instance().All()) {
        if (Live(*core) && core->id == id) result.emplace_back(core);
    }
    return result;
}

int Tweens::KillTarget(const Object* target, bool complete) {
    return ForEach(ByTarget(target), [complete](TweenCore& c) { return DoKill(c, complete); });
}
int Tweens::PauseTarget(const Object* target) { return ForEach(ByTarget(target), DoPause); }
int Tweens::PlayTarget(const Object* target) { return ForEach(ByTarget(target), DoPlay); }
int Tweens::RestartTarget(const Object* target) { return ForEach(ByTarget(target), DoRestart); }
int Tweens::CompleteTarget(const Object* target) { return ForEach(ByTarget(target), DoComplete); }
int Tweens::GotoTarget(const Object* target, float seconds, bool andPlay) {
    return ForEach(ByTarget(target), [=](TweenCore& c) { return DoGoto(c, seconds, andPlay); });
}
bool Tweens::IsTweeningTarget(const Object* target) {
    const auto match = ByTarget(target);
    for (const auto& core : TweenManager::Instance().All()) {
        if (Live(*core) && match(*core)) return true;
    }
    return false;
}

// Counts paused tweens as well; a sequence counts as one, its nested children as none.
int Tweens::ActiveCount() { return static_cast<int>(TweenManager::Instance().Count()); }

}  // namespace Engine::Tween
