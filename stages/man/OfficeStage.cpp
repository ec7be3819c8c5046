/*
 * Lets groups of employees take turns visiting the main man. A single routine, Cycle, goes from a
 * pause to the walk in, the talk and the walk out, taking a group from the front of one queue and
 * that group an employee from the front of another; both return to the back afterwards. Movers
 * finish through callbacks that raise HasCompletedWalking, which the group routines poll.
 * currentController, HasMovedIn and HasTalked record how far a visit has come, so Reload can
 * restart Cycle at the right step. Idea bubbles and screens run in separate loops with timers of
 * their own.
 */
#include "stages/man/OfficeStage.h"

#include <cfenv>
#include <cmath>

#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/EmojiExchange.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(OfficeEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(MoveAnimation);
    ENGINE_METHOD(WorkAnimation);
    ENGINE_METHOD(StartTalking);
    ENGINE_METHOD(StopTalking);
    ENGINE_METHOD(Begin);
    ENGINE_METHOD(Reload);
}
ENGINE_REFLECT(OfficeEmployeeController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Reload);
}
ENGINE_REFLECT(OfficeMainManController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(StartTalking);
    ENGINE_METHOD(StopTalking);
}
ENGINE_REFLECT(OfficeStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &OfficeStageController::TimeScale, &OfficeStageController::SetTimeScale);
    ENGINE_METHOD(ResetState);
}
ENGINE_REFLECT(OfficeScreen) { reflect.Base<Engine::Behaviour>(); }

namespace {

Engine::Routine ScaledSeconds(Ref<OfficeStageController> stage, float seconds) {
    auto wait = StageTime::Scaled(seconds, stage.Get());
    co_await wait;
}

// A straight move to the path's nearest point, then the whole path (backwards with flip), then
// `next`; nothing once the employee is gone.
void PathLeg(OfficeEmployee* employee, SimplePath* path, bool flip, std::function<void()> next) {
    SimplePathMover* mover = employee->mover.Get();
    // A missing mover or path counts as a finished leg. The chain still reaches its end and raises
    // HasCompletedWalking, on which the group's routine waits.
    if (!mover || !path) {
        if (next) next();
        return;
    }
    Ref<OfficeEmployee> who(employee);
    Ref<SimplePath> pathRef(path);
    auto along = [who, pathRef, flip, next] {
        OfficeEmployee* live = who.Get();
        if (!live || !pathRef || !live->mover) return;
        StageWalk::Run(live->mover.Get(), pathRef.Get(), StageWalk::Walk().Flipped(flip).Owner(live).Done(next));
    };
    // A flipped leg skips the move to the nearest point and goes straight to the run along the
    // path.
    if (flip) {
        along();
        return;
    }
    float distance = 0.0f;
    mover->MoveToPath(path, distance).OnComplete(along);
}

}  // namespace

// OfficeEmployee

void OfficeEmployee::MoveAnimation() {
    // The upper bound is exclusive, so r is 0 or 1. One draw decides both blend and tablet: 1
    // gives blend 1 with the tablet shown, 0 gives blend 0 without it.
    const int r = Engine::Random::Range(0, 2);
    if (auto* a = animator.Get()) {
        a->SetBool("move", true);
        a->SetFloat("moveBlend", static_cast<float>(r));
    }
    if (auto* t = tablet.Get()) t->SetActive(r == 1);
}

void OfficeEmployee::WorkAnimation() {
    if (SimplePathMover* m = mover.Get(); m && screen) StageWalk::FaceFlat(m, screen->position());
    if (auto* t = tablet.Get()) t->SetActive(false);
    if (auto* a = animator.Get()) a->SetBool("move", false);
}

void OfficeEmployee::StartTalking() {
    if (auto* a = animator.Get()) {
        a->SetBool("move", false);
        a->SetBool("talk", true);
    }
}

void OfficeEmployee::StopTalking() {
    if (auto* a = animator.Get()) a->SetBool("talk", false);
}

// IsTalking is tested first because IsWalking stays true after arrival; it is set in MoveToBoss
// and covers the way back as well.
void OfficeEmployee::Reload() {
    if (IsTalking) {
        StartTalking();
    } else if (IsWalking) {
        MoveAnimation();
    } else {
        WorkAnimation();
    }
}

