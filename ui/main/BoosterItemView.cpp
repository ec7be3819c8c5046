/*
 * Connects one booster to the widgets of a table row and carries out its upgrade button. The bound
 * getters keep no copies: each reads the booster and its world when asked, and the change handlers
 * merely raise a data event that makes the view ask again. Show moves the row from one booster to
 * the next, so handlers have to come off the old booster and world before they go on the new ones.
 * A press either pays and upgrades at once or starts a video, whose callbacks finish the job
 * later.
 */
#include "ui/main/BoosterItemView.h"

#include "economy/items/AbstractBooster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/IBoosterTarget.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "ui/main/MainScreenSounds.h"

ENGINE_REFLECT(BoosterItemView) {
    reflect.Base<TableViewCell>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(HasSufficientMoney);
    ENGINE_PROPERTY(CanUpgrade);
    ENGINE_PROPERTY(LevelProgress);
    ENGINE_PROPERTY(ButtonInteractable);
    ENGINE_PROPERTY(VideoRequired);
    ENGINE_PROPERTY(Name);
    ENGINE_PROPERTY(Description);
    ENGINE_PROPERTY(Price);
    ENGINE_PROPERTY(DisplayLevel);
    ENGINE_PROPERTY(IsMaxLevel);
    ENGINE_PROPERTY(Booster);
    ENGINE_METHOD(OnUpgradePressed);
    ENGINE_METHOD(OnRewardedAdChanged);
    ENGINE_METHOD(BindInitData);
    ENGINE_METHOD(BindDynamicData);
}
ENGINE_REFLECT(BoosterHeader) { reflect.Base<TableViewCell>(); }

// Leave empties its references, so running it again here after OnDestroy does nothing.
BoosterItemView::~BoosterItemView() { Leave(); }

void BoosterItemView::OnDestroy() { Leave(); }

// Walks from booster to manager to world, and any missing link gives null. Prices are therefore
// paid from the world that owns the booster.
Vesk::World* BoosterItemView::World() const {
    const AbstractBooster* b = booster.Get();
    Vesk::UpgradableManager* manager = b ? b->Manager().Get() : nullptr;
    return manager ? manager->World().Get() : nullptr;
}

// Works on the references saved when the handlers were added, not on the current booster, whose
// manager or world may have changed since. The diamond handler is removed without a look at
// diamondUpgrade, so that flag may change while the row is subscribed.
void BoosterItemView::Leave() {
    if (AbstractBooster* old = subscribedBooster.Get()) old->OnChanged.Remove<&BoosterItemView::OnBoosterChanged>(this);
    if (Vesk::World* world = subscribedWorld.Get()) {
        world->OnGoldChanged.Remove<&BoosterItemView::OnMoneyChanged>(this);
        world->OnDiamondChanged.Remove<&BoosterItemView::OnMoneyChanged>(this);
    }
    subscribedBooster = {};
    subscribedWorld = {};
}

void BoosterItemView::Show(AbstractBooster* value) {
    videoing = false;
    Leave();
    booster = Engine::Ref<AbstractBooster>(value);
    // Raised before the null check, so an emptied row also refreshes and shows its fallbacks: no
    // name, price 0, level "0/0" and a disabled button.
    Raise(1);
    Raise(2);
    if (!value) return;
    value->OnChanged.Add<&BoosterItemView::OnBoosterChanged>(this);
    subscribedBooster = booster;
    if (Vesk::World* world = World()) {
        world->OnGoldChanged.Add<&BoosterItemView::OnMoneyChanged>(this);
        // A diamond row's affordability follows the diamonds too.
        if (diamondUpgrade) world->OnDiamondChanged.Add<&BoosterItemView::OnMoneyChanged>(this);
        subscribedWorld = Engine::Ref<Vesk::World>(world);
    }
}

bool BoosterItemView::HasSufficientMoney() const {
    const AbstractBooster* b = booster.Get();
    Vesk::World* world = World();
    if (!b || !world) return false;
    return b->CanUpgrade(diamondUpgrade ? world->Diamond() : world->Gold());
}

bool BoosterItemView::VideoRequired() const { return booster && booster->VideoRequired(); }

bool BoosterItemView::CanUpgrade() const {
    if (!booster) return false;
    // A video level costs no money, so the balance is left out and only the presence of an advert
    // counts.
    if (booster->VideoRequired()) return Mediation::IsRewardedAvailable();
    return HasSufficientMoney();
}

