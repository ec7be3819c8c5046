#pragma once
// AbstractPopupController: the controller of one popup layer, on the layer's root next to its
// PopupContainer. Popups are asked for by their class.
//
// Registration: the popups of `popups` are registered when the controller awakes, each under its
// exact dynamic class (no lookup by base class; a later one of the same class replaces an earlier
// one). A popup of a loaded scene's layer is used as it is; a template (an object of no loaded
// scene, or one kept under a switched-off holder outside the layer) is, with
// earlyPopupInstantiation, copied under the container at once ("<name> (Template)", inactive,
// OnInstantiate called) and the copy registered; without it, the copy is made on its first show
// (logged "{0} instantiate {1}"). Register() adds one popup the same way. A class asked for that
// is not registered is looked for among the layer's own popups (inactive ones included: the
// scenes that add their popups after the controller) and registered when found.
//
// Show(class, ...): not found, the engine error "No popup of type {0} found on {1} ({2})". A
// registered popup already on the stack is shown as a copy ("(Instance)" appended, IsInstance),
// so several popups of one class can be open; the copy is destroyed once closed.
//
// The container's notifications raise the seven `events` (container, popup). The back key
// (HandleEscape): ignored unless dismissPopupByBackey; on an empty layer OnNoPopupToDismiss()
// answers (the base: not used); a top whose dismissByBackey is off does not take it; else the
// top's OnCloseByBackPhysics() runs and the key is used.
//
// A layer without a PopupContainer gets one on first use.
// AnyController(): the controller created last.
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/TypeName.h"
#include "ui/popups/IEscapeResponder.h"
#include "ui/popups/Popup.h"
#include "ui/popups/PopupContainer.h"

class AbstractPopupController : public Engine::Behaviour, public PopupContainer::IListener, public IEscapeResponder {
public:
    struct Events {
        Engine::SceneEvent<PopupContainer*, Popup*> onBeginShow;
        Engine::SceneEvent<PopupContainer*, Popup*> onShown;
        Engine::SceneEvent<PopupContainer*, Popup*> onPaused;
        Engine::SceneEvent<PopupContainer*, Popup*> onResumed;
        Engine::SceneEvent<PopupContainer*, Popup*> onResumedActive;
        Engine::SceneEvent<PopupContainer*, Popup*> onBeginDismiss;
        Engine::SceneEvent<PopupContainer*, Popup*> onDismissed;
    };

    bool dismissPopupByBackey = false;
    bool earlyPopupInstantiation = true;
    std::vector<Engine::Ref<Popup>> popups;
    Events events;

    static AbstractPopupController* AnyController() { return anyController.Get(); }

    PopupContainer* Container();

    template <class T>
    T* Show(bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent) {
        return dynamic_cast<T*>(Show(std::type_index(typeid(T)), animated, data, dismissCurrent, pauseCurrent));
    }
    Popup* Show(std::type_index type, bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent);
    // A given popup: a layer's popup goes straight to the container, a template as its class.
    Popup* Show(Popup& popup, bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent);

    // The popup registered for exactly this class, or none.
    Popup* Registered(std::type_index type) const;
    void Register(Popup& popup);
    // Dismisses every registered popup (not animated unless asked, 0.2 s) that is open.
    void DismissAll(bool animated);

    bool HandleEscape() override;

    void OnBeginShow(PopupContainer& container, Popup& popup) override;
    void OnShown(PopupContainer& container, Popup& popup) override;
    void OnPaused(PopupContainer& container, Popup& popup) override;
    void OnResumed(PopupContainer& container, Popup& popup) override;
    void OnResumedActive(PopupContainer& container, Popup& popup) override;
    void OnBeginDismiss(PopupContainer& container, Popup& popup) override;
    void OnDismissed(PopupContainer& container, Popup& popup) override;

protected:
    AbstractPopupController() = default;
    AbstractPopupController(const AbstractPopupController& other);

    void Awake() override;
    virtual bool OnNoPopupToDismiss() { return false; }

private:
    bool IsTemplate(const Popup& popup);
    Popup* FromTemplate(Popup& popup, bool early);
    Popup* FindOnLayer(std::type_index type);

    static inline Engine::Ref<AbstractPopupController> anyController;
    std::map<std::type_index, Engine::Ref<Popup>> type2Popup;
    Engine::Ref<PopupContainer> container;
};