void OfficeEmployee::MoveToBoss() {
    // The flags are reset before PathLeg because that calls its callback before returning when
    // mover or path is missing; a later reset would wipe out the arrival.
    HasCompletedWalking = false;
    HasCompletedRoutine = false;
    IsWalking = true;
    MoveAnimation();
    Ref<OfficeEmployee> who(this);
    PathLeg(this, sidePath.Get(), false, [who] {
        OfficeEmployee* live = who.Get();
        if (!live) return;
        PathLeg(live, live->mainPath.Get(), false, [who] {
            if (OfficeEmployee* arrived = who.Get()) {
                arrived->IsTalking = true;
                arrived->HasCompletedWalking = true;
            }
        });
    });
}

// Retraces MoveToBoss in reverse order, main path before side path, both flipped. The employee
// counts as home once the second run has ended.
void OfficeEmployee::MoveBack() {
    if (EmojiSpawner* spawner = emoji.Get(); spawner && spawner->CurrentEmoji) spawner->CurrentEmoji->InstantDespawn();
    IsTalking = false;
    HasCompletedWalking = false;
    MoveAnimation();
    Ref<OfficeEmployee> who(this);
    PathLeg(this, mainPath.Get(), true, [who] {
        OfficeEmployee* live = who.Get();
        if (!live) return;
        SimplePathMover* mover = live->mover.Get();
        SimplePath* side = live->sidePath.Get();
        auto home = [who] {
            if (OfficeEmployee* back = who.Get()) {
                back->HasCompletedWalking = true;
                back->HasCompletedRoutine = true;
                back->WorkAnimation();
            }
        };
        if (!mover || !side) {
            home();
            return;
        }
        Ref<SimplePath> sideRef(side);
        float distance = 0.0f;
        // PathLeg's flipped form would skip the approach, so the move from the main path to the
        // side path is made here before the reversed run.
        mover->MoveToPath(side, distance).OnComplete([who, sideRef, home] {
            OfficeEmployee* walking = who.Get();
            if (!walking || !sideRef || !walking->mover) return;
            StageWalk::Run(walking->mover.Get(), sideRef.Get(), StageWalk::Walk().Flipped().Owner(walking).Done(home));
        });
    });
}

// OfficeEmployeeController

void OfficeEmployeeController::Begin(OfficeStageController* stage) {
    stageController = Ref<OfficeStageController>(stage);
    employeeQueue.clear();
    for (auto& employee : employees) {
        if (!employee) continue;
        employeeQueue.push_back(employee);
        employee->controller = Ref<OfficeEmployeeController>(this);
        if (auto* t = employee->tablet.Get()) t->SetActive(false);
    }
}

void OfficeEmployeeController::Reload() {
    if (OfficeEmployee* employee = currentEmployee.Get()) employee->Reload();
}

Engine::Routine OfficeEmployeeController::MoveToBoss(bool startWalk) {
    IsMoveToBoss = true;
    // A resumed visit keeps its employee; only a group without one takes the next from the queue.
    // With none waiting either, the routine ends and Cycle goes on to the talk without an
    // employee.
    if (!currentEmployee && !employeeQueue.empty()) {
        currentEmployee = employeeQueue.front();
        employeeQueue.pop_front();
    }
    Ref<OfficeEmployee> employee = currentEmployee;
    if (!employee) co_return;
    if (startWalk) employee->MoveToBoss();
    Engine::WaitUntil until3([employee] { return !employee || employee->HasCompletedWalking; });
    co_await until3;
    if (employee) employee->StartTalking();
}

Engine::Routine OfficeEmployeeController::MoveBack(bool startWalk) {
    IsMoveToBoss = false;
    Ref<OfficeEmployee> employee = currentEmployee;
    if (!employee) co_return;
    employee->StopTalking();
    if (startWalk) employee->MoveBack();
    Engine::WaitUntil until4([employee] { return !employee || employee->HasCompletedWalking; });
    co_await until4;
    // Going to the back keeps the turns in order: A, B, C becomes B, C, A after A's visit. An
    // employee gone during the walk is not queued again.
    if (employee) employeeQueue.push_back(employee);
    currentEmployee = nullptr;
}

// OfficeMainManController

float OfficeMainManController::IdeaBlend(float timeScale, int r) {
    // Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2), the default rounding mode.
    return std::nearbyint(timeScale + static_cast<float>(r) - 1.0f);
}

float OfficeMainManController::StageTimeScale() const {
    return StageController ? StageController->timeScale : 1.0f;
}

