/*
 * Handles visitors who take a place, talk with the main character and walk out again.
 * TakeFreePlace marks a place as taken and stores it on the visitor; MoveOut ends the talk, frees
 * the place and starts the walk out, and OnGone returns the visitor to the pool. Visitor and
 * controller share each PathState, so a change to its empty flag is seen by both. The stage
 * controller remembers who is talking and on which side, so the talk can resume when the stage is
 * shown again.
 */
#include "stages/woman/WomanCEOStage.h"

#include <cmath>

#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/PropSteps.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using PropSteps::Show;

ENGINE_REFLECT(WomanCEOEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ResetItems);
    ENGINE_METHOD(InitItems);
    ENGINE_METHOD(MoveAnim);
    ENGINE_METHOD(StandStillAnim);
    ENGINE_METHOD(Talk);
    ENGINE_METHOD(StopTalking);
}
ENGINE_REFLECT(WomanCEOMainCharacter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Talk);
    ENGINE_METHOD(StopTalking);
}
ENGINE_REFLECT(WomanCEOEmployeeController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(GoToTalk);
}
ENGINE_REFLECT(WomanCEOStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &WomanCEOStageController::TimeScale, &WomanCEOStageController::SetTimeScale);
}

namespace {

constexpr float kTween = 0.25f;

}  // namespace

// WomanCEOEmployee

void WomanCEOEmployee::ResetItems() {
    Show(suitcaseGroup.suitcase, false);
    Show(suitcaseGroup.suitcaseGround, false);
    Show(ipadGroup.ipad, false);
}

// Case 0 carries the suitcase and case 1 the tablet. The suitcase on the ground is not touched
// here, which is why Init calls ResetItems first.
void WomanCEOEmployee::InitItems() {
    Show(ipadGroup.ipad, Case == 1);
    Show(suitcaseGroup.suitcase, Case == 0);
}

void WomanCEOEmployee::Init() {
    // The upper bound is left out, so the draw is 0 or 1.
    Case = Engine::Random::Range(0, 2);
    ResetItems();
    InitItems();
}

// Exactly one of the two suitcases is shown: the one on the ground during a talk, the carried one
// otherwise.
void WomanCEOEmployee::SetSuitcaseWhileTalk(bool talk) {
    Show(suitcaseGroup.suitcase, !talk);
    Show(suitcaseGroup.suitcaseGround, talk);
}

void WomanCEOEmployee::IpadMove(const Engine::Transform* pose) {
    if (Engine::SceneObject* tablet = ipadGroup.ipad.Get()) PropSteps::TweenPose(tablet->transform(), pose, kTween);
}

void WomanCEOEmployee::MoveAnim() {
    if (Case == 0) SetSuitcaseWhileTalk(false);
    if (Case == 1) IpadMove(ipadGroup.ipadMove.Get());
    if (auto* a = animator.Get()) {
        a->SetFloat("movetypeBlend", static_cast<float>(Case));
        // The tween starts from 0, so it is skipped when the blend is already at 1; otherwise a
        // walking visitor would drop back to the standing pose and blend in again.
        if (a->GetFloat("moveBlend") < 1.0f) AnimatorSteps::TweenFloat(a, "moveBlend", 0.0f, 1.0f, kTween);
    }
}

void WomanCEOEmployee::StandStillAnim() {
    AnimatorSteps::TweenFloat(animator.Get(), "moveBlend", 1.0f, 0.0f, kTween);
    if (Case == 1) IpadMove(ipadGroup.ipadIdle.Get());
}

void WomanCEOEmployee::Talk() {
    if (Case == 0) SetSuitcaseWhileTalk(true);
    if (Case == 1) IpadMove(ipadGroup.ipadMove.Get());
    if (EmojiAutoSpawner* loop = autoSpawner.Get()) loop->Spawn();
    if (auto* a = animator.Get()) a->SetBool("talk", true);
}

// The tablet keeps its talking pose here; MoveAnim or StandStillAnim sets the next one.
void WomanCEOEmployee::StopTalking() {
    if (Case == 0) SetSuitcaseWhileTalk(false);
    if (auto* a = animator.Get()) a->SetBool("talk", false);
    if (EmojiAutoSpawner* loop = autoSpawner.Get()) loop->Stop();
}

void WomanCEOEmployee::MirrorBubbles(bool mirrored) {
    EmojiAutoSpawner* loop = autoSpawner.Get();
    EmojiSpawner* anchor = loop ? loop->emoji.Get() : nullptr;
    if (!anchor) return;
    Vector3 scale = anchor->transform()->localScale();
    // Working from the absolute value makes repeated calls harmless: 0.8 becomes -0.8 and stays so
    // on a second mirrored call, where a plain sign change would flip it back.
    scale.x = mirrored ? -std::fabs(scale.x) : std::fabs(scale.x);
    anchor->transform()->SetLocalScale(scale);
}

void WomanCEOEmployee::OnEnable() {
    ResetItems();
    if (Case != 0) {
        Show(ipadGroup.ipad, true);
    } else {
        // The animator's talk flag decides which suitcase is shown, so a visitor shown in the
        // middle of a talk has it on the ground.
        SetSuitcaseWhileTalk(animator && animator->GetBool("talk"));
    }
}

