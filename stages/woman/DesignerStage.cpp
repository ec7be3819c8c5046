/*
 * Drives a designer through an endless round: sketch at the PC or on paper, cut, carry a dress to
 * the stand, show it, begin again. The woman's CurrentState names the last step she reached, and
 * RunState starts the routine that leads to the next one; most walks end in a callback that sets
 * the new state and calls RunState again. The step from cutting to the stand differs:
 * DisplayRoutine only readies the dress and clears the animator flags, and OnAnimStateExit starts
 * the walk. The next round waits until Displayed has set FinishedDisplay.
 */
#include "stages/woman/DesignerStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/ClipEvents.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/PickOther.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(DesignerStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &DesignerStageController::TimeScale, &DesignerStageController::SetTimeScale);
    ENGINE_METHOD(RunState);
    ENGINE_METHOD(OnHoldDress);
    ENGINE_METHOD(Displayed);
    ENGINE_METHOD(DisplayDress);
    Engine::SceneMethod<&DesignerStageController::OnAnimStateExit>(reflect, "OnAnimStateExit");
}
ENGINE_REFLECT(DesignerWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Walk);
    ENGINE_METHOD(PC);
    ENGINE_METHOD(Paper);
    ENGINE_METHOD(Cut);
    ENGINE_METHOD(Display);
    ENGINE_METHOD(PreDisplay);
}
ENGINE_REFLECT(DesignerAnimEvent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(HoldDress);
    ENGINE_METHOD(DoneDisplay);
}

