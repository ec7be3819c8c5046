#include "ui/popups/TopPopupController.h"

#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(TopPopupController) { reflect.Base<Engine::Behaviour>(); }

TopPopupController* TopPopupController::Instance() {
    if (!instance) instance = Engine::Ref<TopPopupController>(Engine::Object::FindObjectOfType<TopPopupController>());
    return instance.Get();
}

VipPopup* TopPopupController::ShowVipPopUp() {
    VipPopup* popup = sceneObject()->GetComponentInChildren<VipPopup>(true);
    if (!popup) {
        Logger::Error<TopPopupController>("No popup VipPopup");
        return nullptr;
    }
    if (popup->IsShown()) return popup;
    popup->Show(true, Engine::Any());
    return popup;
}
