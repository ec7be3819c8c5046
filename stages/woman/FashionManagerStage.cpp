/*
 * Switches a manager at random between a speech to all employees (state 1) and a talk with one of
 * them (state 0). Update runs a timer while she stands still; when it fires, ChangeState winds up
 * the old activity, draws the next state, sends her walking and starts a coroutine that begins the
 * animations once she has stopped. CurrentProperty remembers the employee she last went to, and
 * IsTalkingWithEmployee whether she is out among the employees or at her speech place. One
 * controller at a time acts as the stage; a second one destroys itself.
 */
#include "stages/woman/FashionManagerStage.h"

#include <optional>
#include <utility>

#include "foundation/scene/Brisquel.h"
#include "platform/core/Object.h"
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

ENGINE_REFLECT(FashionManagerStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &FashionManagerStageController::TimeScale, &FashionManagerStageController::SetTimeScale);
    ENGINE_METHOD(ChangeState);
}
ENGINE_REFLECT(FashionManagerWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(MoveBack);
    ENGINE_METHOD(StartSpeech);
    ENGINE_METHOD(StartTalk);
    ENGINE_METHOD(StopTalk);
    ENGINE_METHOD(NullProperty);
}
ENGINE_REFLECT(FashionManagerEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(EmployeeIdea);
    ENGINE_METHOD(StartTalk);
    ENGINE_METHOD(StopTalk);
}

