/*
 * Runs a bar scene in which independent actors cooperate through the BarStage above them. Gift
 * givers and seated guests borrow bodies from a pool, walk them in, act, walk them out and return
 * them; the bartender polls the seats for guests to serve, and the guitarist is called in by the
 * stage when its time scale rises above 1. BarWoman collects whoever is courting her and changes
 * mood when that list changes. Time left is kept in fields of the actors, so OnEnable can start an
 * interrupted wait again with what remains. Callbacks hold Refs and test them, since a walk or
 * wait may outlast its actor.
 */
#include "stages/woman/BarStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/paths/ProcessedLinearPath.h"
#include "foundation/scene/WaitForCountdown.h"
#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(BarStage) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
}
ENGINE_REFLECT(BarWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(AddGifter);
    ENGINE_METHOD(RemoveGifter);
}
ENGINE_REFLECT(BarGuySitting) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ShowDrink);
    ENGINE_METHOD(BeginDrinking);
}
ENGINE_REFLECT(BarTender) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(EndCleaning);
}
ENGINE_REFLECT(BarGuyGift) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnAnimEvent);
}

namespace {

// Drops the height difference, so a body that faces the result turns without tilting up or down.
Vector3 Flat(Vector3 direction) {
    direction.y = 0.0f;
    return direction;
}

Vector3 Forward(const Engine::Transform* t) { return t->rotation() * Vector3::forward(); }

void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
T* PickUniform(const std::vector<Ref<T>>& list) {
    // An empty list gives null, and so does a chosen entry whose Ref is empty; callers test the
    // result.
    if (list.empty()) return nullptr;
    // The upper bound of the integer Range is exclusive: a list of 3 gives index 0, 1 or 2.
    return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))].Get();
}

// Puts the body at the path's world start, facing the start direction (the mover's target too).
void PlaceAtStart(BarPersonAvatar* body, SimplePath* path) {
    if (!body || !path) return;
    Vector3 position;
    Vector3 forward;
    path->GetPathStart(true, position, forward);
    body->transform()->SetPosition(position);
    // A zero direction has no heading, so the body keeps the rotation it was spawned with.
    if (forward.sqrMagnitude() > 0.0f) body->transform()->SetRotation(Engine::Quaternion::LookRotation(forward));
    if (SimplePathMover* mover = body->mover()) mover->SetTargetForward(forward);
}

void Trigger(BarPersonAvatar* body, std::string_view name) {
    if (Animator* animator = body ? body->animator() : nullptr) animator->SetTrigger(name);
}

// Resets the local pose after the change of parent, so the object sits exactly on its new parent
// whatever offset it had under the old one.
void Hang(Engine::Transform* object, Engine::Transform* parent) {
    object->SetParent(parent, false);
    object->SetLocalPosition(Vector3::zero());
    object->SetLocalRotation(Engine::Quaternion::identity());
    object->SetLocalScale(Vector3::one());
}

}  // namespace

// BarPersonAvatar

void BarPersonAvatar::LookUp() {
    // The flag is set whether or not the parts are found, so the search of the children runs once
    // and a missing part stays null.
    if (lookedUp_) return;
    lookedUp_ = true;
    mover_ = Ref<SimplePathMover>(GetComponentInChildren<SimplePathMover>(true));
    animator_ = Ref<Animator>(GetComponentInChildren<Animator>(true));
    giftLoc_ = Ref<BarGiftLocator>(GetComponentInChildren<BarGiftLocator>(true));
    drinkLoc_ = Ref<BarDrinkLocator>(GetComponentInChildren<BarDrinkLocator>(true));
}
SimplePathMover* BarPersonAvatar::mover() {
    LookUp();
    return mover_.Get();
}
Animator* BarPersonAvatar::animator() {
    LookUp();
    return animator_.Get();
}
BarGiftLocator* BarPersonAvatar::giftLoc() {
    LookUp();
    return giftLoc_.Get();
}
BarDrinkLocator* BarPersonAvatar::drinkLoc() {
    LookUp();
    return drinkLoc_.Get();
}

// BarGift

