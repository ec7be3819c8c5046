/*
 * Animates a presentation scene in which the speaker, the audience, the screen and two kinds of
 * employee each run an endless routine of their own, started in OnEnable. A routine waits for a
 * random interval, acts, and waits again. The controller hands itself to the people in Awake, and
 * their waits read its timeScale through that reference; the screen uses a timeScale of its own.
 * The walking employees also wait for their mover to come to rest, so a new walk is not started
 * from the loop while the last one is under way.
 */
#include "stages/woman/WomanHighTechStage.h"

#include "platform/animation/ClipEvents.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/Tweens.h"
#include "foundation/scene/WaitForSecondsScaled.h"
#include "stages/common/PickOther.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Animation::Animator;

ENGINE_REFLECT(WomanHighTechStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &WomanHighTechStageController::TimeScale, &WomanHighTechStageController::SetTimeScale);
}
ENGINE_REFLECT(WomanHighTechScreen) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &WomanHighTechScreen::TimeScale, &WomanHighTechScreen::SetTimeScale);
}
ENGINE_REFLECT(WomanHighTechAudience) {
    reflect.Base<Engine::Behaviour>();
    Engine::SceneMethod<&WomanHighTechAudience::OnAnimStateExit>(reflect, "OnAnimStateExit");
}
ENGINE_REFLECT(WomanHighTechMainCharacter) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(WomanHighTechScreenEmployee) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(WomanHighTechSideEmployee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Move);
}
ENGINE_REFLECT(WomanHighTechAnimEvent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(PressEvent);
}

namespace {

// Initialising this constant registers the receiver; the string is the name a clip event is
// matched by and must stay in step with the clips.
const bool clipReceivers = [] {
    Engine::Animation::ClipEvents::Register<WomanHighTechAnimEvent>("PressEvent", &WomanHighTechAnimEvent::PressEvent);
    return true;
}();

// A scaled wait on the stage the actor was handed (1 while it has none or it is gone).
template <class Actor>
Tolvane::WaitForSecondsScaled StageWait(float duration, Actor* actor) {
    // The wait can outlast its actor, so it holds a reference. The stage is looked up whenever the
    // factor is asked for, so a changed timeScale or a late handover also counts for a wait
    // already running.
    Ref<Actor> ref(actor);
    return Tolvane::WaitForSecondsScaled(duration, [ref]() -> float {
        const Actor* live = ref.Get();
        const WomanHighTechStageController* stage = live ? live->StageController.Get() : nullptr;
        return stage ? stage->timeScale : 1.0f;
    });
}

Engine::WaitUntil MoverIdle(const Ref<SimplePathMover>& mover) {
    // A missing mover counts as idle; otherwise the waiting routine would hang forever.
    return Engine::WaitUntil([mover] { return !mover || !mover->isMoving(); });
}

void Retrigger(Animator* animator, const char* name) {
    if (!animator) return;
    // Drops a request still pending under this name before making the new one.
    animator->ResetTrigger(name);
    animator->SetTrigger(name);
}

}  // namespace

// WomanHighTechStageController

void WomanHighTechStageController::Awake() {
    // Actors may be enabled before this runs. The audience loop holds until it has its stage,
    // while the other loops begin at once and wait at factor 1 until the reference is set.
    Ref<WomanHighTechStageController> self(this);
    for (const auto& audience : audiences) {
        if (audience) audience->StageController = self;
    }
    if (screenEmployee) screenEmployee->StageController = self;
    if (mainCharacter) mainCharacter->StageController = self;
    if (sideEmployee) sideEmployee->StageController = self;
}

// WomanHighTechMainCharacter

void WomanHighTechMainCharacter::OnEnable() { StartCoroutine(Loop(this)); }

Engine::Routine WomanHighTechMainCharacter::Loop(WomanHighTechMainCharacter* self) {
    for (;;) {
        // The interval is drawn again for every round, so the gestures don't fall into a fixed
        // rhythm.
        auto wait = StageWait(self->talkInterval.Random(), self);
        co_await wait;
        Retrigger(self->animator.Get(), "remote");
    }
}

// WomanHighTechAudience

void WomanHighTechAudience::Start() {
    // Gives each member a value between 0 and 1 for the animator, so that they need not all look
    // alike.
    if (Animator* a = animator.Get()) a->SetFloat("random", Engine::Random::Range(0.0f, 1.0f));
}

void WomanHighTechAudience::OnEnable() { StartCoroutine(Loop(this)); }

void WomanHighTechAudience::ShowPenPaper(bool shown) {
    for (const auto& prop : penPaper) {
        if (prop) prop->SetActive(shown);
    }
}

// The counterpart of the loop's ShowPenPaper(true). The state's details are ignored, so any exit
// reported here puts the props away.
void WomanHighTechAudience::OnAnimStateExit(Animator*, Engine::Animation::AnimatorStateInfo, int) { ShowPenPaper(false); }

Engine::Routine WomanHighTechAudience::Loop(WomanHighTechAudience* self) {
    Ref<WomanHighTechAudience> ref(self);
    // Also ends when the member itself is gone, so the wait can't go on without its owner.
    Engine::WaitUntil handed([ref] { return !ref || ref->StageController; });
    co_await handed;
    for (;;) {
        auto wait = StageWait(self->actionInterval.Random(), self);
        co_await wait;
        if (EmojiSpawner* e = self->emoji.Get()) e->Spawn(true);
        Retrigger(self->animator.Get(), "idle");
        // The upper bound is exclusive, so the draw is 0 or 1. A 0 brings out pen and paper and
        // sets the blend to 0.0; a 1 sets the blend to 1.0 and leaves the props as they are.
        const int action = Engine::Random::Range(0, 2);
        if (action == 0) self->ShowPenPaper(true);
        if (Animator* a = self->animator.Get()) a->SetFloat("actionBlend", static_cast<float>(action));
    }
}