// WomanCEOMainCharacter

void WomanCEOMainCharacter::Talk(bool talkRight) {
    right = talkRight;
    auto* a = animator.Get();
    if (!a) return;
    // Right ends at 0 and left at 1, and each tween starts from the opposite end.
    AnimatorSteps::TweenFloat(a, "talkBlend", right ? 1.0f : 0.0f, right ? 0.0f : 1.0f, kTween);
    a->SetBool("talk", true);
}

void WomanCEOMainCharacter::StopTalking() {
    if (auto* a = animator.Get()) a->SetBool("talk", false);
}

// WomanCEOStageController

void WomanCEOStageController::OnEnable() {
    if (WomanCEOEmployeeController* queue = employeeController.Get()) {
        // MoveOut ends the talk through this reference; while it is unset, that step is skipped.
        queue->StageController = Ref<WomanCEOStageController>(this);
    }
    // Resumes the talk that was under way, on the same side. StopTalking clears employee, so a
    // finished talk is not started again.
    if (WomanCEOEmployee* visitor = employee.Get()) Talk(visitor, right);
}

void WomanCEOStageController::Talk(WomanCEOEmployee* visitor, bool talkRight) {
    employee = Ref<WomanCEOEmployee>(visitor);
    right = talkRight;
    if (visitor) visitor->Talk();
    if (WomanCEOMainCharacter* ceo = woman.Get()) ceo->Talk(talkRight);
}

void WomanCEOStageController::StopTalking(WomanCEOEmployee* visitor) {
    StopAllCoroutines();
    if (visitor) visitor->StopTalking();
    if (WomanCEOMainCharacter* ceo = woman.Get()) ceo->StopTalking();
    employee = nullptr;
}

// WomanCEOEmployeeController

void WomanCEOEmployeeController::Init() {
    // A second run would build new states, all marked empty, while seated visitors still held the
    // old ones, and their places would be given out twice.
    if (initialised) return;
    initialised = true;
    pathStates.clear();
    for (const PathPos& place : mainPath) {
        pathStates.push_back(std::make_shared<PathState>(PathState{place.inPath, place.outPath, true, place.right}));
    }
}

bool WomanCEOEmployeeController::AnyPlaceEmpty() const {
    for (const auto& place : pathStates) {
        if (place->empty) return true;
    }
    return false;
}

// Finds the side by the way in; a path that belongs to no place counts as right.
bool WomanCEOEmployeeController::GetPathDir(const SimplePath* path) const {
    for (const auto& place : pathStates) {
        if (place->inPath.Get() == path) return place->right;
    }
    return true;
}

SimplePath* WomanCEOEmployeeController::TakeFreePlace(WomanCEOEmployee* visitor) {
    for (const auto& place : pathStates) {
        if (!place->empty) continue;
        // Checked before anything is claimed, so a null result leaves both the visitor and the
        // place unchanged.
        if (!place->inPath) return nullptr;
        visitor->Path = place;
        place->empty = false;
        return place->inPath.Get();
    }
    return nullptr;
}

void WomanCEOEmployeeController::Seated(WomanCEOEmployee* visitor) {
    if (visitor->Path && visitor->Path->right) visitor->MirrorBubbles(true);
}

void WomanCEOEmployeeController::MoveOut(WomanCEOEmployee* visitor) {
    if (WomanCEOStageController* stage = StageController.Get()) stage->StopTalking(visitor);
    visitor->MoveAnim();
    const std::shared_ptr<PathState> place = visitor->Path;
    // The place is free from the moment the visitor sets off. Path stays on the visitor until
    // OnGone, which still needs its side.
    if (place) place->empty = true;
    Ref<WomanCEOEmployeeController> self(this);
    Ref<WomanCEOEmployee> who(visitor);
    // Through her place's way out, the place may be taken again; then the shared exit.
    auto leave = [self, who] {
        WomanCEOEmployeeController* live = self.Get();
        WomanCEOEmployee* leaving = who.Get();
        if (!live || !leaving) return;
        live->Departed();
        // Without a shared exit or a mover there is no second walk, so the visitor is despawned at
        // once.
        if (!live->outPath || !leaving->mover) {
            live->OnGone(leaving);
            return;
        }
        StageWalk::WalkFromNearest(leaving->mover.Get(), live->outPath.Get(), StageWalk::Walk().Owner(live).Done([self, who] {
            if (WomanCEOEmployeeController* queue = self.Get(); queue && who) queue->OnGone(who.Get());
        }));
    };
    SimplePathMover* mover = visitor->mover.Get();
    // With no way out of the place the first walk is skipped, but leave still runs, so the
    // departure is reported and the visitor is despawned.
    if (!mover || !place || !place->outPath) {
        leave();
        return;
    }
    StageWalk::Run(mover, place->outPath.Get(), StageWalk::Walk().Owner(this).Done(leave));
}

void WomanCEOEmployeeController::OnGone(WomanCEOEmployee* visitor) {
    // The mirroring is undone while Path still tells the side; a reused visitor would otherwise
    // bring mirrored bubbles to its next place.
    if (visitor->Path && visitor->Path->right) visitor->MirrorBubbles(false);
    visitor->Path = nullptr;
    Engine::Pool::Despawn(visitor);
}
