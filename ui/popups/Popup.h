#pragma once
// Popup: the base of the game's modal windows. A popup controller opens it with one data object
// and its container keeps it on the layer's stack; the popup itself only runs its lifecycle.
//
// Lifecycle of one show:
// - Show(animated, data): activates the object (scale 0 first when animated) and notifies
//   OnBeginShow; one frame later OnShown follows (animated: when the AnimateShow routine's scale
//   tween to 1 has finished, on unscaled time).
// - Pause(animated): a popup pushed over it; animated, OnPaused comes one frame later, then the
//   object is deactivated. Resume(animated): back on top; OnResumedActive when the object was
//   still active, else it is activated again and OnResumed follows (one frame later when
//   animated).
// - Dismiss(animated, duration): OnBeginDismiss, then OnDismissed (animated: after `duration`
//   seconds of unscaled time, then the object is deactivated; not animated: deactivated first).
//   Dismiss() alone is Dismiss(false, 0.2): closed inside the call.
// Every notification goes to the popup's own hook first, then to its outside listener.
//
// Guarantees the stack relies on:
// - Dismiss is ignored by a popup that is already dismissing or not shown, so OnBeginDismiss and
//   OnDismissed come once per show.
// - OnShown comes exactly once per show, at the latest when the popup is resumed, and never
//   after its dismissal began.
// - The waits (the show continuation, the pause and the dismissal) run on the container's object
//   when the popup has one, holding only a weak handle to the popup: a pause deactivates the
//   popup, which would otherwise end the routines hosted on it. A wait whose popup is gone, or
//   whose show, pause or resume has been overtaken, does nothing.
// - A dismissing popup is not paused.
// - A copy (Instantiate) starts hidden, without listener, and not marked IsInstance.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/time/Routine.h"
#include "platform/tween/Ease.h"
#include "ui/popups/IPopupListener.h"

class Popup : public Engine::Behaviour {
public:
    // Pairs the popup's own hooks (first) with at most one outside listener (second).
    class ListenerWrapper : public IPopupListener {
    public:
        explicit ListenerWrapper(Popup& popup) : first(&popup) {}

        void OnBeginShow(Popup& popup, const Engine::Any& data, bool animated) override;
        void OnShown(Popup& popup) override;
        void OnBeginDismiss(Popup& popup, bool animated, float duration) override;
        void OnDismissed(Popup& popup) override;
        void OnPaused(Popup& popup) override;
        void OnResumed(Popup& popup) override;
        void OnResumedActive(Popup& popup) override;

        // The popup owning the wrapper: it lives exactly as long as the popup.
        Popup* first;
        // An engine object implementing IPopupListener (the container), or none.
        Engine::Ref<Engine::Object> second;

    private:
        IPopupListener* Second() const;
    };

    Popup() = default;
    Popup(const Popup& other);

    bool dismissByBackey = false;
    bool dismissable = true;
    bool isTopFrame = false;
    float duration = 0.25f;
    Engine::Tween::Ease ease = Engine::Tween::Ease::OutBack;

    bool Dismissable() const { return dismissable; }
    bool IsTopFrame() const { return isTopFrame; }
    bool IsInstance() const { return isInstance; }
    void SetIsInstance(bool value) { isInstance = value; }

    ListenerWrapper& Wrapper();
    Engine::Object* Listener() const;
    void SetListener(Engine::Object* listener);

    // Shown and not dismissing.
    bool IsShown() const { return phase == Phase::Showing || phase == Phase::Shown; }
    bool IsDismissing() const { return phase == Phase::Dismissing; }
    // OnShown has been notified for the current show.
    bool HasShown() const { return phase == Phase::Shown; }
    bool Animated() const { return animated; }
    const Engine::Any& Data() const { return data; }

    virtual void Show(bool animated, const Engine::Any& data);
    void Dismiss() { Dismiss(false, 0.2f); }
    void Dismiss(bool animated, float duration);
    void Pause(bool animated = false);
    void Resume(bool animated = false);
    // For buttons wired in the scene: shown through the nearest popup controller among the parents.
    void SimpleShow();

    // Called by the controller once, right after it made the popup from its template.
    void NotifyInstantiated() { OnInstantiate(); }

    virtual void OnCloseButtonClicked();
    virtual void OnCloseByBackPhysics();

protected:
    virtual void OnInstantiate() {}
    virtual void OnBeginShow(const Engine::Any& data, bool animated) { (void)data, (void)animated; }
    virtual void OnShown() {}
    virtual void OnPaused() {}
    virtual void OnResumed() {}
    virtual void OnResumedActive() {}
    virtual void OnBeginDismiss(bool animated, float duration) { (void)animated, (void)duration; }
    virtual void OnDismissed() {}
    // The timed routines of the transitions. They run on another object than the popup, so they
    // must not use `this` after their first wait: the base ones only wait and call `done`.
    virtual Engine::Routine AnimateShow(float duration, std::function<void()> done);
    virtual Engine::Routine AnimateResume(float duration, std::function<void()> done);
    virtual Engine::Routine AnimateDismiss(float duration, std::function<void()> done);

private:
    enum class Phase { Hidden, Showing, Shown, Dismissing };

    // The behaviour that hosts this popup's waits: the listener's when it is active, else this
    // popup's when it is active, else none (the step then runs at once).
    Engine::Behaviour* Host();
    void Run(Engine::Routine routine, const std::function<void()>& fallback);
    void NotifyShownOnce(std::uint64_t show);
    void DestroyIfCopy();

    Phase phase = Phase::Hidden;
    bool animated = false;
    bool isInstance = false;
    Engine::Any data;
    std::uint64_t showSerial = 0;
    std::uint64_t pauseSerial = 0;
    std::unique_ptr<ListenerWrapper> listenerWrapper;
};
