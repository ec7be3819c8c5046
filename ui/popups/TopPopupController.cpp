/*
 * Finds the upper popup layer's controller and decides whether that layer keeps the back key.
 */
#include "ui/popups/TopPopupController.h"

#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(TopPopupController) {
    reflect.Base<AbstractPopupController>();
    ENGINE_METHOD(ShowVipPopUp);
    ENGINE_METHOD(ShowVipRewardPopUp);
}

TopPopupController* TopPopupController::Instance() {
    if (!instance) instance = Engine::Object::FindObjectOfType<TopPopupController>();
    return instance.Get();
}

bool TopPopupController::HandleEscape() {
    // The base handles the key first; if it declines, a layer holding any popup still claims it.
    if (AbstractPopupController::HandleEscape()) return true;
    PopupContainer* layer = Container();
    return layer && layer->PopupCount() > 0;
}
