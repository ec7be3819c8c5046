#pragma once
// Popup: the base of the game's modal windows. A popup controller opens it with one data object;
// the popup keeps what it was opened with. The stack, dimming and transitions of the full popup
// layer join with the interface.
//
// Lifecycle hooks, called on the popup itself: OnBeginShow(data, animated) when Show activated it,
// OnPaused / OnResumed when another popup covers it and leaves (Pause and Resume), OnBeginDismiss
// and then OnDismissed when it closes. The other hooks (OnShown, OnResumedActive) are the
// popup stack's and are not called by this base yet.
#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"

class Popup : public Engine::Behaviour {
public:
    bool IsShown() const { return shown; }
    bool Animated() const { return animated; }
    const Engine::Any& Data() const { return data; }

    // Activates the popup's object and remembers how it was opened.
    virtual void Show(bool animated, const Engine::Any& data);
    virtual void Dismiss();
    void Pause();
    void Resume();

protected:
    virtual void OnBeginShow(const Engine::Any& data, bool animated) { (void)data, (void)animated; }
    virtual void OnShown() {}
    virtual void OnPaused() {}
    virtual void OnResumed() {}
    virtual void OnResumedActive() {}
    virtual void OnBeginDismiss(bool animated, float duration) { (void)animated, (void)duration; }
    virtual void OnDismissed() {}

private:
    bool shown = false;
    bool animated = false;
    Engine::Any data;
};
