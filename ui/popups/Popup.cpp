/*
 * Moves a modal window through the phases Hidden, Showing, Shown and Dismissing, with the timed
 * steps run as coroutines that end in a callback. Show, Pause, Resume and Dismiss check or set the
 * phase, notify through the wrapper and give their waits to Run, which finds a host or performs
 * the step at once. A waiting callback holds a weak handle and the showSerial or pauseSerial of
 * its request, so a newer call cancels it by raising the counter. Hooks may call back into the
 * popup, so phase and serial are read again before further steps.
 */
#include "ui/popups/Popup.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/popups/AbstractPopupController.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(Popup) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(dismissByBackey);
    ENGINE_FIELD(dismissable);
    ENGINE_FIELD(isTopFrame);
    ENGINE_FIELD(duration);
    ENGINE_METHOD(OnCloseButtonClicked);
    ENGINE_METHOD(OnCloseByBackPhysics);
    ENGINE_METHOD(SimpleShow);
}

namespace {

// Coroutines that wait and then run a step. They hold nothing of the popup but what the step
// captured (a weak handle), since the host is usually another object.
Engine::Routine WaitRealtimeThen(float seconds, std::function<void()> then) {
    // Zero seconds still gives up one frame, so `then` does not run in the frame the wait begins.
    if (seconds > 0.0f) {
        co_await Engine::WaitForSecondsRealtime(seconds);
    } else {
        co_await Engine::NextFrame{};
    }
    then();
}

Engine::Routine WaitTweenThen(Engine::Tween::Tween tween, std::function<void()> then) {
    co_await tween.WaitForCompletion();
    then();
}

}  // namespace

// Only the serialised values travel with a copy; the copy has its own lifecycle.
Popup::Popup(const Popup& other)
    : Behaviour(other),
      dismissByBackey(other.dismissByBackey),
      dismissable(other.dismissable),
      isTopFrame(other.isTopFrame),
      duration(other.duration),
      ease(other.ease) {}

IPopupListener* Popup::ListenerWrapper::Second() const { return dynamic_cast<IPopupListener*>(second.Get()); }

// The own hook runs first and Second() is looked up only afterwards, so a listener removed or
// replaced inside the hook is respected. The other notifications below keep the same order.
void Popup::ListenerWrapper::OnBeginShow(Popup& popup, const Engine::Any& data, bool animated) {
    first->OnBeginShow(data, animated);
    if (IPopupListener* listener = Second()) listener->OnBeginShow(popup, data, animated);
}
void Popup::ListenerWrapper::OnShown(Popup& popup) {
    first->OnShown();
    if (IPopupListener* listener = Second()) listener->OnShown(popup);
}
void Popup::ListenerWrapper::OnBeginDismiss(Popup& popup, bool animated, float duration) {
    first->OnBeginDismiss(animated, duration);
    if (IPopupListener* listener = Second()) listener->OnBeginDismiss(popup, animated, duration);
}
void Popup::ListenerWrapper::OnDismissed(Popup& popup) {
    first->OnDismissed();
    if (IPopupListener* listener = Second()) listener->OnDismissed(popup);
}
void Popup::ListenerWrapper::OnPaused(Popup& popup) {
    first->OnPaused();
    if (IPopupListener* listener = Second()) listener->OnPaused(popup);
}
void Popup::ListenerWrapper::OnResumed(Popup& popup) {
    first->OnResumed();
    if (IPopupListener* listener = Second()) listener->OnResumed(popup);
}
void Popup::ListenerWrapper::OnResumedActive(Popup& popup) {
    first->OnResumedActive();
    if (IPopupListener* listener = Second()) listener->OnResumedActive(popup);
}

// The wrapper is made on first use; Listener() copes with its absence and does not create it.
Popup::ListenerWrapper& Popup::Wrapper() {
    if (!listenerWrapper) listenerWrapper = std::make_unique<ListenerWrapper>(*this);
    return *listenerWrapper;
}

Engine::Object* Popup::Listener() const { return listenerWrapper ? listenerWrapper->second.Get() : nullptr; }

void Popup::SetListener(Engine::Object* listener) { Wrapper().second = listener; }