void BarGift::ShowRandom() {
    if (subObjects.empty()) return;
    const int chosen = Engine::Random::Range(0, static_cast<int>(subObjects.size()));
    // Each sub-object is switched, not just the chosen one, which also hides the pick of an
    // earlier round.
    for (int i = 0; i < static_cast<int>(subObjects.size()); ++i) Show(subObjects[static_cast<std::size_t>(i)].Get(), i == chosen);
}

void BarGift::Hide() {
    for (const auto& sub : subObjects) Show(sub.Get(), false);
}

void BarGift::MoveTo(Engine::Transform* locator) {
    if (!locator) return;
    Hang(transform(), locator);
}

// BarStage

void BarStage::Awake() { ParticleSteps::SetEmission(heartFX.Get(), false); }

void BarStage::Update() {
    BarGuyGuitar* guitar = guitarGuy.Get();
    // Checked every frame, but ComeIn leaves Waiting at once, so one visit starts once. If the
    // scale is still above 1 when he is back in Waiting, he comes in again.
    if (guitar && timeScale > 1.0f && guitar->CurrentState == BarGuyGuitar::State::Waiting) guitar->ComeIn();
}

BarPersonAvatar* BarStage::SpawnAvatar(const BarPersonAvatar& avatarTemplate, Engine::Transform* parent) {
    // A container the pool makes for this template goes with the environment.
    Engine::Pool::SetCurrentParent(transform());
    BarPersonAvatar* body = Engine::Pool::Spawn(avatarTemplate, Vector3::zero(), Engine::Quaternion::identity(), parent);
    // Reset at once, so that spawns made elsewhere do not end up under this stage.
    Engine::Pool::SetCurrentParent(nullptr);
    if (!body) return nullptr;
    body->transform()->SetLocalPosition(Vector3::zero());
    body->transform()->SetLocalRotation(Engine::Quaternion::identity());
    body->transform()->SetLocalScale(Vector3::one());
    // Restart may run code on the body, so the result is read back through a Ref and is null if
    // the body did not survive.
    Ref<BarPersonAvatar> alive(body);
    StageSpawn::Restart(body->sceneObject());
    return alive.Get();
}

void BarStage::DespawnAvatar(BarPersonAvatar* body) {
    if (body) Engine::Pool::Despawn(body->sceneObject());
}

// Joins the lists without weights, so a uniform pick follows their lengths: with 3 male and 1
// female templates, a guest is female one time in four.
std::vector<Ref<BarPersonAvatar>> BarStage::AllAvatars() const {
    std::vector<Ref<BarPersonAvatar>> all = maleAvatars;
    all.insert(all.end(), femaleAvatars.begin(), femaleAvatars.end());
    return all;
}

void BarStage::BlowHeartsFX(const Vector3& position, int count) { ParticleSteps::BurstAt(heartFX.Get(), position, count); }

// Tells each seat, occupied or not; SetViewGuitar decides whether its guest can turn to the
// player.
void BarStage::OnGuitarBegin() {
    for (const auto& seat : sittersAtBar)
        if (seat) seat->SetViewGuitar(true);
    for (const auto& seat : sittersOffBar)
        if (seat) seat->SetViewGuitar(true);
}

void BarStage::OnGuitarEnd() {
    for (const auto& seat : sittersAtBar)
        if (seat) seat->SetViewGuitar(false);
    for (const auto& seat : sittersOffBar)
        if (seat) seat->SetViewGuitar(false);
}

// BarStageSub

BarStage* BarStageSub::Stage() {
    if (!searched_) {
        // Remembers a failed search too, so an actor without a stage above it does not search
        // again on each call.
        searched_ = true;
        stage_ = Ref<BarStage>(GetComponentInParent<BarStage>(true));
    }
    return stage_.Get();
}

float BarStageSub::StageScale() {
    BarStage* stage = Stage();
    return stage ? stage->timeScale : 1.0f;
}

namespace {

// The waits of the actors read their stage's scale at every poll.
template <class Actor>
Tolvane::ScaledWait::ScaleGetter StageScaleOf(const Ref<Actor>& actor) {
    return [actor]() -> float {
        Actor* live = actor.Get();
        return live ? live->StageScale() : 1.0f;
    };
}

}  // namespace

