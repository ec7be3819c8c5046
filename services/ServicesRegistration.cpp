/*
 * Registers the reflected component and data types of the services layer with the engine's
 * runtime, under the group name "services". RegisterServices makes one local Registration and
 * hands it to each ENGINE_REGISTER line in turn. A new type needs both an include that declares it
 * and a line in this list.
 */
#include "services/ServicesRegistration.h"

// reflected headers: begin
#include "services/ads/AdsConsole.h"
#include "services/ads/VideoButton.h"
#include "services/ads/VideoHandler.h"
#include "services/ads/VideoListener.h"
#include "services/offers/OfferButton.h"
#include "services/offers/OfferManager.h"
#include "services/offers/OfferView.h"
#include "services/offers/ProductOffer.h"
#include "services/startup/Bootstrap.h"
#include "services/startup/Launcher.h"
#include "services/store/Inventory.h"
#include "services/store/ProductButton.h"
#include "services/store/PurchaseListener.h"
#include "services/vip/DailyRewardProvider.h"
#include "services/vip/RewardCounter.h"
#include "services/vip/SubscriptionHandler.h"
#include "services/vip/SubscriptionView.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

void RegisterServices() {
    Engine::Registration registration("services");
    // reflected types: begin
    ENGINE_REGISTER(registration, AdsConsole);
    ENGINE_REGISTER(registration, VideoButton);
    ENGINE_REGISTER(registration, VideoHandler);
    ENGINE_REGISTER(registration, VideoListener);
    ENGINE_REGISTER(registration, OfferButton);
    ENGINE_REGISTER(registration, OfferManager);
    ENGINE_REGISTER(registration, OfferView);
    // A nested type has its own entry under its qualified name; registering the owner is a
    // separate line, here placed after it.
    ENGINE_REGISTER(registration, ProductOffer::TriggerCondition);
    ENGINE_REGISTER(registration, ProductOffer);
    ENGINE_REGISTER(registration, Bootstrap);
    ENGINE_REGISTER(registration, Launcher);
    // The nested Inventory types follow the same pattern, ahead of Inventory itself.
    ENGINE_REGISTER(registration, Inventory::Bonus);
    ENGINE_REGISTER(registration, Inventory::SubscriptionPeriod);
    ENGINE_REGISTER(registration, Inventory::StoreIdOverride);
    ENGINE_REGISTER(registration, Inventory::SubscriptionEditorSetting);
    ENGINE_REGISTER(registration, Inventory::Product);
    ENGINE_REGISTER(registration, Inventory);
    ENGINE_REGISTER(registration, ProductButton);
    // Has no include of its own name above; its declaration comes in through one of the other
    // headers.
    ENGINE_REGISTER(registration, ProductDataProvider);
    ENGINE_REGISTER(registration, PurchaseListener);
    // These types live in namespace Vesk and need the qualifier, since this function is at global
    // scope.
    ENGINE_REGISTER(registration, Vesk::DailyRewardProvider);
    ENGINE_REGISTER(registration, Vesk::RewardCounter);
    ENGINE_REGISTER(registration, Vesk::SubscriptionHandler);
    ENGINE_REGISTER(registration, Vesk::SubscriptionView);
    // reflected types: end
}
