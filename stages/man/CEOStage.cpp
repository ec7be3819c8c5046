/*
 * Runs the talk in the CEO's office and the visitors' way to and from it. CEOEmployeeController
 * gives a visitor a free place and takes it back in MoveOut, which has CEOStageController stop the
 * talk and then chains two walks that end in OnOut. The talk itself is one endless routine in
 * which CEOEmployee and CEOMan act by turns, so it has to be ended from outside, by StopTalking or
 * a fresh Talk. The animator's "talk" flag and the stored employee and right are what a talk is
 * restarted from on enable.
 */
#include "stages/man/CEOStage.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/PropSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(CEOEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(MoveAnim);
    ENGINE_METHOD(StandStillAnim);
    ENGINE_METHOD(StopTalkingAnim);
}
ENGINE_REFLECT(CEOMan) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Talk);
    ENGINE_METHOD(StopTalking);
}
ENGINE_REFLECT(CEOEmployeeController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(GoToTalk);
}
ENGINE_REFLECT(CEOStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &CEOStageController::TimeScale, &CEOStageController::SetTimeScale);
}

namespace {

constexpr float kPropTween = 0.25f;
constexpr float kTurn = 1.25f;

using PropSteps::Show;

}  // namespace

// CEOEmployee

void CEOEmployee::Init() {
    // Case picks the prop for all later steps: 0 is the suitcase, 1 the tablet. Everything is
    // hidden first, since a reused visitor may still show the prop of an earlier draw.
    Case = Engine::Random::Range(0, 2);
    Show(suitcase, false);
    Show(suitcaseGround, false);
    Show(ipad, false);
    Show(ipad, Case == 1);
    Show(suitcase, Case == 0);
}

// Rebuilds the props from Case and the animator, whatever was visible before. With "talk" still
// set the suitcase on the ground is shown, otherwise the other one, so the two do not appear
// together.
void CEOEmployee::OnEnable() {
    Show(suitcase, false);
    Show(suitcaseGround, false);
    Show(ipad, false);
    if (Case != 0) {
        Show(ipad, true);
    } else {
        const bool talking = animator && animator->GetBool("talk");
        Show(talking ? suitcaseGround : suitcase, true);
    }
}

void CEOEmployee::TweenTablet(const Engine::Transform* pose) {
    if (!ipad || !ipadMove || !ipadIdle) return;
    PropSteps::TweenPose(ipad->transform(), pose, kPropTween);
}

void CEOEmployee::MoveAnim() {
    if (Case == 0) Show(suitcase, true);
    if (auto* a = animator.Get()) {
        a->SetFloat("movetypeBlend", static_cast<float>(Case));
        // The blend runs up from 0, so a visitor already at full walk is left alone; restarting it
        // would drop him to standing for a moment.
        if (a->GetFloat("moveBlend") < 1.0f) AnimatorSteps::TweenFloat(a, "moveBlend", 0.0f, 1.0f, kPropTween);
    }
    if (Case == 1) TweenTablet(ipadMove.Get());
}

void CEOEmployee::StandStillAnim() {
    AnimatorSteps::TweenFloat(animator.Get(), "moveBlend", 1.0f, 0.0f, kPropTween);
    if (Case == 1) TweenTablet(ipadIdle.Get());
}

void CEOEmployee::TalkAnim(const Vector3& target) {
    if (Case == 1) {
        Show(ipad, true);
        TweenTablet(ipadMove.Get());
    } else if (Case == 0) {
        Show(suitcase, false);
        Show(suitcaseGround, true);
    }
    if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
    if (auto* a = animator.Get()) a->SetBool("talk", true);
    if (SimplePathMover* m = mover.Get()) {
        m->SetTargetForward(target - transform()->position());
    }
}

void CEOEmployee::StopTalkingAnim() {
    if (Case == 0) {
        Show(suitcaseGround, false);
        Show(suitcase, true);
    }
    if (auto* a = animator.Get()) a->SetBool("talk", false);
}

// CEOMan

void CEOMan::Talk(bool talkRight) {
    right = talkRight;
    if (auto* a = animator.Get()) a->SetFloat("talkBlend", right ? 0.0f : 1.0f);
    if (EmojiSpawner* spawner = emoji.Get()) spawner->Spawn(true);
    if (auto* a = animator.Get()) a->SetBool("talk", true);
}

void CEOMan::StopTalking() {
    if (auto* a = animator.Get()) a->SetBool("talk", false);
}

void CEOMan::OnEnable() {
    if (auto* a = animator.Get()) a->SetFloat("talkBlend", right ? 0.0f : 1.0f);
}

// CEOStageController

void CEOStageController::OnEnable() {
    if (CEOEmployeeController* queue = employeeController.Get()) queue->StageController = Ref<CEOStageController>(this);
    CEOEmployee* visitor = employee.Get();
    if (visitor && visitor->animator && visitor->animator->GetBool("talk")) Talk(visitor, right);
}