// BarWoman

void BarWoman::AddGifter(Engine::Object* o) {
    if (!o) return;
    // Givers that were destroyed without calling RemoveGifter are dropped here, so they cannot
    // keep her courted.
    std::erase_if(gifters, [](const Ref<Engine::Object>& g) { return !g; });
    for (const auto& g : gifters)
        if (g.Get() == o) return;
    // Reached only for a newcomer; adding someone twice neither grows the list nor restarts the
    // tween.
    gifters.emplace_back(o);
    OnGiftersChanged();
}

void BarWoman::RemoveGifter(Engine::Object* o) {
    const auto before = gifters.size();
    std::erase_if(gifters, [o](const Ref<Engine::Object>& g) { return !g || g.Get() == o; });
    // Losing a dead entry counts as a change too. With one dead and one live giver, removing a
    // stranger still shrinks the list from 2 to 1 and refreshes her mood.
    if (gifters.size() != before) OnGiftersChanged();
}

void BarWoman::OnGiftersChanged() {
    // The old blend is stopped first and the new one starts from the present weight, so a change
    // at weight 0.6 carries on from 0.6 without a jump.
    Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(this));
    const bool courted = !gifters.empty();
    if (Animator* a = animator.Get()) {
        AnimatorSteps::TweenLayerWeight(a, 1, a->GetLayerWeight(1), courted ? 1.0f : 0.0f, 0.35f)
            .SetId(Engine::Tween::TweenId(this));
    }
    if (EmojiSpawner* spawner = emoji.Get()) spawner->category = courted ? emojiCategoryShy : emojiCategoryTalk;
}

// BarGuyGift

void BarGuyGift::Awake() {
    // Drawn once here and not in OnEnable, so switching the object off and on does not restart the
    // delay.
    CurrentDelay = startNewGuyDelayRange.Rnd();
    if (BarGift* gift = giftObject.Get()) gift->Hide();
}

void BarGuyGift::OnEnable() {
    // With a body present the cycle is carried on by its walk and clip events, so no wait is due.
    if (!Avatar) StartCoroutine(WaitRoutine(Ref<BarGuyGift>(this)));
}

// The countdown reads and writes CurrentDelay itself, which is how the remaining time outlives
// this routine. The Ref is taken by value because the routine goes on after its caller has
// returned.
Engine::Routine BarGuyGift::WaitRoutine(Ref<BarGuyGift> self) {
    Tolvane::WaitForCountdown wait(
        [self]() -> float { return self ? self->CurrentDelay : 0.0f; },
        [self](float v) {
            if (self) self->CurrentDelay = v;
        },
        StageScaleOf(self));
    co_await wait;
    if (self) self->NewGiver();
}

// Fills the slot with a new giver: the old body goes back first, then a random male body gets the
// giver's controller, clip listener and gift before it walks in.
void BarGuyGift::NewGiver() {
    ClearBody();
    BarStage* stage = Stage();
    BarPersonAvatar* chosen = stage ? PickUniform(stage->maleAvatars) : nullptr;
    if (!chosen) return;
    BarPersonAvatar* body = stage->SpawnAvatar(*chosen, transform());
    if (!body) return;
    Avatar = Ref<BarPersonAvatar>(body);
    Animator* animator = body->animator();
    // Comes before the walk trigger, since the trigger has to reach the controller that will play
    // it.
    if (animator) animator->SetRuntimeAnimatorController(animController.Get());
    PlaceAtStart(body, inPath.Get());
    if (animator) {
        auto* teller = animator->sceneObject()->AddComponent<Tolvane::AnimationClipEventTeller>();
        // The event has to be created before a listener can be added to it.
        teller->onStringEvent.emplace();
        Ref<BarGuyGift> self(this);
        teller->onStringEvent->AddListener(this, "BarGuyGift.OnAnimEvent", [self](const std::string& text) {
            if (self) self->OnAnimEvent(text);
        });
        // Kept so that ClearBody can take the teller off again; the pooled body would otherwise go
        // on reporting to this giver in its next role.
        AnimEventTeller = Ref<Tolvane::AnimationClipEventTeller>(teller);
    }
    if (BarGift* gift = giftObject.Get()) {
        if (BarGiftLocator* loc = body->giftLoc()) gift->MoveTo(loc->transform());
        gift->ShowRandom();
    }
    Trigger(body, "walk");
    SimplePathMover* mover = body->mover();
    if (!mover || !inPath) return;
    mover->Stop();
    Ref<BarGuyGift> self(this);
    Ref<BarPersonAvatar> bodyRef(body);
    StageWalk::Run(mover, inPath.Get(), StageWalk::Walk().Owner(this).Done([self, bodyRef] {
        // The arrival counts only while this body is still the current one, because a returned
        // body may already be walking for another actor.
        if (!self || !bodyRef || self->Avatar.Get() != bodyRef.Get()) return;
        BarStage* stage = self->Stage();
        BarWoman* woman = stage ? stage->woman.Get() : nullptr;
        if (woman && bodyRef->mover())
            bodyRef->mover()->SetTargetForward(Flat(woman->transform()->position() - bodyRef->transform()->position()));
        Trigger(bodyRef.Get(), "gift");
    }));
}