void OfficeMainManController::StartTalking() {
    // This flag is true during the talk and is what lets IdeaLoop begin a round.
    isFree = true;
    if (auto* a = animator.Get()) a->SetBool("talk", true);
}

void OfficeMainManController::StopTalking() {
    isFree = false;
    if (auto* a = animator.Get()) a->SetBool("talk", false);
}

void OfficeMainManController::OnEnable() { StartCoroutine(IdeaLoop(this)); }

Engine::Routine OfficeMainManController::IdeaLoop(OfficeMainManController* self) {
    for (;;) {
        Engine::WaitUntil until5([self] { return self->isFree; });
        co_await until5;
        auto pause = StageTime::Scaled(self->ideaInterval.Rnd(), self->StageController.Get());
        co_await pause;
        if (auto* a = self->animator.Get()) a->SetTrigger("ideaTrigger");
        const int r = Engine::Random::Range(0, 2);
        // At time scale 1 the result equals r, 0 or 1. At 2 it is 1 or 2, and at 0.5 an r of 1
        // gives 0.5, rounded to 0. The spawner below is passed true only for a result above 0.
        const float v = IdeaBlend(self->StageTimeScale(), r);
        if (auto* a = self->animator.Get()) a->SetFloat("ideaBlend", v);
        if (EmojiSpawner* spawner = self->emoji.Get()) spawner->Spawn(self->learningEmoji.Value(), v > 0.0f);
        // The trigger gets one frame to be taken up; resetting it then keeps an unused one from
        // starting an idea later.
        co_await Engine::NextFrame{};
        if (auto* a = self->animator.Get()) a->ResetTrigger("ideaTrigger");
    }
}

// OfficeStageController

void OfficeStageController::Start() {
    controllerQueue.clear();
    for (auto& group : employeeControllers) {
        if (!group) continue;
        controllerQueue.push_back(group);
        group->Begin(this);
    }
    if (OfficeMainManController* boss = man.Get()) boss->StageController = Ref<OfficeStageController>(this);
    begun = true;
}

void OfficeStageController::OnEnable() { Reload(); }

void OfficeStageController::Reload() {
    if (OfficeEmployeeController* group = currentController.Get(); group && group->currentEmployee) group->Reload();
    // Two cycles at once would both change the queues and the visit flags.
    if (cycle) StopCoroutine(cycle);
    // A walk already under way is awaited, not started again: its mover resumes it.
    if (HasTalked) {
        // HasMovedIn is still true during the walk out, so HasTalked must be tested first; in the
        // other order a reload would repeat the talk.
        cycle = StartCoroutine(Cycle(this, Step::MoveOut, false));
    } else if (HasMovedIn) {
        cycle = StartCoroutine(Cycle(this, Step::Talk, false));
    } else if (currentController) {
        cycle = StartCoroutine(Cycle(this, Step::MoveIn, false));
    } else {
        cycle = StartCoroutine(Cycle(this, Step::Next, false));
    }
}

Engine::Routine OfficeStageController::Cycle(OfficeStageController* self, Step step, bool startWalk) {
    for (;;) {
        switch (step) {
            case Step::Next: {
                auto pause = StageTime::Scaled(self->talkIntervals.Rnd(), self);
                co_await pause;
                while (!self->controllerQueue.empty() && !self->controllerQueue.front()) self->controllerQueue.pop_front();
                // This break leaves the switch, not the loop, so Next runs again with a newly
                // drawn pause. That also covers a queue that Start has not filled yet.
                if (self->controllerQueue.empty()) break;
                self->currentController = self->controllerQueue.front();
                self->controllerQueue.pop_front();
                step = Step::MoveIn;
                // No wait lies between setting currentController and beginning the walk, so Reload
                // can take a set controller to mean that the walk has begun.
                startWalk = true;
                break;
            }
            case Step::MoveIn: {
                if (OfficeEmployeeController* group = self->currentController.Get()) {
                    Engine::Routine walk = group->MoveToBoss(startWalk);
                    co_await std::move(walk);
                }
                self->HasMovedIn = true;
                step = Step::Talk;
                break;
            }
            case Step::Talk: {
                if (OfficeMainManController* boss = self->man.Get()) boss->StartTalking();
                // A talk restarted by Reload may find the earlier bubble routine, which must end
                // before another exchange begins.
                if (self->bubbles) self->StopCoroutine(self->bubbles);
                self->bubbles = self->StartCoroutine(TalkRoutine(self));
                co_await Engine::WaitForSeconds(self->talkTime.Rnd());
                if (self->bubbles) self->StopCoroutine(self->bubbles);
                self->bubbles = {};
                if (OfficeMainManController* boss = self->man.Get()) boss->StopTalking();
                self->HasTalked = true;
                step = Step::MoveOut;
                startWalk = true;
                break;
            }
            case Step::MoveOut: {
                if (OfficeEmployeeController* group = self->currentController.Get()) {
                    Engine::Routine walk = group->MoveBack(startWalk);
                    co_await std::move(walk);
                    self->controllerQueue.push_back(self->currentController);
                }
                // Cleared only after the walk out: a reload during it must still come back to
                // MoveOut, and a reload afterwards must find no visit at all.
                self->HasMovedIn = false;
                self->HasTalked = false;
                self->currentController = nullptr;
                step = Step::Next;
                break;
            }
        }
    }
}

