#include "ui/popups/PopupController.h"

#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/QuitGamePopup.h"
#include "ui/popups/SpecialOfferPopup.h"
#include "ui/popups/SpinPopup.h"

ENGINE_REFLECT(PopupController) {
    reflect.Base<AbstractPopupController>();
    ENGINE_METHOD(DismissCurrent);
    ENGINE_METHOD(ShowSpecialOffer);
}

PopupController* PopupController::Instance() {
    if (!instance) instance = Engine::Object::FindObjectOfType<PopupController>();
    return instance.Get();
}

Popup* PopupController::Current() {
    PopupContainer* layer = Container();
    return layer ? layer->Current() : nullptr;
}

void PopupController::DismissCurrent() {
    if (Popup* top = Current()) top->Dismiss(false, 0.2f);
}

void PopupController::ShowOffline(Vesk::SecuredDouble amount) {
    if (auto* open = dynamic_cast<OfflineCashPopup*>(Current())) open->Dismiss(false, 0.2f);
    Show<OfflineCashPopup>(true, Engine::Any(amount), false, true);
}

void PopupController::ShowSpecialOffer() { Show<SpecialOfferPopup>(true, Engine::Any(), false, true); }

void PopupController::ShowSpinPopup() { Show<SpinPopup>(true, Engine::Any(), false, true); }

bool PopupController::OnNoPopupToDismiss() {
    Show<QuitGamePopup>(true, Engine::Any(), false, true);
    return true;
}
