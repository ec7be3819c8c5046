#pragma once
// WatchAdsGroup: a button group that offers an advert or a refusal, with an optional countdown.
// - When enabled: interactable; the timer group shows exactly with hasWatchTimer, whose timer then
//   starts; the refusal button hides and, unless disableNoThanks, shows after noThanksDelay
//   seconds of game time; both buttons at scale 1; the progress image full.
// - Timer (StartTimer: unpaused, a running timer replaced): a watchTimer not above 0 ends at once
//   with TimerOver. Else each frame, unless paused or animating, the progress fill is
//   1 - t / watchTimer and the counter shows its template with the seconds left (not below 0);
//   once t reaches watchTimer the group's routines stop and TimerOver is sent; t grows by the
//   frame's game time, never past watchTimer.
// - Sending (only while interactable): with autoSend the nearest IReceiver among the object's
//   parents (the object included) hears OnWatchAdsGroupEvent(group, event); then passEvent.
//   OnWatchAdsPressed sends PressAds; OnNoThanksPressed stops the timer and sends PressNoThanks;
//   OnTimerOver stops the routines and sends TimerOver.
// - AnimateShow(onComplete): animating, not interactable, the group shown, the watch button's
//   pulse (a Pulser on it) reverted and off; the watch button scales 0 -> 1 over 0.45 s (OutBack);
//   then interactable, not animating, the pulse on again, onComplete.
// - AnimateHide(onComplete): animating, not interactable, routines stopped, the pulse reverted and
//   off; the refusal button scales to 0 over 0.25 s, the watch button over 0.45 s (InBack); when
//   the watch button's tween completes: not animating, the group hidden, the watch button back at
//   scale 1, the pulse on again, onComplete.
// The tweens are the group's (killed with it): callbacks check that the group still lives.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "ui/widgets/TextSetter.h"

class WatchAdsGroup : public Engine::Behaviour {
public:
    enum class Event { PressAds = 0, PressNoThanks = 1, TimerOver = 2 };

    class IReceiver {
    public:
        virtual ~IReceiver() = default;
        virtual void OnWatchAdsGroupEvent(WatchAdsGroup* group, Event event) = 0;
    };

    bool disableNoThanks = false;
    bool hasWatchTimer = false;
    Engine::Ref<Engine::SceneObject> watchAdsBtn;
    Engine::Ref<Engine::SceneObject> noThanksBtn;
    Engine::Ref<TextSetter> watchAdsText;
    Engine::Ref<TextSetter> valueText;
    float noThanksDelay = 2.0f;
    float watchTimer = 5.0f;
    Engine::Ref<Engine::SceneObject> watchTimerGroup;
    Engine::Ref<Engine::UI::Image> watchTimerProgressImg;
    Engine::Ref<TextSetter> watchTimerProgressCounter;
    bool autoSend = true;
    Engine::SceneEvent<Event> passEvent;

    bool interactable = false;
    bool timerPaused = false;
    bool animating = false;

    Engine::Tween::Tween AnimateShow(std::function<void()> onComplete);
    Engine::Tween::Tween AnimateHide(std::function<void()> onComplete);
    void StartTimer();
    void ClearTimer();
    void PauseTimer() { timerPaused = true; }
    void ResumeTimer() { timerPaused = false; }
    void OnTimerOver();
    void OnWatchAdsPressed();
    void OnNoThanksPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct WatchAdsGroupRoutines;

    void Send(Event event);
    void StopRoutines();
    void SetPulse(bool on);
    void ShowProgress(float t);

    Engine::RoutineHandle timerRoutine;
    Engine::RoutineHandle noThanksWaitRoutine;
};