// The listener is preferred because its object stays active when a pause switches the popup off.
// Activity is tested in the hierarchy, so an inactive parent also rules a host out.
Engine::Behaviour* Popup::Host() {
    if (auto* host = dynamic_cast<Engine::Behaviour*>(Listener()); host && host->sceneObject()->activeInHierarchy()) {
        return host;
    }
    if (sceneObject()->activeInHierarchy()) return this;
    return nullptr;
}

// The fallback must be the same step the routine ends with: it replaces the wait both when there
// is no host and when StartCoroutine gives nothing back.
void Popup::Run(Engine::Routine routine, const std::function<void()>& fallback) {
    if (Engine::Behaviour* host = Host()) {
        if (host->StartCoroutine(std::move(routine))) return;
    }
    // Nowhere to wait (the layer and the popup are both switched off): the step happens now.
    fallback();
}

// The serial rejects a callback of an earlier show and the phase rejects a second call. If Resume
// has already reported the popup as shown, the tween's later callback ends here.
void Popup::NotifyShownOnce(std::uint64_t show) {
    if (showSerial != show || phase != Phase::Showing) return;
    phase = Phase::Shown;
    Wrapper().OnShown(*this);
}

// A copy is made for one show, whoever closed it (the stack, dismissCurrent or DismissAllPopups).
void Popup::DestroyIfCopy() {
    // The phase test spares a copy that a hook of OnDismissed has shown again, since its phase is
    // then Showing.
    if (isInstance && phase == Phase::Hidden) Engine::Object::Destroy(sceneObject());
}

// Raising both serials cancels callbacks left from an earlier show, pause or resume. For example,
// if show 3 is still waiting when show 4 begins, the callback of 3 finds showSerial at 4 and
// returns.
void Popup::Show(bool animatedShow, const Engine::Any& withData) {
    const std::uint64_t show = ++showSerial;
    ++pauseSerial;
    phase = Phase::Showing;
    animated = animatedShow;
    data = withData;
    // The scale goes to zero before activation, so the popup is not drawn at full size during the
    // frame before AnimateShow starts.
    if (animated) transform()->SetLocalScale(Engine::Vector3::zero());
    sceneObject()->SetActive(true);
    Wrapper().OnBeginShow(*this, data, animated);
    // A hook of OnBeginShow may have shown the popup again; that inner call has scheduled its own
    // continuation, so this one stops.
    if (showSerial != show) return;

    const Engine::Ref<Popup> self(this);
    auto shown = [self, show] {
        if (Popup* popup = self.Get()) popup->NotifyShownOnce(show);
    };
    auto next = [self, show, shown] {
        Popup* popup = self.Get();
        // During the one-frame wait the popup may have been destroyed, shown again, dismissed, or
        // reported as shown by Resume; in each case no scale tween is started.
        if (!popup || popup->showSerial != show || popup->phase != Phase::Showing) return;
        if (!popup->animated) {
            popup->NotifyShownOnce(show);
            return;
        }
        popup->Run(popup->AnimateShow(popup->duration, shown), shown);
    };
    Run(WaitRealtimeThen(0.0f, next), next);
}

// The dismissable flag is not consulted here; callers that honour it, such as PopupContainer::Pop,
// test it themselves. Raising pauseSerial calls off a pending pause or resume.
void Popup::Dismiss(bool animatedDismiss, float dismissDuration) {
    if (phase == Phase::Hidden || phase == Phase::Dismissing) return;
    phase = Phase::Dismissing;
    ++pauseSerial;
    const std::uint64_t show = showSerial;
    Wrapper().OnBeginDismiss(*this, animatedDismiss, dismissDuration);
    if (showSerial != show || phase != Phase::Dismissing) return;

    if (!animatedDismiss) {
        // The phase is Hidden before OnDismissed goes out, so a listener may show the popup again
        // from inside the notification.
        phase = Phase::Hidden;
        sceneObject()->SetActive(false);
        Wrapper().OnDismissed(*this);
        DestroyIfCopy();
        return;
    }
    const Engine::Ref<Popup> self(this);
    auto finish = [self, show] {
        Popup* popup = self.Get();
        if (!popup || popup->showSerial != show || popup->phase != Phase::Dismissing) return;
        popup->phase = Phase::Hidden;
        popup->Wrapper().OnDismissed(*popup);
        // OnDismissed may have destroyed the popup or shown it again. Deactivating it without this
        // test would switch off the new show.
        if (self && popup->phase == Phase::Hidden) {
            popup->sceneObject()->SetActive(false);
            popup->DestroyIfCopy();
        }
    };
    Run(AnimateDismiss(dismissDuration, finish), finish);
}

