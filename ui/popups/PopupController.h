#pragma once
// PopupController: the controller of the game's popups, found in the loaded scenes on first use
// (Instance) and kept while it lives.
//
// Show<T>(animated, data, dismissCurrent, pauseCurrent): opens the popup of class T among the
// controller's children (inactive ones too): the popup currently open is dismissed when
// dismissCurrent, else left open beneath (pauseCurrent is kept for the popup stack); the new one
// is shown with `data` and becomes Current(). Without such a popup the error
// "No popup {T}" is logged and none is returned. With pauseCurrent the covered popup is paused
// (Popup::Pause) and is resumed when the new one is dismissed through DismissCurrent.
//
// ShowOffline(amount): an offline-income popup that is open is closed at once (not animated) and
// the offline-income popup is shown again with the amount, over whatever else is open.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/TypeName.h"
#include "economy/secured/SecuredDouble.h"
#include "ui/popups/Popup.h"

class PopupController : public Engine::Behaviour {
public:
    static PopupController* Instance();

    template <class T>
    T* Show(bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent) {
        T* popup = sceneObject()->GetComponentInChildren<T>(true);
        if (!popup) {
            ReportMissing(Engine::TypeName<T>());
            return nullptr;
        }
        Open(*popup, animated, data, dismissCurrent, pauseCurrent);
        return popup;
    }

    Popup* Current() const { return current.Get(); }

    // Opens the special-offer popup over whatever is open (not dismissing it, pausing it).
    void ShowSpecialOffer();
    // Opens the prize wheel over whatever is open (not dismissing it, pausing it).
    void ShowSpinPopup();

    // Dismisses the current popup and resumes the one it paused, if any.
    void DismissCurrent();

    void ShowOffline(Vesk::SecuredDouble amount);

private:
    void Open(Popup& popup, bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent);
    void ReportMissing(const std::string& type);

    static inline Engine::Ref<PopupController> instance;
    Engine::Ref<Popup> current;
    Engine::Ref<Popup> paused;
};
