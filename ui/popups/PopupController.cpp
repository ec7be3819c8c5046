#include "ui/popups/PopupController.h"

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
                           bool /*pauseCurrent*/) {
    Popup* open = current.Get();
    if (open && open != &popup && dismissCurrent) open->Dismiss();
    popup.Show(animated, data);
    current = Engine::Ref<Popup>(&popup);
}

void PopupController::ReportMissing(const std::string& type) { Logger::Error<PopupController>("No popup {0}", type); }

void PopupController::ShowOffline(Vesk::SecuredDouble amount) {
    if (auto* open = sceneObject()->GetComponentInChildren<OfflineCashPopup>(true); open && open->IsShown()) {
        open->Dismiss();
    }
    Show<OfflineCashPopup>(true, Engine::Any(amount), false, true);
}
