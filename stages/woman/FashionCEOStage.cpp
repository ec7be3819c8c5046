/*
 * Runs an endless parade in which each phase starts the next. SpawnModel puts the actors on their
 * walks and starts SpawnRoutine, which waits for the arrivals, runs RateRoutine and starts
 * MoveOutRoutine, and that calls SpawnModel again. The phases meet through flags: IsMovingIn falls
 * when a model arrives, IsTalking falls when the assistant's timer ends, and Rated rises from the
 * woman's clip event. A missing woman or assistant counts as finished in these waits, so the
 * parade goes on without them.
 */
#include "stages/woman/FashionCEOStage.h"

#include "platform/animation/ClipEvents.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(FashionCEOStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &FashionCEOStageController::TimeScale, &FashionCEOStageController::SetTimeScale);
    ENGINE_METHOD(SpawnModel);
}
ENGINE_REFLECT(FashionCEOWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(RateEvent);
    ENGINE_METHOD(ShowNote);
}
ENGINE_REFLECT(FashionCEOModel) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(StopReact);
}
ENGINE_REFLECT(FashionCEOEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(StartTalk);
    ENGINE_METHOD(StopTalk);
}

namespace {

// The constant exists so that the lambda runs during static initialisation and binds the event
// name to the method. Without it the clip event would not reach RateEvent, and MoveOutRoutine
// waits for the flag set there.
const bool clipReceivers = [] {
    Engine::Animation::ClipEvents::Register<FashionCEOWoman>("RateEvent", &FashionCEOWoman::RateEvent);
    return true;
}();

void Show(const Ref<Engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetBool(const Ref<Animator>& animator, const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// The first point as the path stores it.
Vector3 FirstStoredPoint(const SimplePath* path) {
    // Without a path or points the actor is spawned at the zero vector.
    return path && !path->path.points.empty() ? path->path.points.front() : Vector3::zero();
}

// Callers pass the actor's own position as the fallback and then subtract it, so with no woman the
// direction comes out as zero.
Vector3 PositionOf(const Ref<FashionCEOWoman>& woman, const Vector3& fallback) {
    return woman ? woman->transform()->position() : fallback;
}

}  // namespace

// FashionCEOWoman

void FashionCEOWoman::RateEvent() {
    // Raised before the spawner is looked up, so a woman without an emoji spawner still releases
    // MoveOutRoutine. The verdict in good was already drawn by RateRoutine.
    Rated = true;
    if (EmojiSpawner* e = emoji.Get()) e->Spawn(good);
}

// The two notes are opposites: one is in view exactly when the other is not. SpawnModel and
// RateRoutine set the same pair directly.
void FashionCEOWoman::ShowNote(bool show) {
    Show(note, show);
    Show(tableNote, !show);
}

// FashionCEOModel

void FashionCEOModel::MoveIn(SimplePath* path) {
    SetBool(animator, "move", true);
    // Each model draws its own offset, so models that start walking in the same frame need not
    // step in unison.
    if (animator) animator->SetFloat("cycleOffset", Engine::Random::Range(0.0f, 1.0f));
    IsMovingIn = true;
    SimplePathMover* m = mover.Get();
    if (!m || !path) return;
    // The arrival comes frames later, when the model may be gone. The callback therefore holds a
    // Ref and checks it instead of using this.
    Ref<FashionCEOModel> self(this);
    StageWalk::Run(m, path, StageWalk::Walk().Owner(this).Done([self] {
        FashionCEOModel* model = self.Get();
        if (!model) return;
        FashionCEOStageController* stage = model->StageController.Get();
        const Vector3 here = model->transform()->position();
        if (stage && model->mover) model->mover->SetTargetForward(PositionOf(stage->woman, here) - here);
        model->StartPose();
        // Releases this model's hold on SpawnRoutine, which waits until no model in CurrentModels
        // has the flag set.
        model->IsMovingIn = false;
    }));
}

void FashionCEOModel::MoveOut(SimplePath* path) {
    SetBool(animator, "move", true);
    // A trigger stays set until a transition consumes it. One left over from PoseRoutine would
    // otherwise pull the model into a pose during the walk out.
    if (animator) animator->ResetTrigger("pose");
    SimplePathMover* m = mover.Get();
    if (!m || !path) return;
    Ref<FashionCEOModel> self(this);
    StageWalk::Run(m, path, StageWalk::Walk().Owner(this).Done([self] {
        if (FashionCEOModel* model = self.Get()) Engine::Pool::Despawn(model->sceneObject());
    }));
}

// The react flag stays on until StopReact or the end of MoveOutRoutine's pause clears it.
void FashionCEOModel::React(bool happy, bool jump) {
    SetBool(animator, "react", true);
    SetBool(animator, "happy", happy);
    SetBool(animator, "jump", jump);
}

// Clears react alone; happy and jump keep their values until the next React overwrites them.
void FashionCEOModel::StopReact() { SetBool(animator, "react", false); }

void FashionCEOModel::StartPose() { StartCoroutine(PoseRoutine(this)); }

void FashionCEOModel::OnEnable() {
    // PoseRoutine clears IsPosing as its last step, so finding it still set here means a hide cut
    // the routine short while it waited. The pose is then started over.
    if (IsPosing) StartPose();
}

Engine::Routine FashionCEOModel::PoseRoutine(FashionCEOModel* self) {
    self->IsPosing = true;
    SetBool(self->animator, "move", false);
    Ref<FashionCEOModel> ref(self);
    // The models hold their pose back until the assistant stands still too. With no stage,
    // assistant or mover there is nothing to wait for and the condition holds at once.
    Engine::WaitUntil assistantStopped([ref] {
        const FashionCEOStageController* stage = ref ? ref->StageController.Get() : nullptr;
        const FashionCEOEmployee* assistant = stage ? stage->CurrentEmployee.Get() : nullptr;
        return !assistant || !assistant->mover || !assistant->mover->isMoving();
    });
    co_await assistantStopped;
    if (self->animator) {
        self->animator->SetTrigger("pose");
        // The upper bound is exclusive for integers, so the blend is 0, 1 or 2.
        self->animator->SetInteger("poseBlend", Engine::Random::Range(0, 3));
    }
    self->IsPosing = false;
}

// FashionCEOEmployee

void FashionCEOEmployee::MoveIn() {
    SetBool(animator, "walk", true);
    FashionCEOStageController* stage = StageController.Get();
    SimplePathMover* m = mover.Get();
    if (!stage || !m || !stage->employeePath.inPath) return;
    Ref<FashionCEOEmployee> self(this);
    StageWalk::Run(m, stage->employeePath.inPath.Get(), StageWalk::Walk().Owner(this).Done([self] {
        FashionCEOEmployee* assistant = self.Get();
        if (!assistant) return;
        // Sets IsTalking, which starts the timer in Update; RateRoutine holds the verdict back
        // until that timer has run out.
        assistant->StartTalk();
        const FashionCEOStageController* s = assistant->StageController.Get();
        const Vector3 here = assistant->transform()->position();
        if (s && assistant->mover) assistant->mover->SetTargetForward(PositionOf(s->woman, here) - here);
    }));
}

void FashionCEOEmployee::MoveOut() {
    SetBool(animator, "walk", true);
    FashionCEOStageController* stage = StageController.Get();
    SimplePathMover* m = mover.Get();
    if (!stage || !m || !stage->employeePath.outPath) return;
    // MoveOutRoutine calls SpawnModel straight after this, and that can put a new assistant in
    // CurrentEmployee. The callback keeps its own Ref so that it despawns the one who is leaving.
    Ref<FashionCEOEmployee> self(this);
    StageWalk::Run(m, stage->employeePath.outPath.Get(), StageWalk::Walk().Owner(this).Done([self] {
        if (FashionCEOEmployee* assistant = self.Get()) Engine::Pool::Despawn(assistant->sceneObject());
    }));
}

void FashionCEOEmployee::StartTalk() {
    IsTalking = true;
    SetBool(animator, "talk", true);
    SetBool(animator, "walk", false);
    if (EmojiAutoSpawner* bubbles = autoSpawner.Get()) bubbles->Spawn();
}

// Clearing IsTalking does two things: Update stops feeding the timer, and RateRoutine's wait ends.
void FashionCEOEmployee::StopTalk() {
    if (EmojiAutoSpawner* bubbles = autoSpawner.Get()) bubbles->Stop();
    SetBool(animator, "talk", false);
    IsTalking = false;
}

void FashionCEOEmployee::Update() {
    if (!IsTalking) return;
    // Plain game time on the accumulator every user shares; a fresh draw each frame.
    Ref<FashionCEOEmployee> self(this);
    Brisquel::Utils::UpdateUtils::Update(talkTime.Random(), [self] {
        if (FashionCEOEmployee* assistant = self.Get()) assistant->StopTalk();
    });
}

// FashionCEOStageController

void FashionCEOStageController::Start() { SpawnModel(); }

void FashionCEOStageController::OnEnable() {
    // Only the routine starts over, not the parade: the models already spawned are kept. If the
    // hide came during the rating, Rated is cleared and a new verdict is drawn.
    if (spawn.IsRunning()) BeginSpawnRoutine();
    // If the rating had already come in, Rated is still true and the wait passes at once. The
    // reactions then play again, with a newly drawn jumper.
    if (moveOut.IsRunning()) BeginMoveOutRoutine();
}

// The tracker wraps the routine and is what OnEnable asks after a show. Starting SpawnRoutine
// without it would lose the restart.
void FashionCEOStageController::BeginSpawnRoutine() { StartCoroutine(spawn.BoolRoutine(this, SpawnRoutine(this))); }

void FashionCEOStageController::BeginMoveOutRoutine() { StartCoroutine(moveOut.BoolRoutine(this, MoveOutRoutine(this))); }

void FashionCEOStageController::SpawnModel() {
    if (FashionCEOWoman* ceo = woman.Get()) {
        Show(ceo->note, true);
        Show(ceo->tableNote, false);
    }
    // Drops only the references. Models of the last parade may still be walking out, and their
    // walk callbacks hold Refs of their own for the despawn.
    CurrentModels.clear();
    Ref<FashionCEOStageController> self(this);
    if (!models.empty()) {
        for (const InOutPaths& slot : modelPaths) {
            // Drawn separately for each slot, so the same template can appear in several slots of
            // one parade.
            const Ref<FashionCEOModel>& original = Brisquel::Extensions::GetRandom(models);
            if (!original) continue;
            FashionCEOModel* model = Brisquel::Extensions::QuickSpawn(transform(), *original, FirstStoredPoint(slot.inPath.Get()),
                                                                     Engine::Quaternion::identity());
            if (!model) continue;
            model->StageController = self;
            // Kept on the model because MoveOutRoutine later reads the way out from here.
            model->paths = slot;
            CurrentModels.emplace_back(model);
            model->MoveIn(slot.inPath.Get());
        }
    }
    if (!employees.empty()) {
        const Ref<FashionCEOEmployee>& original = Brisquel::Extensions::GetRandom(employees);
        FashionCEOEmployee* assistant =
            original ? Brisquel::Extensions::QuickSpawn(transform(), *original, FirstStoredPoint(employeePath.inPath.Get()),
                                                        Engine::Quaternion::identity())
                     : nullptr;
        CurrentEmployee = Ref<FashionCEOEmployee>(assistant);
        if (assistant) {
            // Must be set before MoveIn, which reads the inbound path from the stage at once and
            // returns without walking when there is none.
            assistant->StageController = self;
            assistant->MoveIn();
        }
    }
    // Comes last because the routine's wait reads CurrentModels and CurrentEmployee. Begun before
    // they are filled, it could find nobody to wait for and go straight to the rating.
    BeginSpawnRoutine();
}

Engine::Routine FashionCEOStageController::SpawnRoutine(FashionCEOStageController* self) {
    Ref<FashionCEOStageController> ref(self);
    // Models are judged by their arrival flag, the assistant by whether the mover is still moving.
    // Entries whose model is gone are skipped.
    Engine::WaitUntil arrived([ref] {
        if (!ref) return true;
        for (const auto& model : ref->CurrentModels) {
            if (model && model->IsMovingIn) return false;
        }
        const FashionCEOEmployee* assistant = ref->CurrentEmployee.Get();
        return !assistant || !assistant->mover || !assistant->mover->isMoving();
    });
    co_await arrived;
    // Awaited inside this routine, so the rating belongs to the span the spawn tracker covers and
    // a hide during it restarts from here.
    Engine::Routine rating = RateRoutine(self);
    co_await std::move(rating);
    self->BeginMoveOutRoutine();
}

Engine::Routine FashionCEOStageController::RateRoutine(FashionCEOStageController* self) {
    FashionCEOWoman* ceo = self->woman.Get();
    if (!ceo) co_return;
    // Must be cleared before the new verdict. The true left by the previous parade would let
    // MoveOutRoutine pass before her clip has played.
    ceo->Rated = false;
    SetBool(ceo->animator, "talk", true);
    Ref<FashionCEOStageController> ref(self);
    Engine::WaitUntil talked([ref] {
        const FashionCEOEmployee* assistant = ref ? ref->CurrentEmployee.Get() : nullptr;
        return !assistant || !assistant->IsTalking;
    });
    co_await talked;
    // Looked up again because she may have gone while the routine was suspended.
    ceo = self->woman.Get();
    if (!ceo) co_return;
    SetBool(ceo->animator, "talk", false);
    Show(ceo->note, false);
    Show(ceo->tableNote, true);
    // The draw is one of 101 whole numbers, 0 to 100, and the chance must be strictly greater. A
    // chance of 50 wins on 0 to 49, which is 50 of 101 or about 49.5 percent; 90 wins on 90 of
    // 101, about 89 percent. A chance of 0 never wins, and 100 loses only to a draw of 100.
    const int draw = Engine::Random::Range(0, 101);
    const float chance = self->timeScale > 1.0f ? ceo->boostedGoodChance : ceo->normalGoodChance;
    ceo->good = chance > static_cast<float>(draw);
    if (ceo->animator) ceo->animator->SetFloat("good", ceo->good ? 1.0f : 0.0f);
}

Engine::Routine FashionCEOStageController::MoveOutRoutine(FashionCEOStageController* self) {
    Ref<FashionCEOStageController> ref(self);
    Engine::WaitUntil rated([ref] { return !ref || !ref->woman || ref->woman->Rated; });
    co_await rated;
    const bool good = self->woman && self->woman->good;
    // Filtering out models that are gone first means the jumper is drawn from those still present.
    std::vector<Ref<FashionCEOModel>> live;
    for (const auto& model : self->CurrentModels) {
        if (model) live.push_back(model);
    }
    // On a bad verdict the jumper is null, which no entry of live can equal, so every model gets
    // the calm reaction with happy false.
    const FashionCEOModel* jumper = good && !live.empty() ? Brisquel::Extensions::GetRandom(live).Get() : nullptr;
    for (const auto& model : live) {
        if (model.Get() == jumper) {
            model->React(true, true);
        } else {
            model->React(good, false);
        }
    }
    auto reactions = StageTime::Scaled(2.0f, self);
    co_await reactions;
    for (const auto& model : self->CurrentModels) {
        if (!model) continue;
        model->MoveOut(model->paths.outPath.Get());
        SetBool(model->animator, "react", false);
    }
    if (FashionCEOEmployee* assistant = self->CurrentEmployee.Get()) assistant->MoveOut();
    // Must follow the walk-outs: SpawnModel clears CurrentModels and can replace CurrentEmployee,
    // the only lists from which the leaving actors are reached here.
    self->SpawnModel();
}
