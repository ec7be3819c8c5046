/*
 * Drives the living page: rows that sell and select furniture, cards that sell rooms, and a switch
 * that cycles through the rooms already bought. The three do not call one another; they meet in
 * the LivingLife of the world, whose active room and unlock flags they read, change and follow.
 * Each view holds refs to the objects it subscribed to, so it can leave them after its own item,
 * room or world has changed. Purchases spend the money first, then change the item or room,
 * checking in between that it still exists.
 */
#include "ui/main/LivingViews.h"

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "ui/main/CommonUI.h"
#include "ui/main/MainGameTabLiving.h"
#include "ui/main/MainScreenSounds.h"
#include "ui/main/RequirementView.h"

ENGINE_REFLECT(LivingItemView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(CanUpgrade);
    ENGINE_PROPERTY(CanUpgradeGem);
    ENGINE_PROPERTY(IsMaxLevel);
    ENGINE_PROPERTY(UpgradeCost);
    ENGINE_PROPERTY(UpgradeCostGem);
    ENGINE_PROPERTY(BuyWithGem);
    ENGINE_PROPERTY(IsSelectable);
    ENGINE_PROPERTY(IsSelected);
    ENGINE_PROPERTY(ShowSelectIndicator);
    ENGINE_PROPERTY(IsEnvActive);
    ENGINE_PROPERTY(ScaleBasedOnSelectedEnv);
    ENGINE_PROPERTY(ShowMoreCurrency);
    ENGINE_PROPERTY(Name);
    ENGINE_PROPERTY(Item);
    ENGINE_METHOD(OnUpgradePressed);
    ENGINE_METHOD(OnSelectPressed);
    ENGINE_METHOD(BindAll);
}
ENGINE_REFLECT(LivingEnvView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(CanUnlock);
    ENGINE_PROPERTY(Title);
    ENGINE_PROPERTY(UnlockCost);
    ENGINE_PROPERTY(Env);
    ENGINE_METHOD(OnUpgradePressed);
    ENGINE_METHOD(BindAll);
}
ENGINE_REFLECT(LivingEnvSwitcher) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(SwitchAvailable);
    ENGINE_PROPERTY(ActiveEnv);
    ENGINE_PROPERTY(ActiveEnvTitle);
    ENGINE_PROPERTY(LivingLife);
    ENGINE_METHOD(OnSwitchPressed);
    ENGINE_METHOD(OnWorldChanged);
    ENGINE_METHOD(BindInitData);
}

namespace {
// The world comes from the living life an item or room belongs to, and is null when there is none.
Vesk::World* WorldOf(const LivingLife* life) { return life ? life->World().Get() : nullptr; }

// Having no room counts as unlocked, so furniture that belongs to none is not held back.
bool EnvUnlocked(const LivingEnv* env) { return !env || env->IsUnlocked().value(); }

// A room's title names its text key; the text itself where the tables have it.
std::string Localised(const std::string& key) { return T::_(key).value_or(key); }
}  // namespace

// ---- item rows ----

LivingItemView::~LivingItemView() { Unsubscribe(); }
void LivingItemView::OnEnable() { Subscribe(); }
void LivingItemView::OnDisable() { Unsubscribe(); }
void LivingItemView::OnDestroy() { Unsubscribe(); }

Vesk::World* LivingItemView::World() const { return item ? WorldOf(item->LivingLife()) : nullptr; }

void LivingItemView::Subscribe() {
    // Leaving first makes the call repeatable: enabling the row after SetItem has subscribed it
    // does not add the handlers twice.
    Unsubscribe();
    LivingItem* current = item.Get();
    // An inactive row stays unsubscribed; OnEnable comes back here once it is shown.
    if (!current || !isActiveAndEnabled()) return;
    current->OnChanged.Add<&LivingItemView::OnItemChanged>(this);
    subscribedItem = item;
    if (Vesk::World* world = World()) {
        world->OnGoldChanged.Add<&LivingItemView::OnMoneyChanged>(this);
        subscribedWorld = Engine::Ref<Vesk::World>(world);
    }
    if (::LivingLife* owner = current->LivingLife()) {
        owner->ActiveEnv().OnValueChanged.Add<&LivingItemView::OnEnvChanged>(this);
        subscribedLife = Engine::Ref<::LivingLife>(owner);
    }
}