// The gift clip sets the pace: giftBegin makes him a gifter of the woman, giftEnd hides the gift
// and bursts hearts, giftLeave ends the courting and sends him out. Other texts are ignored.
void BarGuyGift::OnAnimEvent(const std::string& text) {
    BarStage* stage = Stage();
    BarWoman* woman = stage ? stage->woman.Get() : nullptr;
    if (text == "giftBegin") {
        if (EmojiSpawner* spawner = emojiSpawner.Get()) spawner->Spawn(true);
        if (woman) woman->AddGifter(this);
    } else if (text == "giftEnd") {
        BarGift* gift = giftObject.Get();
        if (gift) gift->Hide();
        if (stage) {
            const int n = Engine::Random::Range(8, 12);
            const Vector3 at = gift ? gift->transform()->position() : transform()->position();
            // More hearts at higher speed, with the fraction cut off: n is 8 to 11, and 9 at scale
            // 1.5 gives 13.5, so 13.
            stage->BlowHeartsFX(at, static_cast<int>(std::trunc(stage->timeScale * static_cast<float>(n))));
        }
    } else if (text == "giftLeave") {
        if (woman) woman->RemoveGifter(this);
        WalkOut();
    }
}

void BarGuyGift::WalkOut() {
    BarPersonAvatar* body = Avatar.Get();
    if (!body) return;
    Trigger(body, "walkNoGift");
    SimplePathMover* mover = body->mover();
    SimplePath* path = outPath.Get();
    Ref<BarGuyGift> self(this);
    // Shared by the finished walk and the case with no walk to make. If the component is disabled,
    // only the new delay is stored and OnEnable starts the wait later, as Avatar is empty by then.
    auto done = [self] {
        if (!self) return;
        self->ClearBody();
        self->CurrentDelay = self->newGuyTimeRange.Rnd();
        if (self->isActiveAndEnabled()) self->StartCoroutine(WaitRoutine(self));
    };
    if (!mover || !path) {
        done();
        return;
    }
    mover->Stop();
    // If both ways share one path, it is walked in reverse so that he leaves the way he came.
    StageWalk::Run(mover, path, StageWalk::Walk().Owner(this).Flipped(path == inPath.Get()).Done(done));
}

// The order matters: the gift is taken back under this object and the teller removed while the
// body is still ours, and only then does the body go to the pool, without either of them.
void BarGuyGift::ClearBody() {
    if (BarGift* gift = giftObject.Get()) {
        Hang(gift->transform(), transform());
        gift->Hide();
    }
    if (Tolvane::AnimationClipEventTeller* teller = AnimEventTeller.Get()) Engine::Object::DestroyImmediate(teller);
    AnimEventTeller = {};
    BarPersonAvatar* body = Avatar.Get();
    Avatar = {};
    if (!body) return;
    if (SimplePathMover* mover = body->mover()) mover->Stop();
    if (BarStage* stage = Stage()) stage->DespawnAvatar(body);
}

// BarGuySitting

void BarGuySitting::Awake() {
    Show(drink.Get(), false);
    StartDelay = startNewGuyDelayRange.Rnd();
}

