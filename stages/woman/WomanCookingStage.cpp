/*
 * Runs two scenes without player input: a cook who goes from one work spot to the next, and a
 * make-up table that follows clip events. For the cook, Arrive sets state, prop, pose and
 * countdown, BeginState starts a routine that waits until Update has brought the countdown to 0,
 * and EndStep changes the dish and sends her on through MoveToLoc, whose arrival callback calls
 * Arrive again. CurrState and CurrStateTimeLeft carry the cycle, so both must be set before
 * BeginState starts a timed step. The make-up table stores no step; what it shows results from the
 * events received since RestartAllObjects.
 */
#include "stages/woman/WomanCookingStage.h"

#include <algorithm>
#include <utility>

#include "platform/animation/ClipEvents.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::SceneObject;
using Engine::Animation::Animator;
using State = WomanCookingStage::State;

ENGINE_REFLECT(WomanCookingStage) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(BeginState);
    ENGINE_METHOD(OnAnimatorChopping);
    ENGINE_METHOD(RndChoppingVeggy);
}
ENGINE_REFLECT(WomanCooking) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(WomanCookingDish) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(WomanCookingEmoji) {
    reflect.Base<Engine::Behaviour>();
    Engine::SceneMethod<&WomanCookingEmoji::OnAnimatorEnterState>(reflect, "OnAnimatorEnterState");
}
ENGINE_REFLECT(WomanMakeup) { reflect.Base<Engine::Behaviour>(); }

