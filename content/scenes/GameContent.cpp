/*
 * Compiles in a reference to each asset class by constructing one default object of it and
 * throwing it away. The objects themselves are never used; what counts is that their constructors
 * and virtual tables must be linked. Keys is held by the address of its loader instead, which is
 * stored but not called here.
 */
#include "content/scenes/GameContent.h"

#include <memory>


#include "economy/items/Aspect.h"
#include "economy/items/AspectBooster.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/world/GlobalConfig.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/localization/Keys.h"
#include "foundation/localization/LocaleResource.h"
#include "foundation/localization/Localizer.h"
#include "platform/sdk/PublisherSdk.h"
#include "presentation/avatar/AccessoryConfig.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/custom/Customization.h"
#include "services/offers/OfferManager.h"
#include "services/offers/ProductOffer.h"
#include "services/store/Inventory.h"
#include "services/vip/DailyRewardProvider.h"
#include "services/vip/SubscriptionHandler.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/SpinItemData.h"
#include "ui/vip/VIPConfig.h"

namespace {

// Making one object needs the class's constructor and virtual table, which live in its source.
template <class... T>
void Make() {
    (static_cast<void>(std::make_unique<T>()), ...);
}

}  // namespace

namespace GameContent {

// The constructors and destructors really run on each call, so a listed class must be
// default-constructible and its constructor must work this early.
void LinkAssetTypes() {
    // The comma fold makes the objects from left to right within one full expression, so they all
    // live until its end and are then destroyed in reverse order. A class whose constructor is
    // defined inline needs another anchor, as Keys does below.
    Make<Universe, Vesk::World, Aspect, Generator, Booster, AspectBooster, BoosterManager, LivingLife, LivingEnv,
         LivingItem, Vesk::PowerUp, Vesk::PowerUpManager, OfferManager, ProductOffer, Inventory, GlobalConfig,
         VIPConfig, Localizer, LocaleResource, Vesk::SubscriptionHandler, Vesk::DailyRewardProvider,
         Engine::Sdk::RemoteConfig, PlayerAppearanceResource, CustomizationManager, CustomHair, CustomClothes,
         CustomAccessory, AccessoryConfig, SpinDataManager, SpinItemData, SpinItemDataJackpot, SpinDataMoneyBoost>();
    // Keys has no out-of-line constructor: its loader is the anchor.
    [[maybe_unused]] static auto* const keys = &Keys::Instance;
}

}  // namespace GameContent
