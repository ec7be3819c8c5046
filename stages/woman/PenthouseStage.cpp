/*
 * Moves a character between five pastimes in a room, with matching animation flags, props and
 * bubbles. A timed loop, or a direct request, draws a pastime whose items are unlocked and walks
 * her there; on arrival the pastime starts and so does the next round of the loop. CurrentState
 * ties it together: it changes on arrival, so during a walk it still names the place she left, and
 * the route is chosen from it and the target. Bubbles of the old pastime must be stopped before
 * the new one replaces autoSpawner.
 */
#include "stages/woman/PenthouseStage.h"

#include "platform/math/Random.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using State = PenthouseMainCharacterController::State;

ENGINE_REFLECT(PenthouseMainCharacter) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(PenthouseMainCharacterController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &PenthouseMainCharacterController::TimeScale,
                     &PenthouseMainCharacterController::SetTimeScale);
    ENGINE_METHOD(RandomActivity);
    // The cast picks the overload without arguments, since Activity(State) shares the name.
    reflect.Method("Activity", static_cast<void (PenthouseMainCharacterController::*)()>(
                                   &PenthouseMainCharacterController::Activity));
}

// PenthouseMainCharacter

void PenthouseMainCharacter::Set(const char* name, bool value) {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool(name, value);
}

// Clears what the pastime methods below switch on. They set their own flag and prop and reset
// nothing, so without this call first, going from Book to Draw would leave both flags true and the
// book still showing.
void PenthouseMainCharacter::Walk() {
    for (Engine::SceneObject* prop : {remote.Get(), brush.Get(), book.Get()}) {
        if (prop) prop->SetActive(false);
    }
    for (const char* name : {"draw", "piano", "telescope", "tv", "book"}) Set(name, false);
}

void PenthouseMainCharacter::Piano() { Set("piano", true); }
void PenthouseMainCharacter::TV() {
    Set("tv", true);
    if (Engine::SceneObject* r = remote.Get()) r->SetActive(true);
}
void PenthouseMainCharacter::Telescope() { Set("telescope", true); }
void PenthouseMainCharacter::Draw() {
    Set("draw", true);
    if (Engine::SceneObject* b = brush.Get()) b->SetActive(true);
}
void PenthouseMainCharacter::Book() {
    Set("book", true);
    if (Engine::SceneObject* b = book.Get()) b->SetActive(true);
}

// PenthouseMainCharacterController

bool PenthouseMainCharacterController::IsStateAvailable(State s) const {
    // The first entry for the state decides: one item at level 1 or higher opens it, while an
    // entry with no items keeps it closed. A state without an entry is open.
    for (const StateProperties& entry : stateProperties) {
        if (entry.state != s) continue;
        for (const auto& item : entry.data) {
            if (item && item->CurrentLevel() >= 1) return true;
        }
        return false;
    }
    return true;
}

// Picks evenly among the open states, the current one included. With TV and Piano open the index
// is 0 or 1. When none is open it returns false and leaves drawn as it was.
bool PenthouseMainCharacterController::DrawAvailable(State& drawn) const {
    std::vector<State> open;
    for (State s : {State::TV, State::Book, State::Draw, State::Piano, State::Telescope}) {
        if (IsStateAvailable(s)) open.push_back(s);
    }
    if (open.empty()) return false;
    drawn = open[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(open.size())))];
    return true;
}

void PenthouseMainCharacterController::RandomActivity() {
    State drawn = CurrentState;
    if (DrawAvailable(drawn)) GoDoActivity(drawn);
}

const PenthouseMainCharacterController::PathGroup* PenthouseMainCharacterController::GetGroup(State s) const {
    if (s == State::Book) return &bookGroup;
    if (s == State::TV) return &tvGroup;
    return nullptr;
}

SimplePath* PenthouseMainCharacterController::GetPath(State s, const PathGroup& group) {
    switch (s) {
        case State::Draw: return group.drawPath.Get();
        case State::Piano: return group.pianoPath.Get();
        case State::Telescope: return group.telescopePath.Get();
        default: return nullptr;
    }
}

void PenthouseMainCharacterController::SetPosition(SimplePath* path) {
    if (path) SetPosition(path->transform()->parent());
}

// Ends a walk: self rotation, which WalkTo switched on, goes off before she is snapped to the
// target. Without a mover or target nothing changes.
void PenthouseMainCharacterController::SetPosition(Engine::Transform* target) {
    SimplePathMover* m = mover.Get();
    if (!m || !target) return;
    m->SetSelfRotate(false);
    StageWalk::SnapTo(m->transform(), target);
}

void PenthouseMainCharacterController::Activity(State s) {
    PenthouseMainCharacter* character = mainCharacter.Get();
    Ref<EmojiAutoSpawner> loop;
    switch (s) {
        case State::TV:
            if (character) character->TV();
            loop = tvEmoji;
            break;
        case State::Book:
            if (character) character->Book();
            loop = bookEmoji;
            break;
        case State::Draw:
            if (character) character->Draw();
            loop = drawEmoji;
            break;
        case State::Piano:
            if (character) character->Piano();
            loop = pianoEmoji;
            break;
        case State::Telescope:
            if (character) character->Telescope();
            loop = telescopeEmoji;
            break;
    }
    // Assigned even when the pastime has no spawner, so that a later StopBubbles doesn't act on
    // the previous pastime's.
    autoSpawner = loop;
    if (EmojiAutoSpawner* spawner = autoSpawner.Get()) spawner->Spawn();
    StartMainLoop();
    CurrentState = s;
}