void Popup::Pause(bool animatedPause) {
    if (phase == Phase::Hidden || phase == Phase::Dismissing) return;
    // The phase is left alone, so a paused popup still counts as shown. The new serial lets a
    // later Resume, Show or Dismiss cancel the deactivation below.
    const std::uint64_t pause = ++pauseSerial;
    if (!animatedPause) {
        sceneObject()->SetActive(false);
        Wrapper().OnPaused(*this);
        return;
    }
    const Engine::Ref<Popup> self(this);
    auto paused = [self, pause] {
        Popup* popup = self.Get();
        if (!popup || popup->pauseSerial != pause) return;
        popup->Wrapper().OnPaused(*popup);
        if (self && popup->pauseSerial == pause) popup->sceneObject()->SetActive(false);
    };
    // An animated pause borrows AnimateDismiss with duration 0, which in the base is a one-frame
    // wait. An override of AnimateDismiss therefore also runs for pauses.
    Run(AnimateDismiss(0.0f, paused), paused);
}

void Popup::Resume(bool animatedResume) {
    if (phase == Phase::Hidden || phase == Phase::Dismissing) return;
    // A pause still waiting for its frame is called off.
    const std::uint64_t resume = ++pauseSerial;
    // A popup covered before its show had finished has shown by the time it is back on top.
    if (phase == Phase::Showing) NotifyShownOnce(showSerial);
    // The OnShown hook just called may have paused, dismissed or shown the popup again; the newer
    // call then wins.
    if (pauseSerial != resume || !IsShown()) return;
    // Still active means the pause was cancelled before its deactivation, so there is nothing to
    // switch on or wait for.
    if (sceneObject()->activeSelf()) {
        Wrapper().OnResumedActive(*this);
        return;
    }
    sceneObject()->SetActive(true);
    if (!animatedResume) {
        Wrapper().OnResumed(*this);
        return;
    }
    const Engine::Ref<Popup> self(this);
    auto resumed = [self, resume] {
        Popup* popup = self.Get();
        if (!popup || popup->pauseSerial != resume || !popup->IsShown()) return;
        popup->Wrapper().OnResumed(*popup);
    };
    Run(AnimateResume(0.0f, resumed), resumed);
}

void Popup::SimpleShow() {
    if (auto* controller = sceneObject()->GetComponentInParent<AbstractPopupController>(true)) {
        controller->Show(*this, true, Engine::Any(), false, true);
    }
}

// This closes the popup even when dismissable is false. OfflineCashPopup overrides it to collect
// its amount.
void Popup::OnCloseButtonClicked() {
    Dismiss(true, 0.2f);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void Popup::OnCloseByBackPhysics() { Dismiss(true, 0.2f); }

// This is a plain function, not a coroutine: the tween is set up during the call, and the returned
// routine captures only the tween and `done`. That keeps `this` out of the wait, which may run on
// another object.
Engine::Routine Popup::AnimateShow(float showDuration, std::function<void()> done) {
    Engine::Tween::Tweens::KillTarget(this, true);
    Engine::Transform& root = *transform();
    root.SetLocalScale(Engine::Vector3::zero());
    Engine::Tween::Tween tween = Engine::Tween::LocalScale(root, 1.0f, showDuration);
    tween.SetEase(ease).SetUpdate(true).SetTarget(this);
    return WaitTweenThen(tween, std::move(done));
}

// The full scale is set at once, in case a show tween was cut short by the pause; only the
// callback waits a frame.
Engine::Routine Popup::AnimateResume(float, std::function<void()> done) {
    transform()->SetLocalScale(Engine::Vector3::one());
    return WaitRealtimeThen(0.0f, std::move(done));
}

Engine::Routine Popup::AnimateDismiss(float dismissDuration, std::function<void()> done) {
    return WaitRealtimeThen(dismissDuration, std::move(done));
}