namespace {

// The clips call these by name.
const bool clipReceivers = [] {
    using Engine::Animation::ClipEvents;
    // These names must match the event names stored in the clips, and registration happens once,
    // while the program's globals are initialised.
    ClipEvents::Register<DesignerAnimEvent>("HoldDress", &DesignerAnimEvent::HoldDress);
    ClipEvents::Register<DesignerAnimEvent>("DoneDisplay", &DesignerAnimEvent::DoneDisplay);
    return true;
}();

// Accepts null, so a prop left unassigned in the scene is skipped.
void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetBool(Animator* animator, const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// Callers pass her own position as the fallback, so a station without a destination makes her walk
// to where she already stands.
Vector3 PositionOf(const Ref<Engine::Transform>& t, const Vector3& fallback) { return t ? t->position() : fallback; }

}  // namespace

// DesignerWoman

void DesignerWoman::Walk() {
    // Clears all four work flags but leaves CurrentState alone: until the walk ends, the state
    // still names the step before it. The other methods only switch their own flag on, so this has
    // to run before each new step or two flags would be set at once.
    Animator* a = animator.Get();
    for (const char* name : {"cut", "paper", "PC", "display"}) SetBool(a, name, false);
}

void DesignerWoman::PC() {
    CurrentState = State::PC;
    SetBool(animator.Get(), "PC", true);
    if (EmojiSpawner* e = emoji.Get()) e->Spawn(ideaEmoji.Value(), true);
}

void DesignerWoman::Paper() {
    CurrentState = State::Paper;
    SetBool(animator.Get(), "paper", true);
    if (EmojiSpawner* e = emoji.Get()) e->Spawn(ideaEmoji.Value(), true);
}

void DesignerWoman::Design(bool toPC) {
    if (toPC) {
        PC();
    } else {
        Paper();
    }
}

void DesignerWoman::Cut() {
    CurrentState = State::Cut;
    SetBool(animator.Get(), "cut", true);
    if (EmojiSpawner* e = emoji.Get()) e->Spawn(true);
}

void DesignerWoman::Display() {
    CurrentState = State::Display;
    SetBool(animator.Get(), "display", true);
    if (EmojiSpawner* e = emoji.Get()) e->Spawn(completeEmoji.Value(), true);
}

// Sets no animator flag: she is only turning towards the stand, and Display sets the flag once
// that is done.
void DesignerWoman::PreDisplay() { CurrentState = State::PreDisplay; }

// DesignerStageController

void DesignerStageController::OnEnable() { RunState(); }

void DesignerStageController::RunState() {
    // The earlier routine is stopped first, so two steps started from here never drive her at the
    // same time.
    StopCoroutine(kept);
    kept = {};
    DesignerWoman* designer = woman.Get();
    if (!designer) return;
    // Each case starts the step after the state: Display leads to new work, PC and Paper to
    // cutting, Cut to fetching a dress. PreDisplay alone repeats its own step, because the turn
    // may not be finished.
    switch (designer->CurrentState) {
        case DesignerWoman::State::Display:
            kept = StartCoroutine(WorkRoutine(this));
            break;
        case DesignerWoman::State::PC:
        case DesignerWoman::State::Paper:
            kept = StartCoroutine(CutRoutine(this));
            break;
        case DesignerWoman::State::Cut:
            kept = StartCoroutine(DisplayRoutine(this));
            break;
        case DesignerWoman::State::PreDisplay:
            kept = StartCoroutine(PreDisplayRoutine(this));
            break;
    }
}

Engine::Routine DesignerStageController::WaitRoutine(DesignerStageController* self) {
    Ref<DesignerWoman> designer = self->woman;
    // The work time starts counting only once she stands still. A missing woman or mover ends this
    // wait too, so callers check for both afterwards.
    Engine::WaitUntil stopped([designer] { return !designer || !designer->mover || !designer->mover->isMoving(); });
    co_await stopped;
    auto work = StageTime::Scaled(self->workInterval.Rnd(), self);
    co_await work;
}

Engine::Routine DesignerStageController::WorkRoutine(DesignerStageController* self) {
    Ref<DesignerWoman> designer = self->woman;
    Ref<DesignerStageController> stage(self);
    // Holds her at the stand until the display is reported finished; a woman or stage that is gone
    // also ends the wait.
    Engine::WaitUntil ready([designer, stage] {
        return !designer || !stage || ((!designer->mover || !designer->mover->isMoving()) && stage->FinishedDisplay);
    });
    co_await ready;
    DesignerWoman* d = designer.Get();
    if (!d || !d->mover) co_return;
    // Used up here, so the next round has to wait for a fresh Displayed call.
    self->FinishedDisplay = false;
    d->Walk();
    // The chance is a percentage: with 30, a draw of 12.5 sends her to the PC and a draw of 64 to
    // the paper. At 0 she never goes to the PC.
    const bool toPC = self->pcChance > Engine::Random::Range(0.0f, 100.0f);
    const Destination station = toPC ? self->pc : self->paper;
    StageWalk::StraightTo(d->mover.Get(), PositionOf(station.destination, d->transform()->position()),
                          StageWalk::Walk().Owner(self).Done([stage, designer, station, toPC] {
                              DesignerStageController* s = stage.Get();
                              DesignerWoman* w = designer.Get();
                              if (!s || !w) return;
                              // The pen appears only for paper work; CutRoutine puts it away when
                              // she leaves.
                              if (!toPC) Show(w->pen.Get(), true);
                              if (station.forward) StageWalk::FaceFlat(w->mover.Get(), station.forward->position());
                              w->Design(toPC);
                              // Called after Design has set the new state, since RunState picks
                              // the next routine from it.
                              s->RunState();
                          }));
}

Engine::Routine DesignerStageController::CutRoutine(DesignerStageController* self) {
    Engine::Routine work = WaitRoutine(self);
    co_await std::move(work);
    DesignerWoman* d = self->woman.Get();
    if (!d || !d->mover) co_return;
    if (d->pen && d->pen->activeSelf()) Show(d->pen.Get(), false);
    d->Walk();
    Ref<DesignerStageController> stage(self);
    Ref<DesignerWoman> designer(d);
    StageWalk::StraightTo(d->mover.Get(), PositionOf(self->cut.destination, d->transform()->position()),
                          StageWalk::Walk().Owner(self).Done([stage, designer] {
                              DesignerStageController* s = stage.Get();
                              DesignerWoman* w = designer.Get();
                              if (!s || !w) return;
                              if (s->cut.forward) StageWalk::FaceFlat(w->mover.Get(), s->cut.forward->position());
                              w->Cut();
                              // One pair of scissors is shown at a time: the pair in her hand
                              // replaces the one on the table, and DisplayRoutine swaps them back.
                              Show(w->scissors.Get(), true);
                              Show(s->tableScissors.Get(), false);
                              s->RunState();
                          }));
}

Engine::Routine DesignerStageController::DisplayRoutine(DesignerStageController* self) {
    Engine::Routine work = WaitRoutine(self);
    co_await std::move(work);
    // A dress already in her hands is kept, so running this step again after an interruption does
    // not pick another.
    if (!self->dressInHands) {
        self->oldDress = self->currentDress;
        std::vector<int> indices(self->dresses.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
        // With one dress there is no other: she takes that one again.
        const std::optional<int> other = PickOther(indices, self->oldDress);
        self->currentDress = other ? *other : (indices.empty() ? -1 : indices.front());
        self->DisplayDress(false);
        self->dressInHands = true;
    }
    DesignerWoman* d = self->woman.Get();
    if (!d) co_return;
    Show(d->scissors.Get(), false);
    Show(self->tableScissors.Get(), true);
    // No walk starts here. Clearing the flags lets the animator leave the cutting state, and the
    // walk to the stand belongs to OnAnimStateExit.
    d->Walk();
}

// The arguments are ignored, so whichever state exit is bound to this sends her to the stand; it
// must be bound only to the one that should.
void DesignerStageController::OnAnimStateExit(Animator*, Engine::Animation::AnimatorStateInfo, int) {
    DesignerWoman* d = woman.Get();
    if (!d || !d->mover) return;
    Ref<DesignerStageController> stage(this);
    Ref<DesignerWoman> designer(d);
    StageWalk::StraightTo(d->mover.Get(), PositionOf(display.destination, d->transform()->position()),
                          StageWalk::Walk().Owner(this).Done([stage, designer] {
                              DesignerStageController* s = stage.Get();
                              DesignerWoman* w = designer.Get();
                              if (!s || !w) return;
                              if (s->display.forward) StageWalk::FaceFlat(w->mover.Get(), s->display.forward->position());
                              s->StartCoroutine(PreDisplayRoutine(s));
                              w->PreDisplay();
                          }));
}

Engine::Routine DesignerStageController::PreDisplayRoutine(DesignerStageController* self) {
    for (;;) {
        DesignerWoman* d = self->woman.Get();
        if (!d || !d->mover) co_return;
        Vector3 direction = PositionOf(self->display.forward, d->mover->transform()->position()) - d->mover->transform()->position();
        // Height is dropped from both vectors, so a target above or below her does not affect the
        // angle.
        direction.y = 0.0f;
        const float distance = direction.magnitude();
        direction = distance > 1e-5f ? direction / distance : Vector3::zero();
        Vector3 facing = d->mover->transform()->rotation() * Vector3::forward();
        facing.y = 0.0f;
        facing = facing.sqrMagnitude() > 0.0f ? facing.normalized() : facing;
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN and the test below would never pass.
        const float dot = std::clamp(Vector3::Dot(direction, facing), -1.0f, 1.0f);
        // Converts radians to degrees and goes on once she is within 5 degrees: a dot of 0.999 is
        // about 2.6 and passes, 0.99 is about 8.1 and waits another frame.
        if (std::acos(dot) * 57.29578f < 5.0f) break;
        co_await Engine::NextFrame{};
    }
    // The previous dress leaves the stand only if it is a different one; with a single dress both
    // indices are equal and it stays.
    if (self->oldDress >= 0 && self->oldDress != self->currentDress &&
        self->oldDress < static_cast<int>(self->dresses.size()))
        Show(self->dresses[static_cast<std::size_t>(self->oldDress)].display.Get(), false);
    self->SetHoldLayer(0.0f);
    self->displayEvent.Invoke();
    self->DisplayDress(true);
    // Cleared once the dress is on the stand, so the next DisplayRoutine picks a new one.
    self->dressInHands = false;
    for (auto& dress : self->dresses) Show(dress.hand.Get(), false);
    if (DesignerWoman* d = self->woman.Get()) d->Display();
    // Comes last because RunState stops the kept routine, which can be this very one. The state is
    // Display by now, so WorkRoutine follows.
    self->RunState();
}

// Shows the current dress either in her hand or on the stand, never both; an index outside the
// list changes nothing.
void DesignerStageController::DisplayDress(bool onStand) {
    if (currentDress < 0 || currentDress >= static_cast<int>(dresses.size())) return;
    const DesignerDress& dress = dresses[static_cast<std::size_t>(currentDress)];
    Show(dress.hand.Get(), !onStand);
    Show(dress.display.Get(), onStand);
}

void DesignerStageController::SetHoldLayer(float weight) {
    DesignerWoman* d = woman.Get();
    Animator* a = d ? d->animator.Get() : nullptr;
    if (!a) return;
    const int layer = a->GetLayerIndex("holdDress");
    // A negative index means the animator has no such layer, and the weight is then left alone.
    if (layer >= 0) a->SetLayerWeight(layer, weight);
}

void DesignerStageController::OnHoldDress() { SetHoldLayer(1.0f); }

// Releases WorkRoutine, which waits on this flag before starting the next round.
void DesignerStageController::Displayed() { FinishedDisplay = true; }

// DesignerAnimEvent

void DesignerAnimEvent::HoldDress() { onHoldDress.Invoke(); }

void DesignerAnimEvent::DoneDisplay() { onDoneDisplay.Invoke(); }