namespace {

void SetBool(Animator* animator, const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// A missing mover counts as standing, so the routines that wait for her to stop do not hang on it.
bool Moving(const Ref<SimplePathMover>& mover) { return mover && mover->isMoving(); }

}  // namespace

// FashionManagerWoman

FashionManagerEmployee* FashionManagerWoman::CurrentEmployee() const {
    // Any index outside the list, such as -1, gives null, and callers test for that.
    if (CurrentProperty < 0 || CurrentProperty >= static_cast<int>(employeeProperties.size())) return nullptr;
    return employeeProperties[static_cast<std::size_t>(CurrentProperty)].employee.Get();
}

void FashionManagerWoman::MoveToEmployee(int property) {
    // A rejected call leaves CurrentProperty as it was, so she still counts as being with the
    // former employee.
    if (property < 0 || property >= static_cast<int>(employeeProperties.size()) || !mover) return;
    CurrentProperty = property;
    // Moves of one mover do not replace each other: a walk still under way (the one begun before
    // the first frame, or one cut short by a switch) would go on pulling her and its arrival
    // would start the talk away from this employee.
    mover->Stop();
    const EmployeeProperty& target = employeeProperties[static_cast<std::size_t>(property)];
    Ref<FashionManagerWoman> self(this);
    // Copied now, so that on arrival she turns to the employee this walk was meant for.
    Ref<FashionManagerEmployee> employee = target.employee;
    auto arrived = [self, employee] {
        FashionManagerWoman* w = self.Get();
        if (!w) return;
        // EmojiRoutine keeps taking turns only while this is true. It is raised on arrival, not at
        // the start of the walk.
        w->IsTalking = true;
        if (FashionManagerEmployee* e = employee.Get()) {
            // Towards the employee, height difference kept.
            const Vector3 direction = e->transform()->position() - w->transform()->position();
            // Two actors at the same position give a zero vector, which has no direction to face.
            if (direction.sqrMagnitude() > 0.0f && w->mover) w->mover->SetTargetForward(direction);
        }
    };
    SimplePath* path = target.path.Get();
    // If she is already out with an employee, she goes straight to the end of the new path;
    // following it from its start would take her back first. Coming from a speech she walks the
    // whole path. Going from employee 0 to 2 is a straight line, from the speech to 2 the full
    // path.
    if (IsTalkingWithEmployee && path && !path->path.points.empty()) {
        Vector3 end;
        Vector3 forward;
        path->GetPathEnd(true, end, forward);
        StageWalk::StraightTo(mover.Get(), end, StageWalk::Walk().Owner(this).Done(arrived));
    } else if (path) {
        StageWalk::Run(mover.Get(), path, StageWalk::Walk().Owner(this).Done(arrived));
    }
    // Set as the walk begins, so a switch before she arrives already treats her as being out.
    IsTalkingWithEmployee = true;
}

void FashionManagerWoman::MoveBack() {
    Ref<FashionManagerWoman> self(this);
    auto face = [self] {
        FashionManagerWoman* w = self.Get();
        if (w && w->speechForward && w->mover) StageWalk::FaceFlat(w->mover.Get(), w->speechForward->position());
    };
    // Her way back is the path she came by, walked in reverse. CurrentProperty is left alone, so
    // the next talk can still avoid this employee.
    SimplePath* path = CurrentProperty >= 0 && CurrentProperty < static_cast<int>(employeeProperties.size())
                           ? employeeProperties[static_cast<std::size_t>(CurrentProperty)].path.Get()
                           : nullptr;
    // Drops a walk out that is still under way; its arrival would otherwise set IsTalking in the
    // middle of the speech.
    if (mover) mover->Stop();
    if (IsTalkingWithEmployee && path && mover) {
        StageWalk::Run(mover.Get(), path, StageWalk::Walk().Flipped().Owner(this).Done(face));
    } else {
        // After one speech follows another she is already in place and only turns.
        face();
    }
    // Makes the next MoveToEmployee walk its path from the start again.
    IsTalkingWithEmployee = false;
}

void FashionManagerWoman::StartSpeech() {
    SetBool(animator.Get(), "speech", true);
    if (EmojiAutoSpawner* loop = autoSpawner.Get()) loop->Spawn();
}

void FashionManagerWoman::StopSpeech(bool lastSpeech) {
    // When another speech follows, the animator flag stays on so that she does not drop out of the
    // pose in between. The emoji loop stops either way, and StartSpeech begins it again.
    if (!lastSpeech) SetBool(animator.Get(), "speech", false);
    if (EmojiAutoSpawner* loop = autoSpawner.Get()) loop->Stop();
}

void FashionManagerWoman::StartTalk() { SetBool(animator.Get(), "talk", true); }

void FashionManagerWoman::StopTalk() { SetBool(animator.Get(), "talk", false); }

// FashionManagerEmployee

void FashionManagerEmployee::EmployeeIdea() {
    FashionManagerStageController* stage = FashionManagerStageController::Instance();
    if (EmojiSpawner* e = emoji.Get(); e && stage) e->Spawn(stage->talkComplete.Value(), true);
    // Set even when no emoji could be shown. ChangeState reads it so that an employee who has
    // already reacted to this talk does not do so twice.
    EmployeeAgreed = true;
}

void FashionManagerEmployee::SetState(int state) {
    if (Animator* a = animator.Get()) a->SetInteger("state", state);
}

void FashionManagerEmployee::StartTalk() { SetBool(animator.Get(), "talk", true); }

void FashionManagerEmployee::StopTalk() { SetBool(animator.Get(), "talk", false); }

// FashionManagerStageController

void FashionManagerStageController::Awake() {
    // The first live controller keeps the place; a later one removes itself and never becomes the
    // instance.
    if (FashionManagerStageController* live = instance.Get(); live && live != this) {
        Engine::Object::Destroy(this);
        return;
    }
    instance = Ref<FashionManagerStageController>(this);
}

void FashionManagerStageController::OnDestroy() {
    // The check matters when a duplicate is destroyed: it must not clear the reference to the
    // controller in charge.
    if (instance.Get() == this) instance = nullptr;
}

void FashionManagerStageController::OnEnable() {
    // A duplicate can still get callbacks before its destruction takes effect. This test, repeated
    // in Start and Update, keeps it from driving the same manager.
    if (instance.Get() != this) return;
    // IsTalking stays set for the whole talk, so a show after a hide takes up the turns again.
    // IsGivingSpeech is cleared once the speech has begun, so it only brings back the wait before
    // it.
    if (IsTalking) StartCoroutine(TalkRoutine(this));
    if (IsGivingSpeech) StartCoroutine(SpeechRoutine(this));
}

void FashionManagerStageController::Start() {
    if (instance.Get() == this) ChangeState();
}

void FashionManagerStageController::Update() {
    if (instance.Get() != this) return;
    FashionManagerWoman* manager = woman.Get();
    // Time spent walking does not count towards the interval, so a long walk does not use up the
    // talk or speech that follows.
    if (!manager || Moving(manager->mover)) return;
    Ref<FashionManagerStageController> self(this);
    Brisquel::Utils::UpdateUtils::Update(talkInterval.Rnd(), [self] {
        if (FashionManagerStageController* live = self.Get()) live->ChangeState();
    });
}

void FashionManagerStageController::ChangeState() {
    FashionManagerWoman* manager = woman.Get();
    // Saved before the draw, since winding up depends on the activity that is ending and not on
    // the new one.
    const int previous = CurrentState;
    // The upper bound is exclusive, so the result is 0 or 1, and the same state can come twice in
    // a row.
    CurrentState = Engine::Random::Range(0, 2);
    IsTalking = false;
    // Two flags share this name: hers ends the loop in EmojiRoutine, the controller's decides
    // whether OnEnable restarts the talk.
    if (manager) manager->IsTalking = false;
    // Must come before WomanMainRoutine starts the next coroutine, which it would otherwise stop
    // as well. Without it the old emoji turns could run on beside the new activity.
    StopAllCoroutines();
    if (!manager) return;
    const bool speechAgain = previous == 1 && CurrentState == 1;
    // After a speech every employee reacts; after a talk only the partner does, and only if still
    // undecided. This has to happen before WomanMainRoutine, which may move CurrentProperty to
    // someone else.
    if (previous == 1) {
        for (auto& property : manager->employeeProperties) {
            if (FashionManagerEmployee* e = property.employee.Get()) e->EmployeeIdea();
        }
    } else if (FashionManagerEmployee* e = manager->CurrentEmployee(); e && !e->EmployeeAgreed) {
        e->EmployeeIdea();
    }
    manager->StopSpeech(speechAgain);
    // Clears the talk flag of every employee, since a speech sets it for all of them and a talk
    // for just one.
    StopTalk();
    WomanMainRoutine(CurrentState);
}

void FashionManagerStageController::WomanMainRoutine(int state) {
    FashionManagerWoman* manager = woman.Get();
    if (!manager) return;
    if (state == 1) {
        // The walk is started before the routine, whose wait would otherwise find her standing and
        // begin the speech in the wrong place.
        manager->MoveBack();
        StartCoroutine(SpeechRoutine(this));
        return;
    }
    std::vector<int> indices(manager->employeeProperties.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    // With one employee there is no other: she talks with that one again.
    const std::optional<int> other = PickOther(indices, manager->CurrentProperty);
    // With employees 0, 1 and 2 and the last talk at 1, the choice is 0 or 2. With only employee
    // 0, and that one current, PickOther finds none and 0 is taken again. An empty list gives -1,
    // and she stays where she is until the timer draws another state.
    const int chosen = other ? *other : (indices.empty() ? -1 : indices.front());
    if (chosen < 0) return;
    manager->MoveToEmployee(chosen);
    StartCoroutine(TalkRoutine(this));
}

Engine::Routine FashionManagerStageController::SpeechRoutine(FashionManagerStageController* self) {
    self->IsGivingSpeech = true;
    Ref<FashionManagerWoman> manager = self->woman;
    // A walk started in this frame shows as moving from the next one on.
    co_await Engine::NextFrame{};
    Engine::WaitUntil standing([manager] { return !manager || !Moving(manager->mover); });
    co_await standing;
    self->StartSpeech();
    // Cleared only after the speech has started: a hide during the walk leaves it set, and
    // OnEnable repeats the wait.
    self->IsGivingSpeech = false;
}

Engine::Routine FashionManagerStageController::TalkRoutine(FashionManagerStageController* self) {
    self->IsTalking = true;
    Ref<FashionManagerWoman> manager = self->woman;
    // A walk started in this frame shows as moving from the next one on.
    co_await Engine::NextFrame{};
    Engine::WaitUntil standing([manager] { return !manager || !Moving(manager->mover); });
    co_await standing;
    self->StartTalk();
    // Awaited here rather than started on its own, so the turns end together with this routine.
    Engine::Routine turns = EmojiRoutine(self);
    co_await std::move(turns);
}

Engine::Routine FashionManagerStageController::EmojiRoutine(FashionManagerStageController* self) {
    FashionManagerWoman* manager = self->woman.Get();
    if (!manager) co_return;
    // Opens a new talk as undecided, which lets ChangeState show this employee's reaction when it
    // ends.
    if (FashionManagerEmployee* e = manager->CurrentEmployee()) e->EmployeeAgreed = false;
    // The manager is fetched again each round, since the waits below span many frames and she may
    // be gone by then.
    while ((manager = self->woman.Get()) && manager->IsTalking) {
        EmojiSpawner* hers = manager->emoji.Get();
        if (hers) hers->Spawn(true);
        // Each turn lasts as long as its emoji, followed by a pause of 2. If both spawners have a
        // lifespan of 3, a round takes 3 + 2 + 3 + 2 = 10 scaled seconds. A missing spawner
        // shortens its turn to 0, but the pauses remain and keep the loop from spinning.
        auto herTurn = StageTime::Scaled(hers ? hers->lifespan : 0.0f, self);
        co_await herTurn;
        auto herPause = StageTime::Scaled(2.0f, self);
        co_await herPause;
        manager = self->woman.Get();
        FashionManagerEmployee* employee = manager ? manager->CurrentEmployee() : nullptr;
        EmojiSpawner* theirs = employee ? employee->emoji.Get() : nullptr;
        if (theirs) theirs->Spawn(true);
        auto theirTurn = StageTime::Scaled(theirs ? theirs->lifespan : 0.0f, self);
        co_await theirTurn;
        auto theirPause = StageTime::Scaled(2.0f, self);
        co_await theirPause;
    }
}

void FashionManagerStageController::StartSpeech() {
    FashionManagerWoman* manager = woman.Get();
    if (!manager) return;
    for (auto& property : manager->employeeProperties) {
        if (FashionManagerEmployee* e = property.employee.Get()) {
            // The state goes to the animator together with the talk flag, so employees can respond
            // to a speech differently from a talk.
            e->SetState(CurrentState);
            e->StartTalk();
        }
    }
    manager->StartSpeech();
}

void FashionManagerStageController::StartTalk() {
    FashionManagerWoman* manager = woman.Get();
    if (!manager) return;
    for (auto& property : manager->employeeProperties) {
        // Every employee learns the state, but only the partner gets the talk flag below; a speech
        // sets it for all.
        if (FashionManagerEmployee* e = property.employee.Get()) e->SetState(CurrentState);
    }
    manager->StartTalk();
    if (FashionManagerEmployee* e = manager->CurrentEmployee()) e->StartTalk();
}

void FashionManagerStageController::StopTalk() {
    FashionManagerWoman* manager = woman.Get();
    if (!manager) return;
    manager->StopTalk();
    for (auto& property : manager->employeeProperties) {
        if (FashionManagerEmployee* e = property.employee.Get()) e->StopTalk();
    }
}