void LivingItemView::Unsubscribe() {
    // Uses the remembered objects, since item may already point elsewhere. Any that is gone is
    // skipped, and clearing the refs lets disable, destroy and the destructor each call this
    // safely in turn.
    if (LivingItem* old = subscribedItem.Get()) old->OnChanged.Remove<&LivingItemView::OnItemChanged>(this);
    if (Vesk::World* world = subscribedWorld.Get()) world->OnGoldChanged.Remove<&LivingItemView::OnMoneyChanged>(this);
    if (::LivingLife* owner = subscribedLife.Get()) owner->ActiveEnv().OnValueChanged.Remove<&LivingItemView::OnEnvChanged>(this);
    subscribedItem = {};
    subscribedWorld = {};
    subscribedLife = {};
}

void LivingItemView::SetItem(LivingItem* value) {
    // Done while the old item's subscriptions are still on record, before the row turns to the new
    // one.
    Unsubscribe();
    item = Engine::Ref<LivingItem>(value);
    Raise(1);
    Subscribe();
}

void LivingItemView::SetShowMoreCurrency(bool value) {
    // An unchanged mark raises nothing, so the page can set it on every row after each recount
    // without needless rebinding.
    if (value == showMoreCurrency) return;
    showMoreCurrency = value;
    // 8 is the bit of the fourth filter, "moreCurrency"; the other bound values are left alone.
    Raise(8);
}

bool LivingItemView::CanUpgrade() const {
    Vesk::World* world = World();
    return item && world && item->CanUpgrade(world->Gold());
}

bool LivingItemView::CanUpgradeGem() const {
    Vesk::World* world = World();
    // Compares against diamonds where CanUpgrade compares against gold. BuyWithGem tells which of
    // the two answers counts for this item.
    return item && world && item->CanUpgradeWithGem(world->Diamond());
}

bool LivingItemView::IsMaxLevel() const { return item && item->MaxUpgraded(); }
std::string LivingItemView::UpgradeCost() const { return item ? item->GetEffectiveCost().ToString() : std::string(); }
std::string LivingItemView::UpgradeCostGem() const { return item ? item->GetGemCost().ToString() : std::string(); }
bool LivingItemView::BuyWithGem() const { return item && item->BuyWithGem(); }
// Level 0 means not bought yet, so an item has to be both available and owned before it can be
// selected.
bool LivingItemView::IsSelectable() const { return item && item->IsAvailable().value() && item->CurrentLevel() > 0; }
bool LivingItemView::IsSelected() const { return item && item->IsSelected(); }
std::string LivingItemView::Name() const { return item ? item->DisplayName() : std::string(); }

bool LivingItemView::ShowSelectIndicator() const {
    const LivingItem* current = item.Get();
    const ::LivingLife* owner = current ? current->LivingLife() : nullptr;
    if (!owner) return false;
    int sharing = 0;
    for (const auto& ref : owner->SortedItems()) {
        const LivingItem* other = ref.Get();
        // The item counts itself, and items not bought yet count too. Three items of one group in
        // the same room give 3, so the indicator shows; an item alone in its group gives 1 and has
        // no alternative to choose.
        if (other && other->LivingEnv() == current->LivingEnv() && other->itemGroup == current->itemGroup) ++sharing;
    }
    return sharing > 1;
}

