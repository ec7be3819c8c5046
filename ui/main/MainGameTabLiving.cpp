/*
 * Fills the scroll content with item rows and unlock cards for a world, then keeps row visibility
 * and currency marks current. OnWorldChanged drops the old rows and the old LivingLife before it
 * builds from the new one. Two subscriptions with separate lifetimes drive later updates: the
 * active environment, reached through life, and the currency events, held while onBus is set. Both
 * end in UpdateShowMoreCurrency.
 */
#include "ui/main/MainGameTabLiving.h"

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/World.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/LivingViews.h"

ENGINE_REFLECT(MainGameTabLiving) {
    reflect.Base<MainGameTabContent>();
    ENGINE_FIELD(livingItemViewPrefab);
    ENGINE_FIELD(livingEnvViewPrefab);
}

namespace {
// Counts down so that destroying a child does not shift the indices still to be visited.
void ClearChildren(Engine::Transform* parent) {
    if (!parent) return;
    for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(parent->GetChild(i)->sceneObject());
}
Vesk::EventDispatcher::Handler BusHandler(MainGameTabLiving* self);
}  // namespace

MainGameTabLiving::~MainGameTabLiving() {
    LeaveLife();
    LeaveBus();
}

void MainGameTabLiving::OnDestroy() {
    LeaveLife();
    LeaveBus();
}

std::vector<LivingItemView*> MainGameTabLiving::livingItemViews() const {
    std::vector<LivingItemView*> live;
    for (const auto& ref : views) {
        if (LivingItemView* view = ref.Get()) live.push_back(view);
    }
    return live;
}

void MainGameTabLiving::Init() {
    MainGameTabContent::Init();
    ClearChildren(scrollContent());
}

void MainGameTabLiving::OnEnable() {
    // Leaving first keeps a repeated enable from registering the same handlers twice.
    LeaveBus();
    auto& bus = Vesk::EventDispatcher::Instance();
    bus.AddListener(Vesk::EventType::GoldChanged, BusHandler(this), 0);
    bus.AddListener(Vesk::EventType::DiamondChanged, BusHandler(this), 0);
    onBus = true;
    for (LivingItemView* view : livingItemViews()) view->BindAll();
}

void MainGameTabLiving::OnDisable() { LeaveBus(); }

void MainGameTabLiving::LeaveBus() {
    // The flag makes a second call harmless, as when OnDisable, OnDestroy and the destructor
    // follow one another.
    if (!onBus) return;
    auto& bus = Vesk::EventDispatcher::Instance();
    bus.RemoveListener(Vesk::EventType::GoldChanged, BusHandler(this));
    bus.RemoveListener(Vesk::EventType::DiamondChanged, BusHandler(this));
    onBus = false;
}

void MainGameTabLiving::LeaveLife() {
    if (LivingLife* old = life.Get()) old->ActiveEnv().OnValueChanged.Remove<&MainGameTabLiving::OnActiveEnvChanged>(this);
    life = {};
}

void MainGameTabLiving::OnWorldChanged(Vesk::World* world) {
    ClearChildren(scrollContent());
    views.clear();
    LeaveLife();
    LivingLife* next = world ? world->LivingLife() : nullptr;
    // Without a world or a living life the page stays empty and follows nothing.
    if (!next) return;
    if (livingItemViewPrefab) {
        for (const auto& ref : next->SortedItems()) {
            LivingItemView* view = Engine::Object::Instantiate(*livingItemViewPrefab.Get(), scrollContent());
            view->SetItem(ref.Get());
            views.emplace_back(view);
        }
    }
    life = Engine::Ref<LivingLife>(next);
    next->ActiveEnv().OnValueChanged.Add<&MainGameTabLiving::OnActiveEnvChanged>(this);
    // Called by hand so that the new rows get their visibility and marks without waiting for a
    // change.
    OnActiveEnvChanged();
    if (livingEnvViewPrefab) {
        for (const auto& ref : next->SortedEnvs()) {
            LivingEnv* env = ref.Get();
            // The cards are not kept in views, so environment changes do not toggle them; the next
            // world change clears them with the other children.
            if (!env || env->IsUnlocked().value()) continue;
            LivingEnvView* card = Engine::Object::Instantiate(*livingEnvViewPrefab.Get(), scrollContent());
            card->SetEnv(env);
        }
    }
}

std::string MainGameTabLiving::GetTabDesc() { return T::_("Main/Living Room").value_or(""); }

void MainGameTabLiving::OnActiveEnvChanged() {
    for (LivingItemView* view : livingItemViews()) view->sceneObject()->SetActive(view->IsEnvActive());
    UpdateShowMoreCurrency();
}

// The first pass finds at most one row per currency, the second sets or clears the mark on every
// live row. The strict comparison lets the earlier row win a tie: unaffordable gold prices of 80,
// 50 and 50 mark the first 50. If no row qualifies, both pointers stay null and every mark is
// cleared.
void MainGameTabLiving::UpdateShowMoreCurrency() {
    LivingItemView* goldMark = nullptr;
    LivingItemView* gemMark = nullptr;
    for (LivingItemView* view : livingItemViews()) {
        const LivingItem* item = view->Item();
        if (!item || item->MaxUpgraded() || !view->IsEnvActive()) continue;
        if (!item->BuyWithGem()) {
            if (!view->CanUpgrade() && (!goldMark || item->Price() < goldMark->Item()->Price())) goldMark = view;
        } else if (!view->CanUpgradeGem() && (!gemMark || item->GetGemCost() < gemMark->Item()->GetGemCost())) {
            gemMark = view;
        }
    }
    for (LivingItemView* view : livingItemViews()) view->SetShowMoreCurrency(view == goldMark || view == gemMark);
}

namespace {
Vesk::EventDispatcher::Handler BusHandler(MainGameTabLiving* self) {
    return Vesk::EventDispatcher::Handler::Bind<&MainGameTabLiving::OnCurrencyChanged>(self);
}
}  // namespace
