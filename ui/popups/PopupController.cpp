#include "ui/popups/PopupController.h"

#include "ui/popups/SpecialOfferPopup.h"
#include "ui/popups/SpinPopup.h"

#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/OfflineCashPopup.h"

ENGINE_REFLECT(PopupController) { reflect.Base<Engine::Behaviour>(); }

PopupController* PopupController::Instance() {
    if (!instance) instance = Engine::Ref<PopupController>(Engine::Object::FindObjectOfType<PopupController>());
    return instance.Get();
}

void PopupController::Open(Popup& popup, bool animated, const Engine::Any& data, bool dismissCurrent,
                           bool pauseCurrent) {
    Popup* open = current.Get();
    paused = nullptr;
    if (open && open != &popup && open->IsShown()) {
        if (dismissCurrent) {
            open->Dismiss();
        } else if (pauseCurrent) {
            open->Pause();
            paused = Engine::Ref<Popup>(open);
        }
    }
    popup.Show(animated, data);
    current = Engine::Ref<Popup>(&popup);
}

void PopupController::DismissCurrent() {
    if (Popup* open = current.Get()) open->Dismiss();
    current = paused;
    paused = nullptr;
    if (Popup* back = current.Get()) back->Resume();
}

void PopupController::ShowSpecialOffer() { Show<SpecialOfferPopup>(true, Engine::Any(), false, true); }

void PopupController::ShowSpinPopup() { Show<SpinPopup>(true, Engine::Any(), false, true); }

void PopupController::ReportMissing(const std::string& type) { Logger::Error<PopupController>("No popup {0}", type); }

void PopupController::ShowOffline(Vesk::SecuredDouble amount) {
    if (auto* open = sceneObject()->GetComponentInChildren<OfflineCashPopup>(true); open && open->IsShown()) {
        open->Dismiss();
    }
    Show<OfflineCashPopup>(true, Engine::Any(amount), false, true);
}