bool LivingItemView::IsEnvActive() const {
    const LivingItem* current = item.Get();
    const ::LivingLife* owner = current ? current->LivingLife() : nullptr;
    // The null test on the item's room matters: without it an item with no room would match while
    // no room is active.
    return owner && current->LivingEnv() && owner->ActiveEnv().value().Get() == current->LivingEnv();
}

Engine::Vector3 LivingItemView::ScaleBasedOnSelectedEnv() const {
    // Rows of other rooms are flattened to zero height by scale, not switched off, so they stay
    // enabled and subscribed and can grow back when their room becomes active.
    return IsEnvActive() ? Engine::Vector3{1.0f, 1.0f, 1.0f} : Engine::Vector3{1.0f, 0.0f, 1.0f};
}

void LivingItemView::OnUpgradePressed() {
    LivingItem* current = item.Get();
    Vesk::World* world = World();
    if (!current || !world) return;
    // Furniture of a room not bought yet cannot be bought.
    if (!EnvUnlocked(current->LivingEnv())) return;
    // Decided once, so the check and the payment below use the same currency.
    const bool gem = current->BuyWithGem();
    if (gem ? !CanUpgradeGem() : !CanUpgrade()) return;
    // Spending raises the world's money events, and their handlers may destroy the item; the ref
    // is tested before the purchase goes on.
    Engine::Ref<LivingItem> keep(current);
    // The price is read before Upgrade, while the item is still at the level being paid for.
    if (gem) world->SpendDiamond(current->GetGemCost());
    else world->SpendGold(current->Price());
    if (!keep) return;
    // Upgrade comes before Select, so the item is already owned when it becomes the selected one.
    keep->Upgrade();
    keep->Select(true, true);
    // The spending already recomputed the page's marks, with this item still unbought.
    if (MainGameTabLiving* page = GetComponentInParent<MainGameTabLiving>(true)) page->UpdateShowMoreCurrency();
    // Tested again because upgrading and selecting run handlers as well.
    if (keep) Analytics::OnLivingItemUnlocked(*keep);
    MainScreenSounds::Upgrade();
}

void LivingItemView::OnSelectPressed() {
    LivingItem* current = item.Get();
    // An item already selected is left alone, so pressing it again neither repeats the selection
    // nor plays the sound.
    if (!current || !IsSelectable() || current->IsSelected()) return;
    current->Select(true, true);
    MainScreenSounds::Button();
}

const std::vector<std::string>& LivingItemView::BindingFilters() const {
    // The place in the list gives the bit passed to Raise: 1, 2, 4 and 8 in this order. New words
    // belong at the end, or the existing calls would name other filters.
    static const std::vector<std::string> filters{"init", "dynamic", "envChange", "moreCurrency"};
    return filters;
}

// ---- environment cards ----

LivingEnvView::~LivingEnvView() { Unsubscribe(); }
void LivingEnvView::OnEnable() { Subscribe(); }
void LivingEnvView::OnDisable() { Unsubscribe(); }
void LivingEnvView::OnDestroy() { Unsubscribe(); }

Vesk::World* LivingEnvView::World() const { return env ? WorldOf(env->LivingLife()) : nullptr; }

void LivingEnvView::Subscribe() {
    Unsubscribe();
    LivingEnv* current = env.Get();
    if (!current || !isActiveAndEnabled()) return;
    // Follows the room's availability and the world's gold, the two things CanUnlock depends on
    // that can change while the card is shown.
    current->IsAvailable().OnValueChanged.Add<&LivingEnvView::BindDynamicData>(this);
    subscribedEnv = env;
    if (Vesk::World* world = World()) {
        world->OnGoldChanged.Add<&LivingEnvView::OnMoneyChanged>(this);
        subscribedWorld = Engine::Ref<Vesk::World>(world);
    }
}

void LivingEnvView::Unsubscribe() {
    if (LivingEnv* old = subscribedEnv.Get()) old->IsAvailable().OnValueChanged.Remove<&LivingEnvView::BindDynamicData>(this);
    if (Vesk::World* world = subscribedWorld.Get()) world->OnGoldChanged.Remove<&LivingEnvView::OnMoneyChanged>(this);
    subscribedEnv = {};
    subscribedWorld = {};
}

