/*
 * Plays the popup sound when the offer opens, and closes it when the event data holds a string
 * equal to ProductId; other data leaves it open.
 */
#include "ui/popups/VipPopup.h"

#include <string>

#include "platform/runtime/Reflection.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(VipPopup) { reflect.Base<Popup>(); }

void VipPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPopupSound();
}

void VipPopup::OnPurchased(Vesk::EventType, const Engine::Any& data) {
    const auto* id = data.TryGet<std::string>();
    if (id && *id == ProductId) Dismiss(false, 0.2f);
}