// WomanHighTechScreen

void WomanHighTechScreen::OnEnable() { StartCoroutine(Loop(this)); }

std::shared_ptr<Engine::Render::Sprite> WomanHighTechScreen::NextSlide() const {
    // A single slide has no other: the screen stays empty once it has faded out.
    if (sprites.size() < 2) return nullptr;
    const Engine::Render::SpriteRenderer* renderer = sprite.Get();
    // The slide on display is passed in so that it is not chosen again: with three sprites and the
    // second showing, the first or third follows. No result gives null, which leaves the screen
    // empty.
    auto other = PickOther(sprites, renderer ? renderer->sprite() : nullptr);
    return other ? *other : nullptr;
}

Engine::Routine WomanHighTechScreen::Loop(WomanHighTechScreen* self) {
    for (;;) {
        // One round is fade in, hold, fade out, swap. The sprite is changed at alpha 0, so the
        // switch itself is never seen.
        if (Engine::Render::SpriteRenderer* renderer = self->sprite.Get()) {
            Engine::Tween::Tween in = Engine::Tween::Fade(*renderer, 1.0f, kFadeSeconds);
            auto shown = in.WaitForCompletion();
            co_await shown;
        }
        Ref<WomanHighTechScreen> ref(self);
        // Only this hold is given the screen's timeScale; the two fades are started with
        // kFadeSeconds as it stands.
        Tolvane::WaitForSecondsScaled slide(self->changeInterval.Rnd(), [ref]() -> float {
            return ref ? ref->timeScale : 1.0f;
        });
        co_await slide;
        Engine::Render::SpriteRenderer* renderer = self->sprite.Get();
        // Going back to the top is no busy loop, since the hold above is awaited in every round,
        // with or without a renderer.
        if (!renderer) continue;
        Engine::Tween::Tween out = Engine::Tween::Fade(*renderer, 0.0f, kFadeSeconds);
        auto hidden = out.WaitForCompletion();
        co_await hidden;
        // Fetched again because the renderer may have disappeared during the fade.
        if (Engine::Render::SpriteRenderer* live = self->sprite.Get()) live->SetSprite(self->NextSlide());
    }
}

// WomanHighTechScreenEmployee

void WomanHighTechScreenEmployee::OnEnable() { StartCoroutine(Loop(this)); }

Engine::Routine WomanHighTechScreenEmployee::Loop(WomanHighTechScreenEmployee* self) {
    for (;;) {
        // Waiting for the mover first makes the work interval count from her arrival, not from the
        // moment she set off.
        auto idle = MoverIdle(self->mover);
        co_await idle;
        auto wait = StageWait(self->workInterval.Random(), self);
        co_await wait;
        const int count = static_cast<int>(self->screenProperties.size());
        // The checks come after the wait, so a round that is given up here still takes an interval
        // of time.
        if (count == 0) continue;
        const int drawn = Engine::Random::Range(0, count);
        // The same spot again: she keeps working where she is.
        if (drawn == self->currentScreenProperty) continue;
        self->currentScreenProperty = drawn;
        // A copy, because the arrival callback needs the spot after this round has moved on.
        const ScreenProperty spot = self->screenProperties[static_cast<std::size_t>(drawn)];
        SimplePathMover* m = self->mover.Get();
        if (!m || !spot.destination) continue;
        // The work pose is off for the length of the walk and comes back in the callback, once she
        // has been turned towards the spot's forward point, if it has one.
        if (Animator* a = self->animator.Get()) a->SetBool("work", false);
        Ref<WomanHighTechScreenEmployee> ref(self);
        StageWalk::StraightTo(m, spot.destination->position(), StageWalk::Walk().Owner(self).Done([ref, spot] {
            WomanHighTechScreenEmployee* live = ref.Get();
            if (!live) return;
            if (spot.forward) StageWalk::FaceFlat(live->mover.Get(), spot.forward->position());
            if (Animator* a = live->animator.Get()) a->SetBool("work", true);
        }));
    }
}

// WomanHighTechSideEmployee

void WomanHighTechSideEmployee::OnEnable() { StartCoroutine(Loop(this)); }

void WomanHighTechSideEmployee::Move() {
    SimplePathMover* m = mover.Get();
    SimplePath* p = path.Get();
    if (!m || !p) return;
    // A draw of 0 or 1 gives both directions along the path the same chance.
    const bool backwards = Engine::Random::Range(0, 2) == 1;
    StageWalk::Run(m, p, StageWalk::Walk().Flipped(backwards).Owner(this));
}

Engine::Routine WomanHighTechSideEmployee::Loop(WomanHighTechSideEmployee* self) {
    for (;;) {
        auto idle = MoverIdle(self->mover);
        co_await idle;
        auto wait = StageWait(self->walkInterval.Random(), self);
        co_await wait;
        // Without a mover or a path this does nothing, and the loop simply waits for the next
        // interval.
        self->Move();
    }
}

// WomanHighTechAnimEvent

void WomanHighTechAnimEvent::PressEvent() { pressEvent.Invoke(); }