void LivingEnvView::SetEnv(LivingEnv* value) {
    Unsubscribe();
    env = Engine::Ref<LivingEnv>(value);
    if (Engine::Transform* parent = requirementsParent.Get()) {
        // Destroys from the last child down, because each one leaves the parent at once and would
        // shift those after it.
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(parent->GetChild(i)->sceneObject());
        if (value && value->availableConditions.Entries() && requirementPrefab) {
            for (const auto& entry : *value->availableConditions.Entries()) {
                RequirementView* chip = Engine::Object::Instantiate(*requirementPrefab.Get(), parent);
                // Generator rows compare aspects to set this mark; here every requirement counts
                // as belonging to another tab.
                chip->DifferentTab = true;
                chip->SetRequirement(entry.get(), value, &value->availableConditions);
            }
        }
    }
    Raise(1);
    // Subscribing after "init" was raised means the first binding is complete before change events
    // can arrive.
    Subscribe();
}

bool LivingEnvView::CanUnlock() const {
    Vesk::World* world = World();
    // Gold equal to the cost is enough: 500 buys a room that costs 500. Whether the room is
    // already unlocked is not asked here.
    return env && world && env->IsAvailable().value() && world->Gold() >= env->unlockCost;
}

std::string LivingEnvView::Title() const { return env ? Localised(env->Title()) : std::string(); }
Vesk::SecuredDouble LivingEnvView::UnlockCost() const { return env ? env->unlockCost : Vesk::SecuredDouble(0.0); }

void LivingEnvView::OnUpgradePressed() {
    LivingEnv* current = env.Get();
    // The unlocked test is separate because CanUnlock leaves it out; without it a second press
    // could pay for the same room again.
    if (!current || !CanUnlock() || current->IsUnlocked().value()) return;
    MainScreenSounds::Button();
    Engine::Ref<LivingEnv> keep(current);
    // The card itself may be destroyed by handlers along the way, so it is held by a ref as well
    // as the room.
    Engine::Ref<LivingEnvView> self(this);
    // CanUnlock has just found a world, so World() is not null at this point.
    World()->SpendGold(current->unlockCost);
    if (!keep) return;
    // Unlocked before the switch, so code that reacts to the new active room already finds it
    // bought. The change also reaches the switcher, which follows every room's flag.
    keep->IsUnlocked().SetValue(true);
    if (::LivingLife* owner = keep->LivingLife()) owner->SwitchEnv(keep.Get());
    if (CommonUI* effects = CommonUI::Current()) effects->SpawnCongratzFireworks();
    // Comes last because it ends this object; nothing after it may touch a member.
    if (self) Engine::Object::DestroyImmediate(sceneObject());
}

const std::vector<std::string>& LivingEnvView::BindingFilters() const {
    static const std::vector<std::string> filters{"init", "dynamic"};
    return filters;
}

// ---- the switch ----

LivingEnvSwitcher::~LivingEnvSwitcher() { Unsubscribe(); }
void LivingEnvSwitcher::OnEnable() { Subscribe(); }
void LivingEnvSwitcher::OnDisable() { Unsubscribe(); }
void LivingEnvSwitcher::OnDestroy() { Unsubscribe(); }

::LivingLife* LivingEnvSwitcher::LivingLife() const {
    // The switch is not given a room or life of its own: it reads the current world on every call,
    // so it has to resubscribe when the world changes.
    Vesk::World* world = Vesk::World::Current();
    return world ? world->LivingLife() : nullptr;
}