void BarGuySitting::OnEnable() {
    Ref<BarGuySitting> self(this);
    if (!Avatar) {
        // An empty seat waits for a guest, and a drinking guest resumes the time left. One who is
        // still walking in, or seated and not served, needs no routine here.
        StartCoroutine(FirstGuest(self));
    } else if (HasStartedDrinking && !IsExiting) {
        StartCoroutine(ContinueDrinking(self));
    }
}

Engine::Routine BarGuySitting::FirstGuest(Ref<BarGuySitting> self) {
    Tolvane::WaitForCountdown wait(
        [self]() -> float { return self ? self->StartDelay : 0.0f; },
        [self](float v) {
            if (self) self->StartDelay = v;
        },
        StageScaleOf(self));
    co_await wait;
    if (self) self->NewGuest();
}

// Unlike StartDelay, this pause lives only in the routine, so its remaining time is not kept on
// the seat.
Engine::Routine BarGuySitting::NextGuestAfterPause(Ref<BarGuySitting> self, float pause) {
    Tolvane::WaitForSecondsScaled wait(pause, StageScaleOf(self));
    co_await wait;
    if (self) self->NewGuest();
}

void BarGuySitting::ReturnBody() {
    BarPersonAvatar* body = Avatar.Get();
    // Emptied before the rest, so a repeated call returns early and callbacks that compare Avatar
    // with their body see that it has left.
    Avatar = {};
    if (!body) return;
    // The glass belongs to the seat, not to the body that goes back to the pool.
    if (Engine::SceneObject* glass = drink.Get(); glass && glass->transform()->IsChildOf(body->transform()))
        Hang(glass->transform(), transform());
    if (SimplePathMover* mover = body->mover()) mover->Stop();
    if (BarStage* stage = Stage()) stage->DespawnAvatar(body);
}

void BarGuySitting::NewGuest() {
    ReturnBody();
    BarStage* stage = Stage();
    if (!stage) return;
    BarPersonAvatar* chosen = PickUniform(stage->AllAvatars());
    if (!chosen) return;
    BarPersonAvatar* body = stage->SpawnAvatar(*chosen, transform());
    if (!body) return;
    Avatar = Ref<BarPersonAvatar>(body);
    if (Animator* animator = body->animator())
        animator->SetRuntimeAnimatorController(body->isFemale ? animControllerFemale.Get() : animController.Get());
    PlaceAtStart(body, inPath.Get());
    if (Engine::SceneObject* glass = drink.Get()) {
        if (BarDrinkLocator* loc = body->drinkLoc()) Hang(glass->transform(), loc->transform());
    }
    // Cleared before the walk starts. Until arrival sets IsSeated, the bartender passes this guest
    // over and SetViewGuitar refuses to turn him.
    IsSeated = false;
    HasStartedDrinking = false;
    IsWatchingGuitar = false;
    IsExiting = false;
    Trigger(body, "walk");
    SimplePathMover* mover = body->mover();
    if (!mover || !inPath) return;
    Ref<BarGuySitting> self(this);
    Ref<BarPersonAvatar> bodyRef(body);
    StageWalk::Run(mover, inPath.Get(), StageWalk::Walk().Owner(this).Done([self, bodyRef] {
        if (!self || !bodyRef || self->Avatar.Get() != bodyRef.Get()) return;
        self->IsSeated = true;
        if (Engine::Transform* seat = self->sitLoc.Get()) {
            if (SimplePathMover* m = bodyRef->mover()) m->SetTargetForward(Forward(seat));
            // Puts the body exactly on the seat, as the end of the path need not coincide with it.
            bodyRef->transform()->SetPosition(seat->position());
        }
        Trigger(bodyRef.Get(), "idle");
    }));
}

void BarGuySitting::BeginDrinking() {
    if (!Avatar) return;
    // Also marks the guest as served, since both serving searches look for seated guests without
    // this flag.
    HasStartedDrinking = true;
    // Must be set before ContinueDrinking starts, because the countdown reads it as the time left.
    DrinkTimeLeft = drinkTimeRange.Rnd();
    ShowDrink(true);
    Trigger(Avatar.Get(), "drink");
    if (isActiveAndEnabled()) StartCoroutine(ContinueDrinking(Ref<BarGuySitting>(this)));
}