float BoosterItemView::LevelProgress() const {
    const AbstractBooster* b = booster.Get();
    // Level 3 of 10 gives 0.3. A maximum of zero or less gives an empty bar instead of a division
    // by zero.
    if (!b || b->MaxLevel().Value() <= 0) return 0.0f;
    return static_cast<float>(b->CurrentLevel()) / static_cast<float>(b->MaxLevel().Value());
}

bool BoosterItemView::ButtonInteractable() const {
    if (!booster) return false;
    // On a video level the button stays pressable even when CanUpgrade is false for want of an
    // advert; the press then reaches PlayVideo, which handles that outcome.
    return booster->VideoRequired() || CanUpgrade();
}

std::string BoosterItemView::Name() const { return booster ? booster->DisplayName() : std::string(); }

std::string BoosterItemView::Description() const {
    const AbstractBooster* b = booster.Get();
    const IBoosterTarget* target = b ? b->Target() : nullptr;
    return target ? target->Description() : std::string();
}

Vesk::SecuredDouble BoosterItemView::Price() const { return booster ? booster->Price() : Vesk::SecuredDouble(0.0); }

std::string BoosterItemView::DisplayLevel() const {
    const AbstractBooster* b = booster.Get();
    return b ? Engine::Format("{0}/{1}", b->CurrentLevel(), b->MaxLevel().Value()) : std::string("0/0");
}

bool BoosterItemView::IsMaxLevel() const { return booster && booster->MaxUpgraded(); }

void BoosterItemView::OnUpgradePressed() {
    AbstractBooster* b = booster.Get();
    if (!b) return;
    // Tested before the affordability check, since CanUpgrade would stop the press when no advert
    // is ready.
    if (b->VideoRequired()) {
        MainScreenSounds::Button();
        PlayVideo();
        return;
    }
    if (!CanUpgrade()) return;
    Vesk::World* world = World();
    if (!world) return;
    // Spending can run handlers of the money events, and one of them might destroy the booster.
    // This weak reference is tested again after the payment and once more after the upgrade, where
    // the raw pointer could dangle.
    Engine::Ref<AbstractBooster> keep(b);
    const Vesk::SecuredDouble price = b->Price();
    if (diamondUpgrade) world->SpendDiamond(price);
    else world->SpendGold(price);
    if (!keep) return;
    keep->UpgradeOrUnlock();
    MainScreenSounds::Upgrade();
    if (diamondUpgrade && keep) Analytics::OnPremiumBoosterUpgraded(*keep);
}

namespace {
// Reward and dismissal actions of the video level: they hold the row and its booster weakly, since
// either may be gone when the advert closes.
struct VideoRewarded {
    Engine::Ref<BoosterItemView> row;
    Engine::Ref<AbstractBooster> booster;
    void operator()() const {
        // The upgrade goes to the booster the video was started for, even if the row has since
        // been recycled for another one or destroyed.
        if (AbstractBooster* b = booster.Get()) b->UpgradeOrUnlock();
        if (BoosterItemView* self = row.Get()) self->videoing = false;
        MainScreenSounds::Upgrade();
    }
};
struct VideoEnded {
    Engine::Ref<BoosterItemView> row;
    void operator()() const {
        if (BoosterItemView* self = row.Get()) self->videoing = false;
    }
};
}  // namespace

void BoosterItemView::PlayVideo() {
    if (videoing || !booster) return;
    // Set before the advert is requested, so an outcome reported during the call itself still
    // leaves the flag cleared.
    videoing = true;
    Analytics::OnVideoAttempt(Mediation::RewardType::UpgradeBooster);
    const Engine::Ref<BoosterItemView> self(this);
    // VideoEnded is passed twice because a dismissal and a missing advert both need just the flag
    // reset.
    Mediation::ShowRewardedVideoIfAvailable(Mediation::RewardType::UpgradeBooster, VideoRewarded{self, booster},
                                            VideoEnded{self}, VideoEnded{self});
}

void BoosterItemView::OnRewardedAdChanged(bool) {
    // The argument is unused because CanUpgrade asks Mediation itself; rows that are not on a
    // video level do not depend on adverts and skip the refresh.
    if (booster && booster->VideoRequired()) Raise(2);
}

Engine::Any BoosterItemView::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& BoosterItemView::BindingFilters() const {
    // The position matches the bit given to Raise: "init" is 1 and "dynamic" is 2, so the order
    // must not change.
    static const std::vector<std::string> filters{"init", "dynamic"};
    return filters;
}

void BoosterItemView::Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(this)); }