Engine::Routine OfficeStageController::TalkRoutine(OfficeStageController* self) {
    OfficeEmployeeController* group = self->currentController.Get();
    Ref<OfficeEmployee> employee = group ? group->currentEmployee : Ref<OfficeEmployee>();
    Ref<EmojiSpawner> employeeEmoji = employee ? employee->emoji : Ref<EmojiSpawner>();
    Ref<EmojiSpawner> bossEmoji = self->man ? self->man->emoji : Ref<EmojiSpawner>();
    Ref<OfficeStageController> stage(self);
    EmojiExchange::Turns turns;
    // The address tells whose turn it is: for the employee's spawner the talking pose is set again
    // before the bubble.
    turns.pop = [employee, employeeEmoji](EmojiSpawner& spawner) {
        if (&spawner == employeeEmoji.Get() && employee) employee->StartTalking();
        spawner.Spawn(true);
    };
    // A turn lasts as long as the spawner's lifespan, or 1 second without a spawner, both scaled
    // by stage time.
    turns.wait = [stage](EmojiSpawner* spawner) { return ScaledSeconds(stage, spawner ? spawner->lifespan : 1.0f); };
    Engine::Routine step6 = EmojiExchange::Run(employeeEmoji, bossEmoji, std::move(turns));
    co_await std::move(step6);
}

// OfficeScreen

void OfficeScreen::OnEnable() { StartCoroutine(ChangeLoop(this)); }

// The old picture is wiped by lowering the fill from 1 to 0, the sprite is swapped while the fill
// is 0, and the new one is filled back in. The stage is looked up again for the second half, as it
// may change while the first one plays.
Engine::Routine OfficeScreen::ChangeLoop(OfficeScreen* self) {
    for (;;) {
        auto pause = StageTime::Scaled(self->screenChangeTime.Rnd(), OfficeStageController::Current());
        co_await pause;
        Ref<Engine::UI::Image> image = self->image;
        // Continuing leads back to the timed pause, so a missing image does not make the loop
        // spin.
        if (!image) continue;
        auto fill = [image](float from, float to, float duration) {
            image->SetFillAmount(from);
            return Engine::Tween::Tweens::To<float>(
                       [image] { return image ? image->fillAmount() : 0.0f; },
                       [image](const float& v) {
                           if (image) image->SetFillAmount(v);
                       },
                       to, duration)
                .SetEase(Engine::Tween::Ease::Linear)
                .SetTarget(image.Get());
        };
        const OfficeStageController* stage = OfficeStageController::Current();
        auto out = fill(1.0f, 0.0f, StageTime::ScaledDuration(0.5f, stage ? stage->timeScale : 1.0f));
        auto tweened7 = out.WaitForCompletion();
        co_await tweened7;
        // Range needs at least one sprite to choose from. With three, the index is 0, 1 or 2, and
        // the same picture may be drawn again.
        if (!image || self->sprites.empty()) continue;
        self->currentSprite =
            self->sprites[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(self->sprites.size())))];
        image->SetSprite(self->currentSprite);
        stage = OfficeStageController::Current();
        auto in = fill(0.0f, 1.0f, StageTime::ScaledDuration(0.5f, stage ? stage->timeScale : 1.0f));
        auto tweened8 = in.WaitForCompletion();
        co_await tweened8;
    }
}