Engine::Routine BarGuySitting::ContinueDrinking(Ref<BarGuySitting> self) {
    // The setter declines while the guest watches the guitar player: the time stands still.
    Tolvane::WaitForCountdown wait(
        [self]() -> float { return self ? self->DrinkTimeLeft : 0.0f; },
        [self](float v) {
            if (self && !self->IsWatchingGuitar) self->DrinkTimeLeft = v;
        },
        StageScaleOf(self));
    co_await wait;
    if (self) self->Leave();
}

void BarGuySitting::Leave() {
    // Prevents a second exit walk while the first is under way.
    if (IsExiting) return;
    BarPersonAvatar* body = Avatar.Get();
    if (!body) return;
    IsExiting = true;
    ShowDrink(false);
    Trigger(body, "walk");
    Ref<BarGuySitting> self(this);
    Ref<BarPersonAvatar> bodyRef(body);
    auto done = [self, bodyRef] {
        // Ignores the end of a walk whose body is no longer the one in this seat.
        if (!self || self->Avatar.Get() != bodyRef.Get()) return;
        self->ReturnBody();
        if (self->isActiveAndEnabled()) self->StartCoroutine(NextGuestAfterPause(self, self->newGuyTimeRange.Rnd()));
    };
    SimplePathMover* mover = body->mover();
    SimplePath* path = outPath.Get();
    if (!mover || !path) {
        done();
        return;
    }
    mover->Stop();
    StageWalk::Run(mover, path, StageWalk::Walk().Owner(this).Flipped(path == inPath.Get()).Done(done));
}

void BarGuySitting::ShowDrink(bool shown) { Show(drink.Get(), shown); }

void BarGuySitting::SetViewGuitar(bool watch) {
    BarPersonAvatar* body = Avatar.Get();
    if (!body) return;
    // Only turning towards the player can be refused; turning back always passes, so the layer
    // weight is reset. A guest with 0.1 s of drink left stays as he is, because he is about to
    // leave.
    if (watch && (IsExiting || !IsSeated || (HasStartedDrinking && DrinkTimeLeft <= 0.15f))) return;
    IsWatchingGuitar = watch;
    if (Animator* animator = body->animator()) animator->SetLayerWeight(1, watch ? 1.0f : 0.0f);
    if (SimplePathMover* mover = body->mover()) {
        BarStage* stage = Stage();
        BarGuyGuitar* guitar = stage ? stage->guitarGuy.Get() : nullptr;
        BarPersonAvatar* player = guitar ? guitar->avatar.Get() : nullptr;
        if (watch && player) {
            mover->SetTargetForward(Flat(player->transform()->position() - body->transform()->position()));
        } else if (!watch && sitLoc) {
            mover->SetTargetForward(Forward(sitLoc.Get()));
        }
    }
    // The glass is out of sight while he watches, and comes back only if he had begun to drink and
    // is not on his way out.
    ShowDrink(!watch && HasStartedDrinking && !IsExiting);
}

// BarTender

void BarTender::Awake() { Show(cloth.Get(), false); }

void BarTender::OnEnable() {
    // Only the wait for the serving clip is a coroutine of this component, so it alone has to be
    // started again.
    if (IsGivingDrink) StartCoroutine(ServeWait(Ref<BarTender>(this)));
}

void BarTender::Update() {
    // Serving goes before cleaning: when a guest is found, CurrentTarget is already set as
    // GoCleaning runs, which then does nothing.
    ServeNext();
    if (Engine::Time::frameCount() % 10 == 0) ServeOffCounter();
    GoCleaning();
}

// Serves both as the normal end and as a cancel: ServeNext calls it, and a cleaning walk that
// arrives afterwards sees IsCleaning false and leaves the cloth hidden.
void BarTender::EndCleaning() {
    Show(cloth.Get(), false);
    IsCleaning = false;
}

