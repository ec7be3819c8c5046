#pragma once
// PopupContainer: the stack of one popup layer, on the layer's root next to its dim image
// (SuperImage) and, optionally, a canvas group that fades the whole layer.
//
// Show(popup, ...): resets the layer's alpha (a running fade-out is killed), switches the popup's
// scroll views off and scrolls them to the top, refuses a popup already on the stack ("Frame
// already shown") and any push over a top frame ("Cannot push on top popup"), switches the dim on,
// then closes (dismissCurrent, a dismissable top: popped at once, its closing unheard) or pauses
// (pauseCurrent) the top, pushes the popup, listens to it, shows it and plays the popup sound.
// A top that is already dismissing is neither closed nor paused again: its dismissal completes.
//
// Reactions to the popups: a popup that has shown gets its scroll views back; the last popup's
// animated dismissal fades the layer to 0 over its duration (unscaled); a dismissed popup leaves
// the stack from wherever it is (a copy is destroyed), and only the top's leaving resumes the new
// top (animated); a copy destroys itself once closed. The dim is on exactly while the stack is not empty. Every notification is
// forwarded to the Listener (the owning controller).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/runtime/Any.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/popups/IPopupListener.h"
#include "ui/popups/Popup.h"
#include "ui/popups/SuperImage.h"

class PopupContainer : public Engine::Behaviour, public IPopupListener {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnBeginShow(PopupContainer& container, Popup& popup) = 0;
        virtual void OnShown(PopupContainer& container, Popup& popup) = 0;
        virtual void OnPaused(PopupContainer& container, Popup& popup) = 0;
        virtual void OnResumed(PopupContainer& container, Popup& popup) = 0;
        virtual void OnResumedActive(PopupContainer& container, Popup& popup) = 0;
        virtual void OnBeginDismiss(PopupContainer& container, Popup& popup) = 0;
        virtual void OnDismissed(PopupContainer& container, Popup& popup) = 0;
    };

    // The owning controller: an engine object implementing IListener.
    Engine::Ref<Engine::Object> Listener;

    void Show(Popup& popup, bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent);
    // Closes the top (animated, 0.2 s) when it is dismissable.
    void Pop();
    // Closes every popup on the stack at once, top first, telling the controller of each.
    void DismissAllPopups();
    void EnableOpacity(bool enable);
    static void ResetAllScroll(Popup& popup);
    static void SwitchAllScroll(Popup& popup, bool enable);

    // The live popups of the stack, bottom first.
    std::vector<Popup*> Popups();
    int PopupCount();
    Popup* Current();
    bool Contains(const Popup& popup);
    SuperImage* image();
    Engine::UI::CanvasGroup* canvasGroup();
    Engine::Color normalColor();

    void OnBeginShow(Popup& popup, const Engine::Any& data, bool animated) override;
    void OnShown(Popup& popup) override;
    void OnBeginDismiss(Popup& popup, bool animated, float duration) override;
    void OnDismissed(Popup& popup) override;
    void OnPaused(Popup& popup) override;
    void OnResumed(Popup& popup) override;
    void OnResumedActive(Popup& popup) override;

private:
    IListener* Owner() const { return dynamic_cast<IListener*>(Listener.Get()); }
    void Prune();
    void SetDim(bool on);

    Engine::Ref<SuperImage> _image;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    bool lookedUp = false;
    std::vector<Engine::Ref<Popup>> popups;
};