namespace {

// The cook's chop clip calls its stage, the make-up clips their table, by name.
const bool clipReceivers = [] {
    using Engine::Animation::ClipEvents;
    // These run once, while the constant above is initialised. Each string is the key a clip event
    // is matched by, so it has to change together with the clips.
    ClipEvents::Register<WomanCookingStage>("OnAnimatorChopping", &WomanCookingStage::OnAnimatorChopping);
    ClipEvents::Register<WomanMakeup>("OnMaskStart", &WomanMakeup::OnMaskStart);
    ClipEvents::Register<WomanMakeup>("OnMaskEnd", &WomanMakeup::OnMaskEnd);
    ClipEvents::Register<WomanMakeup>("OnCucumberAnimStart", &WomanMakeup::OnCucumberAnimStart);
    ClipEvents::Register<WomanMakeup>("OnCucumberPlace", &WomanMakeup::OnCucumberPlace);
    ClipEvents::Register<WomanMakeup>("OnMakeupAnimStart", &WomanMakeup::OnMakeupAnimStart);
    ClipEvents::Register<WomanMakeup>("OnMakeupEnd", &WomanMakeup::OnMakeupEnd);
    ClipEvents::Register<WomanMakeup>("OnSprayAnimStart", &WomanMakeup::OnSprayAnimStart);
    ClipEvents::Register<WomanMakeup>("OnSprayBegin", &WomanMakeup::OnSprayBegin);
    ClipEvents::Register<WomanMakeup>("OnSprayEnd", &WomanMakeup::OnSprayEnd);
    ClipEvents::Register<WomanMakeup>("OnCuteAnimStart", &WomanMakeup::OnCuteAnimStart);
    ClipEvents::Register<WomanMakeup>("OnCutePhoneOn", &WomanMakeup::OnCutePhoneOn);
    ClipEvents::Register<WomanMakeup>("OnCuteSelfie", &WomanMakeup::OnCuteSelfie);
    ClipEvents::Register<WomanMakeup>("OnCuteAnimEnd", &WomanMakeup::OnCuteAnimEnd);
    ClipEvents::Register<WomanMakeup>("OnWashStart", &WomanMakeup::OnWashStart);
    ClipEvents::Register<WomanMakeup>("OnWashEnd", &WomanMakeup::OnWashEnd);
    return true;
}();

// Lets callers pass props that were left unassigned; those are skipped.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// WomanCooking

const std::vector<Ref<SceneObject>>& WomanCooking::objects() {
    // A flag marks the list as built, and it is not built again: pan, knife, salt or spoons
    // assigned after the first call are not picked up.
    if (!_objectsBuilt) {
        _objects = {pan, knife, salt};
        _objects.insert(_objects.end(), spoons.begin(), spoons.end());
        _objectsBuilt = true;
    }
    return _objects;
}

void WomanCooking::ShowItems(const std::vector<Ref<SceneObject>>& shown) {
    for (const Ref<SceneObject>& prop : objects()) {
        // Matching is by reference against the cook's own props, so an object in the argument that
        // is not one of them stays untouched. With {knife}, the knife goes on and pan, salt and
        // spoons go off; an empty list hides them all.
        Show(prop, prop && std::find(shown.begin(), shown.end(), prop) != shown.end());
    }
}

void WomanCooking::TriggerSingle(const std::string& name) {
    Animator* a = animator.Get();
    if (!a) return;
    // Clearing the listed triggers first drops a request that has not been consumed yet, which
    // could otherwise pull the animator into an outdated pose after the new one.
    for (const std::string& trigger : triggers) a->ResetTrigger(trigger);
    a->SetTrigger(name);
}

void WomanCooking::DoIdle() {
    ShowItems({});
    TriggerSingle(TRIGGER_IDLE);
}
void WomanCooking::DoWalk() {
    ShowItems({});
    TriggerSingle(TRIGGER_WALK);
}
void WomanCooking::DoChop() {
    ShowItems({knife});
    TriggerSingle(TRIGGER_CHOP);
}
void WomanCooking::DoMix() {
    ShowItems(spoons);
    TriggerSingle(TRIGGER_MIX);
}
void WomanCooking::DoFry() {
    ShowItems({pan});
    TriggerSingle(TRIGGER_FRY);
}
void WomanCooking::DoSalt() {
    ShowItems({salt});
    TriggerSingle(TRIGGER_SALT);
}
void WomanCooking::DoEnjoy() {
    ShowItems({});
    TriggerSingle(TRIGGER_ENJOY);
}

// WomanCookingDish

void WomanCookingDish::Clear() {
    // The loop goes over the addresses of the four members, so the references are not copied.
    for (const auto* part : {&salad, &veggy, &fish, &glitter}) Show(*part, false);
}
void WomanCookingDish::ShowSalad() { Show(salad, true); }
void WomanCookingDish::ShowVeggy() { Show(veggy, true); }
void WomanCookingDish::ShowFish() { Show(fish, true); }
void WomanCookingDish::ShowGlitters() { Show(glitter, true); }
void WomanCookingDish::SellFX() {
    // A single burst whose size is drawn anew on each call, by default from the range 10 to 20.
    if (cash) cash->Emit(cashEmitCount.Rnd());
}
void WomanCookingDish::PuffFX() {
    if (puff) puff->Emit(puffEmitCount.Rnd());
}

// WomanCookingEmoji

void WomanCookingEmoji::OnAnimatorEnterState(Animator*, Engine::Animation::AnimatorStateInfo info, int) {
    EmojiSpawner* spawner = emoji.Get();
    if (!spawner) return;
    // The special state is tested first and returns, so a name that is also in the normal list
    // spawns just the special emoji. With the default names, entering "enjoy" gives the special
    // one, "chop", "mix" and "fry" a normal one, and "walk" or "salt" none.
    if (info.IsName(special)) {
        spawner->Spawn(specialEmoji.Value(), true);
        return;
    }
    for (const std::string& name : normal) {
        if (info.IsName(name)) {
            spawner->Spawn(true);
            return;
        }
    }
}

// WomanCookingStage

void WomanCookingStage::Awake() {
    // Both emitters start switched off: the chop effect waits for its clip event, the mix effect
    // for the arrival at the bowl.
    ToggleEmit(chopFX.Get(), false);
    ToggleEmit(mixFX.Get(), false);
    RndChoppingVeggy();
}

void WomanCookingStage::OnEnable() { BeginState(); }

void WomanCookingStage::ToggleEmit(Engine::Render::ParticleSystem* particles, bool on) {
    ParticleSteps::SetEmission(particles, on);
}

// The countdown stays at 0 from the end of chopping until the next arrival, so a late event from
// the chop clip can't switch the effect on again while she walks away.
void WomanCookingStage::OnAnimatorChopping(int on) { ToggleEmit(chopFX.Get(), on > 0 && CurrStateTimeLeft > 0.0f); }

void WomanCookingStage::RndChoppingVeggy() {
    if (!chopObjects.empty()) {
        // The upper bound is exclusive, so the draw is a valid index: with 3 objects it is 0, 1 or
        // 2. The object already shown can be drawn again, and then nothing visibly changes.
        const int shown = Engine::Random::Range(0, static_cast<int>(chopObjects.size()));
        for (std::size_t i = 0; i < chopObjects.size(); ++i) Show(chopObjects[i], static_cast<int>(i) == shown);
    }
    // The time is noted for the first pick in Awake too, so the pause that Update demands between
    // changes also applies after that one.
    lastRndVeggyTime = static_cast<float>(Engine::Time::time());
}

void WomanCookingStage::Update() {
    // At 0 there is nothing to count: she is walking, or the step's routine is about to end the
    // step.
    if (CurrStateTimeLeft <= 0.0f) return;
    const float step = static_cast<float>(Engine::Time::deltaTime()) * timeScale;
    CurrStateTimeLeft = std::max(CurrStateTimeLeft - step, 0.0f);
    // The chance is scaled by the step to make it independent of the frame rate. A frame of 0.02 s
    // at timeScale 1 gives 0.75 * 0.02 = 0.015, and 50 such frames add up to about 0.75 expected
    // hits a second, before the minimum pause cuts some of them.
    if (CurrState == State::Chop && Engine::Random::Range(0.0f, 1.0f) <= 0.75f * step &&
        static_cast<float>(Engine::Time::time()) - lastRndVeggyTime > 0.75f) {
        RndChoppingVeggy();
    }
}

void WomanCookingStage::MoveToLoc(Engine::Transform* locator, std::function<void()> onComplete) {
    // Set before the walk starts, so that a BeginState call during the walk finds Walk and leaves
    // the mover alone.
    CurrState = State::Walk;
    WomanCooking* cook = woman.Get();
    if (!cook) return;
    cook->ShowItems({});
    cook->TriggerSingle(WomanCooking::TRIGGER_WALK);
    SimplePathMover* m = cook->mover.Get();
    if (!m || !locator) return;
    m->Stop();
    // The arrival callback runs later, when stage or locator may be gone, so it holds references
    // and checks them instead of using raw pointers.
    Ref<WomanCookingStage> self(this);
    Ref<Engine::Transform> target(locator);
    // The destination is read once, here, while the facing is read from the locator on arrival.
    // She is turned before onComplete runs, so the next step begins with her facing its work spot.
    StageWalk::StraightTo(m, locator->position(),
                          StageWalk::Walk().Owner(this).Done([self, target, onComplete = std::move(onComplete)] {
                              WomanCookingStage* stage = self.Get();
                              if (!stage) return;
                              WomanCooking* c = stage->woman.Get();
                              if (c && c->mover && target) c->mover->SetTargetForward(target->rotation() * Engine::Vector3::forward());
                              if (onComplete) onComplete();
                          }));
}

// Entry point for OnEnable and for each change of step. A step already under way keeps its
// remaining countdown; only its waiting routine is replaced.
void WomanCookingStage::BeginState() {
    // Without this, a second call during a step would leave two routines waiting on one countdown,
    // and EndStep would run twice.
    StopCoroutine(stepHandle);
    stepHandle = {};
    switch (CurrState) {
        case State::None: {
            // A new round starts here, on the first enable and after Enjoy, so the dish is emptied
            // before she sets off for the board.
            if (WomanCookingDish* d = dish.Get()) d->Clear();
            Ref<WomanCookingStage> self(this);
            MoveToLoc(chopLocator.Get(), [self] {
                if (self) self->Arrive(State::Chop);
            });
            break;
        }
        case State::Walk:
            // The walk in progress ends with its own arrival step.
            break;
        default:
            // The state is passed along as it is now, so the routine ends the step it was started
            // for.
            stepHandle = StartCoroutine(StepRoutine(this, CurrState));
            break;
    }
}

// Called when a walk has reached its work spot. It handles the four steps that begin with a walk;
// Enjoy starts in EndStep, because she stays where she is.
void WomanCookingStage::Arrive(State step) {
    CurrState = step;
    WomanCooking* cook = woman.Get();
    switch (step) {
        case State::Chop:
            if (cook) cook->DoChop();
            CurrStateTimeLeft = chopTimeRange.Rnd();
            break;
        case State::Mix:
            if (cook) {
                cook->ShowItems(cook->spoons);
                cook->TriggerSingle(WomanCooking::TRIGGER_MIX);
            }
            // Emission runs through the whole mixing step and is switched off in EndStep, unlike
            // the chop effect, which follows the clip.
            ToggleEmit(mixFX.Get(), true);
            CurrStateTimeLeft = mixTimeRange.Rnd();
            break;
        case State::Fry:
            if (cook) cook->DoFry();
            CurrStateTimeLeft = fryTimeRange.Rnd();
            break;
        case State::Salt:
            if (cook) cook->DoSalt();
            CurrStateTimeLeft = saltTimeRange.Rnd();
            break;
        default:
            break;
    }
    // Has to come last: the routine started here tests the countdown, and the 0 left from the
    // previous step would end the new one at once.
    BeginState();
}

// Closes a step and picks the next. When Chop ends, for example, the vegetables appear with a
// puff, she walks to mixLocator, and the callback calls Arrive(Mix), which draws a new countdown.
void WomanCookingStage::EndStep(State step) {
    WomanCookingDish* d = dish.Get();
    Ref<WomanCookingStage> self(this);
    // Builds the arrival callback for a given next step; it does nothing if the stage is gone by
    // then.
    auto then = [self](State next) {
        return [self, next] {
            if (self) self->Arrive(next);
        };
    };
    switch (step) {
        case State::Chop:
            // Switched off here as well, since the step can end in the middle of a chop clip,
            // before its own off event.
            ToggleEmit(chopFX.Get(), false);
            if (d) {
                d->ShowVeggy();
                d->PuffFX();
            }
            MoveToLoc(mixLocator.Get(), then(State::Mix));
            break;
        case State::Mix:
            ToggleEmit(mixFX.Get(), false);
            if (d) {
                d->ShowSalad();
                d->PuffFX();
            }
            MoveToLoc(fryLocator.Get(), then(State::Fry));
            break;
        case State::Fry:
            if (d) {
                d->ShowFish();
                d->PuffFX();
            }
            MoveToLoc(dishLocator.Get(), then(State::Salt));
            break;
        case State::Salt:
            if (d) d->ShowGlitters();
            // No walk lies between salting and enjoying, so state, pose and countdown are set here
            // directly and BeginState starts the wait.
            CurrState = State::Enjoy;
            if (WomanCooking* cook = woman.Get()) {
                cook->ShowItems({});
                cook->TriggerSingle(WomanCooking::TRIGGER_ENJOY);
            }
            CurrStateTimeLeft = enjoyTimeRange.Rnd();
            BeginState();
            break;
        case State::Enjoy:
            if (d) {
                d->SellFX();
                d->Clear();
            }
            // None makes BeginState open the next round, which closes the cycle.
            CurrState = State::None;
            BeginState();
            break;
        default:
            break;
    }
}

Engine::Routine WomanCookingStage::StepRoutine(WomanCookingStage* self, State step) {
    Ref<WomanCookingStage> ref(self);
    Engine::WaitUntil done([ref] { return !ref || ref->CurrStateTimeLeft <= 0.0f; });
    co_await done;
    // This routine is still running when EndStep calls BeginState, which stops whatever stepHandle
    // names. Emptying the handle first keeps the routine from stopping itself halfway through
    // EndStep.
    self->stepHandle = {};
    self->EndStep(step);
}

// WomanMakeup

void WomanMakeup::HoldItem(HandheldItem item) {
    // Each prop is compared with the requested item, so whatever was held before is hidden in the
    // same call. Lipstick and brush appear as a pair, and None hides all five.
    Show(cucumberPiece, item == HandheldItem::CucumberPiece);
    Show(lipStick, item == HandheldItem::LipstickNBrush);
    Show(brush, item == HandheldItem::LipstickNBrush);
    Show(sprayBottle, item == HandheldItem::SprayBottle);
    Show(phone, item == HandheldItem::Phone);
}

void WomanMakeup::ShowFace(FaceMode mode) {
    // Exactly one mode matches, so switching to a face also hides the previous one.
    Show(faceRaw, mode == FaceMode::Raw);
    Show(faceNice, mode == FaceMode::Nice);
    Show(faceHappy, mode == FaceMode::Happy);
}

void WomanMakeup::ShowMask(bool shown) { Show(faceMask, shown); }
void WomanMakeup::ShowZits(bool shown) { Show(zits, shown); }

void WomanMakeup::ShowCucumbers(int count) {
    // The count is a total, not an addition: 0 hides all, 1 shows the first, and a count above the
    // list size shows them all.
    for (std::size_t i = 0; i < faceCucumbers.size(); ++i) Show(faceCucumbers[i], static_cast<int>(i) < count);
}

void WomanMakeup::EmitMakeup(bool on) { ParticleSteps::SetEmission(makeupFX.Get(), on); }
void WomanMakeup::EmitSpray(bool on) { ParticleSteps::SetEmission(sprayFX.Get(), on); }
void WomanMakeup::EmitGlitter(bool on) { ParticleSteps::SetEmission(glitterFX.Get(), on); }

void WomanMakeup::RestartAllObjects() {
    // The bare starting look, used at Start and again after the wash, so the clips can repeat from
    // the same state.
    HoldItem(HandheldItem::None);
    ShowMask(false);
    ShowCucumbers(0);
    ShowZits(true);
    ShowFace(FaceMode::Raw);
    EmitMakeup(false);
    EmitSpray(false);
    EmitGlitter(false);
}

void WomanMakeup::Start() { RestartAllObjects(); }

void WomanMakeup::OnMaskStart() { EmitMakeup(true); }
void WomanMakeup::OnMaskEnd() {
    // The effect covers the moment of application; the mask itself appears when it stops.
    EmitMakeup(false);
    ShowMask(true);
}
void WomanMakeup::OnCucumberAnimStart() { HoldItem(HandheldItem::CucumberPiece); }
void WomanMakeup::OnCucumberPlace(int count) { ShowCucumbers(count); }
void WomanMakeup::OnMakeupAnimStart() {
    ShowZits(false);
    // A one-time burst at the moment zits, cucumbers and mask are swapped for the make-up tools.
    // It is separate from the continuous emission that the mask and wash events switch on and off.
    if (makeupFX) makeupFX->Emit(20);
    ShowCucumbers(0);
    ShowMask(false);
    HoldItem(HandheldItem::LipstickNBrush);
}
void WomanMakeup::OnMakeupEnd() {
    if (glitterFX) glitterFX->Emit(10);
    HoldItem(HandheldItem::None);
    ShowFace(FaceMode::Nice);
}
void WomanMakeup::OnSprayAnimStart() { HoldItem(HandheldItem::SprayBottle); }
void WomanMakeup::OnSprayBegin() { EmitSpray(true); }
void WomanMakeup::OnSprayEnd() {
    EmitSpray(false);
    HoldItem(HandheldItem::None);
    ShowFace(FaceMode::Happy);
}
void WomanMakeup::OnCuteAnimStart() {
    HoldItem(HandheldItem::None);
    // Glitter now emits continuously until OnCuteAnimEnd, whereas OnMakeupEnd gives just a burst
    // of 10.
    EmitGlitter(true);
}
void WomanMakeup::OnCutePhoneOn() { HoldItem(HandheldItem::Phone); }
void WomanMakeup::OnCuteSelfie() {
    if (selfieFX) selfieFX->Emit(1);
}
void WomanMakeup::OnCuteAnimEnd() {
    HoldItem(HandheldItem::None);
    EmitGlitter(false);
}
void WomanMakeup::OnWashStart() { EmitMakeup(true); }
void WomanMakeup::OnWashEnd() {
    EmitMakeup(false);
    // Ends the round: face, zits, props and emitters return to the starting look.
    RestartAllObjects();
}
