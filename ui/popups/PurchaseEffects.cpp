/*
 * Turns a purchase event into reward popups while the component is enabled. The event carries the
 * product's id, which is looked up in the inventory; an unknown id, or no current world, ends the
 * handling silently. Each kind of content the product has then opens its own popup, and one sound
 * closes the round.
 */
#include "ui/popups/PurchaseEffects.h"

#include "economy/world/World.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/Reflection.h"
#include "services/store/Inventory.h"
#include "ui/popups/RewardPopup.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(PurchaseEffects) { reflect.Base<Engine::Behaviour>(); }

namespace {

// Enabling and disabling each build a fresh handler, so both must come from here: the same owner
// and name are what let the removal match the earlier registration.
Vesk::EventDispatcher::Handler Handler(PurchaseEffects* effects) {
    return Vesk::EventDispatcher::Handler(effects, "OnPurchased", [effects](Vesk::EventType type, const Engine::Any& data) {
        effects->OnPurchased(type, data);
    });
}

}  // namespace

void PurchaseEffects::OnEnable() {
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::PurchaseSuccess, Handler(this), Priority);
}

void PurchaseEffects::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::PurchaseSuccess, Handler(this));
}

void PurchaseEffects::OnPurchased(Vesk::EventType, const Engine::Any& data) {
    const auto* id = data.TryGet<std::string>();
    Inventory* catalogue = Inventory::Instance();
    const Inventory::Product* product = id && catalogue ? catalogue->Find(*id) : nullptr;
    if (!product) return;
    const Vesk::World* world = Vesk::World::Current();
    if (!world) return;
    // A WorldIndex() of 0 or less fits every world. Otherwise it is one above World::Index(): 2
    // passes only in the world whose index is 1.
    if (product->WorldIndex() > 0 && product->WorldIndex() != world->Index() + 1) return;
    const Vesk::SecuredDouble none(0.0);
    if (product->X50GoldDuration() > 0) {
        RewardPopup::Show(RewardType::MoneyBoost, Vesk::SecuredDouble(50), Vesk::SecuredDouble(product->X50GoldDuration()), {}, false);
    }
    if (product->X10GoldDuration() > 0) {
        RewardPopup::Show(RewardType::MoneyBoost, Vesk::SecuredDouble(10), Vesk::SecuredDouble(product->X10GoldDuration()), {}, false);
    }
    if (product->GemBonus() > 0) RewardPopup::Show(RewardType::Diamond, Vesk::SecuredDouble(product->GemBonus()), none, {}, false);
    if (product->TimeTravelDuration() > 0) RewardPopup::Show(RewardType::Gold, product->TempTimeTravelGold(), none, {}, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayIAPSound();
}