void BarTender::ServeNext() {
    // One guest at a time: the target is held from the choice until ServeWait has handed over the
    // drink.
    if (CurrentTarget) return;
    BarStage* stage = Stage();
    if (!stage) return;
    BarGuySitting* target = nullptr;
    for (const auto& seat : stage->sittersAtBar) {
        if (seat && seat->Avatar && seat->IsSeated && !seat->HasStartedDrinking) {
            target = seat.Get();
            break;
        }
    }
    if (!target) return;
    CurrentTarget = Ref<BarGuySitting>(target);
    EndCleaning();
    BarPersonAvatar* body = avatar.Get();
    SimplePathMover* mover = body ? body->mover() : nullptr;
    const Vector3 seat = target->sitLoc ? target->sitLoc->position() : target->transform()->position();
    Vector3 servePoint = body ? body->transform()->position() : seat;
    if (SimplePath* path = walkPath.Get()) {
        // The path is searched in its own local space, so the seat is converted into it and the
        // found point back to world space. If no point is found, he serves from where he stands.
        const float distance = path->FindNearestPathPoint(path->transform()->InverseTransformPoint(seat));
        const Tolvane::Pathing::ProcessedLinearPath* processed = path->processedPath();
        if (processed && distance >= 0.0f) {
            if (auto at = processed->Interpolate(distance, true)) servePoint = path->transform()->TransformPoint(at->position());
        }
    }
    // Measured from the serving point, not from his present place, because he turns only on
    // arrival. A seat at (2, 0, 3) and a point at (2, 0, 1) give (0, 0, 2).
    const Vector3 facing = seat - servePoint;
    Trigger(body, "walk");
    if (!mover) return;
    mover->Stop();
    Ref<BarTender> self(this);
    StageWalk::StraightTo(mover, servePoint, StageWalk::Walk().Owner(this).Done([self, facing] {
        if (!self) return;
        // Set before the clip starts, so that OnEnable knows there is a serving wait to resume.
        self->IsGivingDrink = true;
        BarPersonAvatar* b = self->avatar.Get();
        if (SimplePathMover* m = b ? b->mover() : nullptr) m->SetTargetForward(facing);
        Trigger(b, "giveDrink");
        if (self->isActiveAndEnabled()) self->StartCoroutine(ServeWait(self));
    }));
}

Engine::Routine BarTender::ServeWait(Ref<BarTender> self) {
    Engine::WaitUntil served([self] {
        BarTender* live = self.Get();
        BarPersonAvatar* body = live ? live->avatar.Get() : nullptr;
        Animator* animator = body ? body->animator() : nullptr;
        if (!animator) return true;
        // The trigger reads as true until the animator takes it. Without this test the wait would
        // end at once, since the walk state is still playing and its name does not match.
        if (animator->GetBool("giveDrink")) return false;
        const Engine::Animation::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        return !state.IsName("giveDrink") || state.normalizedTime >= 0.98f;
    });
    co_await served;
    BarTender* live = self.Get();
    if (!live) co_return;
    // Comes before the target is cleared: the guest is then marked as drinking, so ServeNext
    // cannot pick him again.
    if (BarGuySitting* guest = live->CurrentTarget.Get()) guest->BeginDrinking();
    live->IsGivingDrink = false;
    live->CurrentTarget = {};
}

void BarTender::ServeOffCounter() {
    BarStage* stage = Stage();
    if (!stage) return;
    for (const auto& seat : stage->sittersOffBar) {
        // These guests need no bartender and start to drink at the first check after sitting down.
        if (seat && seat->Avatar && seat->IsSeated && !seat->HasStartedDrinking) seat->BeginDrinking();
    }
}

void BarTender::GoCleaning() {
    if (CurrentTarget || IsCleaning || cleanLocs.empty()) return;
    // Set before the walk, so that the next Update does not choose another spot. It holds until
    // EndCleaning.
    IsCleaning = true;
    Engine::Transform* spot = PickUniform(cleanLocs);
    BarPersonAvatar* body = avatar.Get();
    Trigger(body, "walk");
    SimplePathMover* mover = body ? body->mover() : nullptr;
    if (!spot || !mover) return;
    mover->Stop();
    Ref<BarTender> self(this);
    Ref<Engine::Transform> spotRef(spot);
    StageWalk::StraightTo(mover, spot->position(), StageWalk::Walk().Owner(this).Done([self, spotRef] {
        // A guest may have called him away during the walk, in which case IsCleaning has been
        // cleared and the cloth stays hidden.
        if (!self || !spotRef || !self->IsCleaning) return;
        Show(self->cloth.Get(), true);
        BarPersonAvatar* b = self->avatar.Get();
        Trigger(b, "clean");
        if (SimplePathMover* m = b ? b->mover() : nullptr) m->SetTargetForward(Forward(spotRef.Get()));
    }));
}

