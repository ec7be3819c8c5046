/*
 * Alternates between two phases: an idle count up to a randomly drawn limit, and an offer that
 * counts down in the ring. Update drives both; BeginWait and EndWait switch between them, and each
 * EndWait draws a new limit. A press counts only during an offer and leads to the video, whose
 * reward callback activates the power-up.
 */
#include "ui/main/PowerupViewActivator.h"

#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "services/analytics/Analytics.h"
#include "ui/main/PowerupViewCommon.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(PowerupViewActivator) {
    reflect.Base<PowerupViewBase>();
    ENGINE_METHOD(DebugEndIdling);
}

// A fresh engine starts with no video under way.
static const Engine::StaticState videoingState{"PowerupViewActivator", [] { PowerupViewActivator::videoing = false; }};

void PowerupViewActivator::Update() {
    Vesk::PowerUp* p = PowerUp();
    const float dt = Engine::Time::deltaTime();
    if (waiting) {
        // This poll backs up OnPowerUpChanged; whichever sees the activation first clears
        // `waiting`, and the other then does nothing.
        if (p && p->Activated()) {
            EndWait();
            return;
        }
        // A duration of 0 or less never counts down: the offer then stays until the power-up
        // starts or a new one is attached.
        if (waitDuration > 0.0f) {
            waitLeft -= dt;
            SetTimeFillFactor(waitDuration > 0.0f ? waitLeft / waitDuration : 0.0f);
            if (waitLeft < 0.0f) EndWait();
        }
        return;
    }
    // Idle time already counted is kept while the power-up runs and goes on from there afterwards.
    if (!p || p->Activated()) return;
    // The count stops at the limit, so a held-back offer appears in the first frame that meets the
    // other conditions.
    if (idleTimed < idleMaxTime) idleTimed += dt;
    if (idleTimed >= idleMaxTime && !Hidden() && (!requireRVAvailable || Mediation::IsRewardedAvailable())) BeginWait();
}

void PowerupViewActivator::BeginWait() {
    waiting = true;
    // The copy fixes the length of this offer; a later change of WaitDuration affects the next
    // one.
    waitDuration = WaitDuration;
    waitLeft = WaitDuration;
    SetTimeFillFactor(1.0f);
    if (PowerupViewCommon* c = Common()) c->Scale(true, false);
}

void PowerupViewActivator::EndWait() {
    waiting = false;
    ResetIdleTimed();
    if (PowerupViewCommon* c = Common()) c->Scale(false, false);
}

void PowerupViewActivator::ResetIdleTimed() {
    idleMaxTime = idleTime.Rnd();
    idleTimed = 0.0f;
}

void PowerupViewActivator::DetachFromPowerup() {
    if (Vesk::PowerUp* p = attached.Get()) p->OnChanged.Remove(this, "OnPowerUpChanged");
    attached = Engine::Ref<Vesk::PowerUp>();
}

void PowerupViewActivator::AttachToPowerup() {
    if (Vesk::PowerUp* p = PowerUp()) {
        p->OnChanged.Remove(this, "OnPowerUpChanged");
        p->OnChanged.Add(this, "OnPowerUpChanged",
                         [this](Vesk::PowerUp& changed, const std::string& word) { OnPowerUpChanged(changed, word); });
        attached = Engine::Ref<Vesk::PowerUp>(p);
    }
    // EndWait is not used here because it shrinks the button over time, while a new power-up must
    // start with it gone at once.
    waiting = false;
    ResetIdleTimed();
    if (PowerupViewCommon* c = Common()) c->Scale(false, true);
}

void PowerupViewActivator::OnPowerUpChanged(Vesk::PowerUp& changed, const std::string& word) {
    if (word == "state" && changed.Activated() && waiting) EndWait();
}

void PowerupViewActivator::OnPressed() {
    Vesk::PowerUp* p = PowerUp();
    if (!waiting || !p || p->Activated()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
    TryWatchVideo();
}

void PowerupViewActivator::TryWatchVideo() {
    if (videoing) return;
    // Set before the request, so a callback that runs during the call can still clear it.
    videoing = true;
    Analytics::OnVideoAttempt(videoType);
    Engine::Ref<PowerupViewActivator> self(this);
    Mediation::ShowRewardedVideoIfAvailable(
        videoType,
        [self] {
            // Cleared before the view is checked: the flag is shared, and leaving it set after
            // this view is gone would block the other buttons too.
            videoing = false;
            PowerupViewActivator* view = self.Get();
            if (!view) return;
            if (Vesk::PowerUp* p = view->PowerUp(); p && !p->Activated()) p->Activate();
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayPowerupSound();
        },
        [] { videoing = false; }, [] { videoing = false; });
}