void PenthouseMainCharacterController::StopBubbles() {
    EmojiAutoSpawner* loop = autoSpawner.Get();
    if (!loop) return;
    if (EmojiSpawner* anchor = loop->emoji.Get()) anchor->Despawn();
    loop->Stop();
}

void PenthouseMainCharacterController::GoDoActivity(State s) {
    StopBubbles();
    // Without a walk there is no arrival to start the loop again, so it is restarted here.
    // Stopping the old coroutines first keeps two loops from drawing side by side.
    if (s == CurrentState || !WalkTo(s)) {
        StopAllCoroutines();
        StartMainLoop();
    }
}

// Returns false before touching her pose when the mover, path or seat it needs is missing, so the
// caller can carry on with the current pastime. True means the walk has begun and Activity follows
// on arrival.
bool PenthouseMainCharacterController::WalkTo(State s) {
    SimplePathMover* m = mover.Get();
    if (!m) return false;
    const State current = CurrentState;
    StageWalk::Walk walk;
    walk.Owner(this);
    walk.lerp = false;
    Ref<PenthouseMainCharacterController> self(this);

    // Between two places off the sofa she goes straight to the parent of the target's path, which
    // marks the spot to stand on; the path itself isn't followed.
    if (!IsSofa(current) && !IsSofa(s)) {
        SimplePath* path = GetPath(s, tvGroup);
        if (!path) {
            Engine::Log::Info("???", this);
            return false;
        }
        Ref<SimplePath> pathRef(path);
        if (PenthouseMainCharacter* character = mainCharacter.Get()) character->Walk();
        m->SetSelfRotate(true);
        walk.Done([self, pathRef, s] {
            if (!self) return;
            self->SetPosition(pathRef.Get());
            self->Activity(s);
        });
        StageWalk::StraightTo(m, path->transform()->parent()->position(), walk);
        return true;
    }
    if (IsSofa(current) && IsSofa(s)) {
        Engine::Transform* seat = GetGroup(s)->point.Get();
        if (!seat) {
            Engine::Log::Info("???", this);
            return false;
        }
        Ref<Engine::Transform> seatRef(seat);
        if (PenthouseMainCharacter* character = mainCharacter.Get()) character->Walk();
        m->SetSelfRotate(true);
        walk.Done([self, seatRef, s] {
            if (!self) return;
            self->SetPosition(seatRef.Get());
            self->Activity(s);
        });
        StageWalk::StraightTo(m, seat->position(), walk);
        return true;
    }
    // One path links a seat with a place off the sofa and serves both directions, flipped towards
    // the sofa. Piano to TV takes tvGroup's pianoPath flipped and ends at the seat; Book to Draw
    // takes bookGroup's drawPath unflipped and ends at that path's parent.
    const bool toSofa = IsSofa(s);
    const PathGroup* group = toSofa ? GetGroup(s) : GetGroup(current);
    if (!group) group = GetGroup(current);
    SimplePath* path = group ? GetPath(toSofa ? current : s, *group) : nullptr;
    Engine::Transform* seat = group ? group->point.Get() : nullptr;
    // The seat is needed just as a destination; leaving the sofa works without it.
    if (!path || (toSofa && !seat)) {
        Engine::Log::Info("???", this);
        return false;
    }
    Ref<SimplePath> pathRef(path);
    Ref<Engine::Transform> seatRef(seat);
    if (PenthouseMainCharacter* character = mainCharacter.Get()) character->Walk();
    m->SetSelfRotate(true);
    walk.flip = toSofa;
    walk.Done([self, pathRef, seatRef, toSofa, s] {
        if (!self) return;
        if (toSofa) {
            self->SetPosition(seatRef.Get());
        } else {
            self->SetPosition(pathRef.Get());
        }
        self->Activity(s);
    });
    StageWalk::Run(m, path, walk);
    return true;
}

void PenthouseMainCharacterController::StartMainLoop() { StartCoroutine(activity.BoolRoutine(this, MainRoutine(this))); }

void PenthouseMainCharacterController::Start() { GoDoActivity(State::Book); }

// A loop marked as running starts over on show, with a newly drawn interval.
void PenthouseMainCharacterController::OnEnable() {
    if (activity.IsRunning()) StartMainLoop();
}

Engine::Routine PenthouseMainCharacterController::MainRoutine(PenthouseMainCharacterController* self) {
    for (;;) {
        auto interval = StageTime::Scaled(self->activityInterval.Random(), self);
        co_await interval;
        State drawn = self->CurrentState;
        // Nothing is open: her bubbles stay on, and she tries again after another interval.
        if (!self->DrawAvailable(drawn)) continue;
        self->StopBubbles();
        // The pastime she already does: a new interval, her bubbles off until the next change.
        if (drawn == self->CurrentState) continue;
        // A failed walk leaves pose and CurrentState alone and waits again. A started one ends
        // this loop, because Activity starts a new one on arrival.
        if (!self->WalkTo(drawn)) continue;
        co_return;
    }
}