void LivingEnvSwitcher::Subscribe() {
    Unsubscribe();
    ::LivingLife* life = LivingLife();
    if (!life || !isActiveAndEnabled()) return;
    // Locked rooms are followed too, since the unlock of any of them can make switching available.
    for (const auto& ref : life->SortedEnvs()) {
        if (LivingEnv* env = ref.Get()) {
            env->IsUnlocked().OnValueChanged.Add<&LivingEnvSwitcher::OnAnyEnvUnlockChanged>(this);
            subscribedEnvs.emplace_back(env);
        }
    }
    life->ActiveEnv().OnValueChanged.Add<&LivingEnvSwitcher::OnActiveEnvChanged>(this);
    subscribedLife = Engine::Ref<::LivingLife>(life);
}

void LivingEnvSwitcher::Unsubscribe() {
    for (const auto& ref : subscribedEnvs) {
        if (LivingEnv* env = ref.Get()) env->IsUnlocked().OnValueChanged.Remove<&LivingEnvSwitcher::OnAnyEnvUnlockChanged>(this);
    }
    // Emptied so that the next Subscribe starts a fresh list; otherwise rooms of an earlier world
    // would pile up in it.
    subscribedEnvs.clear();
    if (::LivingLife* life = subscribedLife.Get()) life->ActiveEnv().OnValueChanged.Remove<&LivingEnvSwitcher::OnActiveEnvChanged>(this);
    subscribedLife = {};
}

void LivingEnvSwitcher::OnWorldChanged(Vesk::World*) {
    // Moves the handlers from the old world's rooms to the new one's. The argument is unused, as
    // Subscribe looks up the current world itself.
    Subscribe();
    // All bits are set because every bound value depends on the world.
    Raise(0xFFFF);
}

bool LivingEnvSwitcher::SwitchAvailable() const {
    const ::LivingLife* life = LivingLife();
    if (!life) return false;
    int unlocked = 0;
    // The bool adds 1 for an unlocked room and 0 for a locked or missing one. One unlocked room is
    // not enough, since there would be nothing to switch to.
    for (const auto& ref : life->SortedEnvs()) unlocked += ref && ref->IsUnlocked().value();
    return unlocked > 1;
}

LivingEnv* LivingEnvSwitcher::ActiveEnv() const {
    const ::LivingLife* life = LivingLife();
    return life ? life->ActiveEnv().value().Get() : nullptr;
}

std::string LivingEnvSwitcher::ActiveEnvTitle() const {
    const LivingEnv* env = ActiveEnv();
    return env ? Localised(env->Title()) : std::string();
}

void LivingEnvSwitcher::OnSwitchPressed() {
    ::LivingLife* life = LivingLife();
    if (!life) return;
    const auto& envs = life->SortedEnvs();
    const int count = static_cast<int>(envs.size());
    // Stays -1 when the active room is not in the list; the search below then starts at the first
    // room.
    int position = -1;
    for (int i = 0; i < count; ++i) {
        if (envs[static_cast<std::size_t>(i)].Get() == life->ActiveEnv().value().Get()) position = i;
    }
    // The next unlocked room after the active one, wrapping; the locked ones are not shown.
    for (int step = 1; step <= count; ++step) {
        // With 3 rooms and the active one at 2, step 1 gives (2 + 1 + 3) % 3 = 0, the first room.
        // From -1, step 1 also gives 0. Adding count leaves the result as it is and keeps the sum
        // positive.
        LivingEnv* next = envs[static_cast<std::size_t>((position + step + count) % count)].Get();
        if (!next || !next->IsUnlocked().value()) continue;
        // The last step comes back to the active room. When it is the only one unlocked, the
        // search ends there without a switch.
        if (next != life->ActiveEnv().value().Get()) life->SwitchEnv(next);
        break;
    }
    MainScreenSounds::Button();
}

const std::vector<std::string>& LivingEnvSwitcher::BindingFilters() const {
    // The bits for Raise follow this order: "init" 1, "dynamic" 2, "envChange" 4.
    static const std::vector<std::string> filters{"init", "dynamic", "envChange"};
    return filters;
}