// BarGuyGuitar

void BarGuyGuitar::OnEnable() {
    if (CurrentState == State::Guitar) StartCoroutine(Playing(Ref<BarGuyGuitar>(this)));
}

void BarGuyGuitar::ComeIn() {
    // Changed first, because BarStage::Update would otherwise call again on the next frame.
    CurrentState = State::GoingIn;
    BarPersonAvatar* body = avatar.Get();
    Trigger(body, "walk");
    SimplePathMover* mover = body ? body->mover() : nullptr;
    Ref<BarGuyGuitar> self(this);
    auto arrived = [self] {
        if (!self) return;
        self->CurrentState = State::Guitar;
        // Drawn before Playing starts, and kept in the field so that OnEnable can continue a song
        // that was cut off.
        self->GuitarTimeLeft = self->guitarTimeRange.Rnd();
        BarPersonAvatar* b = self->avatar.Get();
        Trigger(b, "guitar");
        if (SimplePathMover* m = b ? b->mover() : nullptr; m && self->guitarLoc) m->SetTargetForward(Forward(self->guitarLoc.Get()));
        BarStage* stage = self->Stage();
        if (stage) stage->OnGuitarBegin();
        // The player counts as a gifter while he plays, so she stays shy even if a gift giver
        // leaves meanwhile.
        if (BarWoman* woman = stage ? stage->woman.Get() : nullptr) woman->AddGifter(self.Get());
        if (self->isActiveAndEnabled()) self->StartCoroutine(Playing(self));
    };
    if (!mover || !inPath) {
        // With no mover or path to use, he counts as already in place and starts to play.
        arrived();
        return;
    }
    mover->Stop();
    StageWalk::Run(mover, inPath.Get(), StageWalk::Walk().Owner(this).Done(arrived));
}

Engine::Routine BarGuyGuitar::Playing(Ref<BarGuyGuitar> self) {
    if (EmojiSpawner* spawner = self ? self->emojiSpawner.Get() : nullptr) spawner->Spawn(true);
    Tolvane::WaitForCountdown wait(
        [self]() -> float { return self ? self->GuitarTimeLeft : 0.0f; },
        [self](float v) {
            if (self) self->GuitarTimeLeft = v;
        },
        StageScaleOf(self));
    co_await wait;
    if (self) self->Leave();
}

// Undoes what the arrival set up: he stops courting the woman and the guests turn back to their
// seats, before he walks out.
void BarGuyGuitar::Leave() {
    BarStage* stage = Stage();
    if (BarWoman* woman = stage ? stage->woman.Get() : nullptr) woman->RemoveGifter(this);
    if (stage) {
        const Vector3 at = heartLoc ? heartLoc->position() : transform()->position();
        // Gives 22 to 29 hearts; unlike the gift burst, the count does not depend on the time
        // scale.
        stage->BlowHeartsFX(at, Engine::Random::Range(22, 30));
        stage->OnGuitarEnd();
    }
    CurrentState = State::GoingOut;
    BarPersonAvatar* body = avatar.Get();
    Trigger(body, "walk");
    SimplePathMover* mover = body ? body->mover() : nullptr;
    Ref<BarGuyGuitar> self(this);
    auto out = [self] {
        // Makes him available again: Waiting is the state in which the stage may call ComeIn.
        if (self) self->CurrentState = State::Waiting;
    };
    if (!mover || !inPath) {
        out();
        return;
    }
    mover->Stop();
    StageWalk::Run(mover, inPath.Get(), StageWalk::Walk().Owner(this).Flipped().Done(out));
}
