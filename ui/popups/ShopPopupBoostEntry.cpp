/*
 * Carries one offer from its display to its payout. SetData stores the offer and raises the
 * binding; OnBuyPressed then either spends diamonds and rewards at once, or starts a video and
 * rewards from its success callback. Both ways end in Reward, which grants first and animates
 * afterwards. OnEnable and Unlisten keep the two diamond listeners paired, with the world they
 * were added to remembered in listened.
 */
#include "ui/popups/ShopPopupBoostEntry.h"

#include <algorithm>
#include <cmath>

#include "foundation/binding/BindableObjects.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "ui/main/CommonUI.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(ShopPopupBoostEntry) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    reflect.Property("EntryData", &ShopPopupBoostEntry::EntryValue);
    ENGINE_PROPERTY(RewardInGem);
    ENGINE_PROPERTY(BuyWithGem);
    ENGINE_PROPERTY(CanBuy);
    ENGINE_PROPERTY(VideoType);
    ENGINE_METHOD(BindDefault);
    ENGINE_METHOD(BindGemUpdated);
    ENGINE_METHOD(OnBuyPressed);
}

namespace {

// Adding and removing each build a new handler, so the entry and the name "GemUpdated" must stay
// the same in both for the removal to find its match.
Vesk::EventDispatcher::Handler BusHandler(ShopPopupBoostEntry* entry) {
    return Vesk::EventDispatcher::Handler(entry, "GemUpdated",
                                          [entry](Vesk::EventType, const Engine::Any&) { entry->BindGemUpdated(); });
}

}  // namespace

const std::vector<std::string>& ShopPopupBoostEntry::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "gemUpdate"};
    return filters;
}

Engine::Any ShopPopupBoostEntry::GetData() { return BindableObjects::Box(this); }

bool ShopPopupBoostEntry::RewardInGem() const {
    return EntryData && EntryData->rewardType == ShopConfig::Entry::RewardType::Gem;
}

bool ShopPopupBoostEntry::BuyWithGem() const {
    return EntryData && EntryData->costType == ShopConfig::Entry::CostType::Gem;
}

bool ShopPopupBoostEntry::CanBuy() const {
    const Vesk::World* world = World();
    // A purchase needs a world and an offer; the looks of an entry without them show it unbuyable.
    if (!world || !EntryData) return false;
    // A video offer ignores the diamond balance.
    if (EntryData->costType == ShopConfig::Entry::CostType::Video) return true;
    // An exact balance is enough: 50 diamonds buy an offer that costs 50.
    return world->Diamond() >= EntryData->costGem;
}

Mediation::RewardType ShopPopupBoostEntry::VideoType() const {
    // With no offer set RewardInGem is false, so the type falls back to ShopGold.
    return RewardInGem() ? Mediation::RewardType::ShopDiamond : Mediation::RewardType::ShopGold;
}

void ShopPopupBoostEntry::SetData(const ShopConfig::Entry& entry) {
    EntryData = entry;
    BindDefault();
}

void ShopPopupBoostEntry::OnEnable() {
    // Dropping earlier listeners first keeps a repeated enable from registering the entry twice.
    Unlisten();
    if (Vesk::World* world = World()) {
        world->OnDiamondChanged.Add(this, "GemUpdated", [this] { BindGemUpdated(); });
        listened = world;
    }
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::DiamondChanged, BusHandler(this));
}

void ShopPopupBoostEntry::OnDisable() { Unlisten(); }

void ShopPopupBoostEntry::Unlisten() {
    // The removal goes to the world that was listened to, since the current world may be a
    // different one by now.
    if (Vesk::World* world = listened.Get()) world->OnDiamondChanged.Remove(this, "GemUpdated");
    listened = nullptr;
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::DiamondChanged, BusHandler(this));
}

void ShopPopupBoostEntry::OnBuyPressed() {
    // Passing this check also proves that the world and EntryData exist, which the unchecked
    // dereferences below rely on. A refused press ends here, without a sound.
    if (!CanBuy()) return;
    if (BuyWithGem()) {
        World()->SpendDiamond(EntryData->costGem);
        Reward();
    } else if (!videoing) {
        // Set before the video is requested, so that a callback run during the call itself can
        // still clear it.
        videoing = true;
        const Mediation::RewardType type = VideoType();
        Analytics::OnVideoAttempt(type);
        Engine::Ref<ShopPopupBoostEntry> self(this);
        Mediation::ShowRewardedVideoIfAvailable(
            type,
            [self] {
                // Cleared before the entry is looked up: even if the entry was destroyed during
                // the video, the other entries can start one again. The two other callbacks clear
                // it too, as a flag left set would block every later video offer.
                videoing = false;
                if (ShopPopupBoostEntry* entry = self.Get()) entry->Reward();
            },
            [] { videoing = false; }, [] { videoing = false; });
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

std::int32_t ShopPopupBoostEntry::GemFlightCount(double reward) {
    // Written as a negation so that NaN gives 0 as well as zero and negative rewards.
    if (!(reward > 0.0)) return 0;
    // 0.4 truncates to 0 and is raised to 1, 12.7 gives 12 and 500 gives 40. Clamping before the
    // cast keeps a huge double within the integer's range.
    return static_cast<std::int32_t>(std::clamp(std::trunc(reward), 1.0, 40.0));
}

void ShopPopupBoostEntry::Reward() {
    if (!EntryData) return;
    // The time travel's gold is read before the grant: the flight shows what was paid.
    const ShopConfig::Entry& entry = *EntryData;
    const bool gem = entry.rewardType == ShopConfig::Entry::RewardType::Gem;
    const Vesk::SecuredDouble gold = gem ? Vesk::SecuredDouble(0.0) : entry.TimeTravelGold();
    entry.GiveReward();
    CommonUI* effects = CommonUI::Current();
    // The reward has already been granted here, so without effects only the animation is lost.
    if (!effects) return;
    const Engine::Vector3 from = transform()->position();
    if (gem) {
        const double amount = static_cast<double>(entry.rewardGem);
        effects->SpawnFlyingGem(entry.rewardGem, GemFlightCount(amount), from, 250.0f, false, true);
    } else {
        effects->SpawnFlyingCash(gold, 40, from, 400.0f, false, true);
    }
}