void CEOStageController::Talk(CEOEmployee* visitor, bool talkRight) {
    // Without this stop, a second Talk would leave two loops running and double the turns and
    // bubbles.
    if (talkRoutine) StopCoroutine(talkRoutine);
    talkRoutine = StartCoroutine(TalkTurns(this, Ref<CEOEmployee>(visitor), talkRight));
}

void CEOStageController::StopTalking(CEOEmployee* visitor) {
    // The loop is stopped before the flags are cleared, since its next turn would set "talk"
    // again. A null visitor still lets the CEO fall silent.
    if (talkRoutine) StopCoroutine(talkRoutine);
    talkRoutine = {};
    if (visitor) visitor->StopTalkingAnim();
    if (CEOMan* ceo = man.Get()) ceo->StopTalking();
}

Engine::Routine CEOStageController::TalkTurns(CEOStageController* self, Ref<CEOEmployee> visitor, bool talkRight) {
    // Stored for OnEnable, which starts a new loop with the same visitor and side; that loop
    // begins with the visitor's turn, wherever the old one stood.
    self->employee = visitor;
    self->right = talkRight;
    for (;;) {
        CEOMan* ceo = self->man.Get();
        // Both sides are looked up afresh each turn, so one that has gone is skipped while the
        // timing goes on. At scale 1 the visitor speaks at 0 s, the CEO at 1.25 s and the visitor
        // again at 2.5 s.
        if (CEOEmployee* live = visitor.Get()) live->TalkAnim(ceo ? ceo->transform()->position() : Vector3::zero());
        auto visitorTurn = StageTime::Scaled(kTurn, self);
        co_await visitorTurn;
        if (CEOMan* live = self->man.Get()) live->Talk(talkRight);
        auto ceoTurn = StageTime::Scaled(kTurn, self);
        co_await ceoTurn;
    }
}

// CEOEmployeeController

void CEOEmployeeController::Init() {
    // A second call must not rebuild the list: every place would count as empty again while
    // visitors still stand there.
    if (initialised) return;
    initialised = true;
    pathStates.clear();
    for (const PathPos& place : mainPath) pathStates.push_back(PathState{place.path, true, place.right});
}

bool CEOEmployeeController::AnyPlaceEmpty() const {
    for (const PathState& place : pathStates) {
        if (place.empty) return true;
    }
    return false;
}

void CEOEmployeeController::PrepareVisitor(CEOEmployee* visitor) {
    if (SimplePathMover* mover = visitor->mover.Get()) mover->moveSpeed = speed;
}

SimplePath* CEOEmployeeController::TakeFreePlace(CEOEmployee* visitor) {
    for (PathState& place : pathStates) {
        if (!place.empty) continue;
        if (!place.path) return nullptr;
        visitor->Path = place.path;
        // Marked as taken on assignment, not on arrival, so the next visitor cannot be given the
        // same place while this one is still walking to it.
        place.empty = false;
        return place.path.Get();
    }
    return nullptr;
}

bool CEOEmployeeController::GetPathDir(const SimplePath* path) const {
    for (const PathState& place : pathStates) {
        if (place.path.Get() == path) return place.right;
    }
    return true;
}

void CEOEmployeeController::MoveOut(CEOEmployee* visitor) {
    if (CEOStageController* stage = StageController.Get()) stage->StopTalking(visitor);
    visitor->MoveAnim();
    // Freed before he walks off, so the place counts as empty while he is still on its path. It is
    // found by the path that TakeFreePlace stored in the visitor.
    for (PathState& place : pathStates) {
        if (place.path == visitor->Path) place.empty = true;
    }
    SimplePathMover* mover = visitor->mover.Get();
    SimplePath* place = visitor->Path.Get();
    if (!mover || !place) {
        OnOut(visitor);
        return;
    }
    Ref<CEOEmployeeController> self(this);
    Ref<CEOEmployee> who(visitor);
    StageWalk::Run(mover, place, StageWalk::Walk().Flipped().Owner(this).Done([self, who] {
        CEOEmployeeController* live = self.Get();
        CEOEmployee* leaving = who.Get();
        if (!live || !leaving) return;
        // Without an exit path or mover the second walk is skipped, but OnOut must still report
        // the departure, or no new visitor would follow.
        if (!live->outPath || !leaving->mover) {
            live->OnOut(leaving);
            return;
        }
        StageWalk::WalkFromNearest(leaving->mover.Get(), live->outPath.Get(), StageWalk::Walk().Owner(live).Done([self, who] {
            if (CEOEmployeeController* queue = self.Get(); queue && who) queue->OnOut(who.Get());
        }));
    }));
}

void CEOEmployeeController::OnOut(CEOEmployee* visitor) {
    Departed();
    Engine::Pool::Despawn(visitor);
}
