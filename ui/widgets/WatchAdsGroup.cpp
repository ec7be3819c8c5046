/*
 * Runs a prompt with a watch button, a delayed refusal button and an optional countdown, and
 * passes presses and expiry out through one gate, Send. Enabling the group starts up to two
 * coroutines, whose handles the group keeps so that disabling, expiry or hiding can stop both. Two
 * flags tie the animations to the rest: interactable decides whether an event gets out, and
 * animating holds the countdown still. After a hide, interactable stays false until the group is
 * enabled or shown again.
 */
#include "ui/widgets/WatchAdsGroup.h"

#include <algorithm>

#include "components/quick/Pulser.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

ENGINE_REFLECT(WatchAdsGroup) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(watchTimer);
    ENGINE_FIELD(noThanksDelay);
    ENGINE_METHOD(OnWatchAdsPressed);
    ENGINE_METHOD(OnNoThanksPressed);
    ENGINE_METHOD(StartTimer);
    ENGINE_METHOD(PauseTimer);
    ENGINE_METHOD(ResumeTimer);
}

struct WatchAdsGroupRoutines {
    static Engine::Routine Timer(Engine::Ref<WatchAdsGroup> group) {
        float t = 0.0f;
        // The reference is tested again after each wait, because the group can be destroyed
        // between frames.
        while (group) {
            if (!group->timerPaused && !group->animating) {
                group->ShowProgress(t);
                if (t >= group->watchTimer) {
                    // This routine ends by returning: only the others are stopped from here.
                    group->timerRoutine = Engine::RoutineHandle();
                    group->StopRoutines();
                    group->Send(WatchAdsGroup::Event::TimerOver);
                    co_return;
                }
                // The clamp makes the last step land exactly on the limit: with watchTimer 5, 4.99
                // plus a 0.02 frame gives 5, so the next unpaused pass draws an empty bar and then
                // ends.
                t = std::min(t + Engine::Time::deltaTime(), group->watchTimer);
            }
            co_await Engine::NextFrame{};
        }
    }

    static Engine::Routine ShowNoThanks(Engine::Ref<WatchAdsGroup> group, float delay) {
        co_await Engine::WaitForSeconds(delay);
        if (!group) co_return;
        if (Engine::SceneObject* button = group->noThanksBtn.Get()) button->SetActive(true);
    }
};

namespace {

void ScaleOne(const Engine::Ref<Engine::SceneObject>& object) {
    if (Engine::SceneObject* o = object.Get()) o->transform()->SetLocalScale(Engine::Vector3::one());
}

}  // namespace

void WatchAdsGroup::OnEnable() {
    interactable = true;
    const bool running = sceneObject()->activeInHierarchy();
    if (Engine::SceneObject* group = watchTimerGroup.Get()) group->SetActive(hasWatchTimer);
    // Needs interactable already set, since a watchTimer of 0 sends TimerOver inside this call.
    // That path also stops both routines, so the refusal's delay is started only afterwards.
    if (hasWatchTimer && running) StartTimer();
    if (Engine::SceneObject* button = noThanksBtn.Get()) button->SetActive(false);
    if (!disableNoThanks && running) {
        noThanksWaitRoutine = StartCoroutine(WatchAdsGroupRoutines::ShowNoThanks(Engine::Ref<WatchAdsGroup>(this), noThanksDelay));
    }
    ScaleOne(watchAdsBtn);
    ScaleOne(noThanksBtn);
    if (Engine::UI::Image* progress = watchTimerProgressImg.Get()) progress->SetFillAmount(1.0f);
}

// Enabled again, the timer and the refusal's delay start over.
void WatchAdsGroup::OnDisable() { StopRoutines(); }

void WatchAdsGroup::StopRoutines() {
    StopCoroutine(noThanksWaitRoutine);
    StopCoroutine(timerRoutine);
    noThanksWaitRoutine = timerRoutine = Engine::RoutineHandle();
}

void WatchAdsGroup::ShowProgress(float t) {
    const float total = watchTimer;
    // With watchTimer 5 and t 2 the fill is 0.6 and the counter gets 3. The zero test matters
    // because watchTimer is public and may change during a countdown.
    if (Engine::UI::Image* progress = watchTimerProgressImg.Get()) progress->SetFillAmount(total > 0.0f ? 1.0f - t / total : 0.0f);
    if (TextSetter* counter = watchTimerProgressCounter.Get()) counter->Set(std::max(total - t, 0.0f));
}

void WatchAdsGroup::StartTimer() {
    timerPaused = false;
    ClearTimer();
    if (watchTimer <= 0.0f) {
        OnTimerOver();
        return;
    }
    // An inactive object gets no routine here; OnEnable calls this again when hasWatchTimer is
    // set.
    if (sceneObject()->activeInHierarchy()) timerRoutine = StartCoroutine(WatchAdsGroupRoutines::Timer(Engine::Ref<WatchAdsGroup>(this)));
}

// Leaves the refusal's delay running, unlike StopRoutines.
void WatchAdsGroup::ClearTimer() {
    StopCoroutine(timerRoutine);
    timerRoutine = Engine::RoutineHandle();
}

void WatchAdsGroup::OnTimerOver() {
    // A refusal button still waiting for its delay will not appear after this: with noThanksDelay
    // 2, an expiry at 1 second cancels it.
    StopRoutines();
    Send(Event::TimerOver);
}

void WatchAdsGroup::OnWatchAdsPressed() { Send(Event::PressAds); }

void WatchAdsGroup::OnNoThanksPressed() {
    // Stopped before sending, so that the countdown cannot run out after the refusal.
    ClearTimer();
    Send(Event::PressNoThanks);
}

void WatchAdsGroup::Send(Event event) {
    if (!interactable) return;
    if (autoSend) {
        // Climbs from the group's own object and stops at the first receiver, so receivers further
        // up hear nothing.
        for (Engine::Transform* at = transform(); at; at = at->parent()) {
            IReceiver* receiver = nullptr;
            for (Engine::Component* component : at->sceneObject()->GetComponents<Engine::Component>()) {
                if ((receiver = dynamic_cast<IReceiver*>(component))) break;
            }
            if (receiver) {
                receiver->OnWatchAdsGroupEvent(this, event);
                break;
            }
        }
    }
    // The flag is checked only on entry, so listeners here are still told when the receiver has
    // just started AnimateHide.
    passEvent.Invoke(event);
}

void WatchAdsGroup::SetPulse(bool on) {
    Engine::SceneObject* button = watchAdsBtn.Get();
    if (!button) return;
    auto* pulse = button->GetComponent<Tolvane::Pulser>();
    if (!pulse) return;
    if (on) {
        pulse->TurnOn();
    } else if (pulse->enabled()) {
        pulse->TurnOff(true);
    }
}

Engine::Tween::Tween WatchAdsGroup::AnimateShow(std::function<void()> onComplete) {
    // Switched on first: its enable step makes the group interactable, which the animation is not.
    sceneObject()->SetActive(true);
    // Holds a countdown started by enabling until the tween completes, so the animation uses up
    // none of it. The refusal's delay is not held: 2 seconds leaves about 1.55 after the 0.45
    // animation.
    animating = true;
    interactable = false;
    SetPulse(false);
    const Engine::Ref<WatchAdsGroup> self(this);
    Engine::SceneObject* button = watchAdsBtn.Get();
    Engine::Transform& scaled = button ? *button->transform() : *transform();
    // Must follow SetActive, because OnEnable puts the button back to scale 1.
    scaled.SetLocalScale(Engine::Vector3::zero());
    Engine::Tween::Tween tween = Engine::Tween::LocalScale(scaled, 1.0f, 0.45f);
    tween.SetEase(Engine::Tween::Ease::OutBack).OnComplete([self, onComplete] {
        WatchAdsGroup* group = self.Get();
        if (!group) return;
        // The flags are restored before onComplete, so the callback finds a group that can already
        // send.
        group->interactable = true;
        group->animating = false;
        group->SetPulse(true);
        if (onComplete) onComplete();
    });
    return tween;
}

Engine::Tween::Tween WatchAdsGroup::AnimateHide(std::function<void()> onComplete) {
    animating = true;
    interactable = false;
    // Also keeps the refusal button from popping up halfway through the hide.
    StopRoutines();
    SetPulse(false);
    if (Engine::SceneObject* refusal = noThanksBtn.Get()) {
        // Shorter than the main tween, so it is done before the group is switched off; OnEnable
        // later restores this button's scale.
        Engine::Tween::LocalScale(*refusal->transform(), 0.0f, 0.25f).SetEase(Engine::Tween::Ease::InBack);
    }
    const Engine::Ref<WatchAdsGroup> self(this);
    Engine::SceneObject* button = watchAdsBtn.Get();
    Engine::Transform& scaled = button ? *button->transform() : *transform();
    Engine::Tween::Tween tween = Engine::Tween::LocalScale(scaled, 0.0f, 0.45f);
    tween.SetEase(Engine::Tween::Ease::InBack).OnComplete([self, onComplete] {
        WatchAdsGroup* group = self.Get();
        if (!group) return;
        group->animating = false;
        // Comes before the scale reset, so the full-size button does not flash on screen.
        group->sceneObject()->SetActive(false);
        ScaleOne(group->watchAdsBtn);
        group->SetPulse(true);
        if (onComplete) onComplete();
    });
    return tween;
}
