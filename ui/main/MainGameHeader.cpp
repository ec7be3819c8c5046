/*
 * Supplies the main screen's header values by reading the current world on each call, with a
 * neutral fallback when there is none. World events, enabling and a clock in Update end in Raise
 * or in a change of subscriptions; Raise hands a flag and the boxed header to the listeners. The
 * subscriptions belong to one remembered world, so Follow and Leave have to stay paired.
 */
#include "ui/main/MainGameHeader.h"

#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(MainGameHeader) {
    reflect.Base<UIViewBase>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(World);
    ENGINE_PROPERTY(DisplayGold);
    ENGINE_PROPERTY(DisplayDiamond);
    ENGINE_PROPERTY(IncomePerSecond);
    ENGINE_PROPERTY(Level);
    ENGINE_PROPERTY(Experience);
    ENGINE_PROPERTY(UpgradeRepeats);
    ENGINE_METHOD(BindInitData);
    ENGINE_METHOD(BindScarceData);
    ENGINE_METHOD(BindFrequentData);
    ENGINE_METHOD(OnWorldSet);
}

Vesk::World* MainGameHeader::World() const { return Vesk::World::Current(); }

Vesk::SecuredDouble MainGameHeader::DisplayGold() const {
    Vesk::World* world = World();
    return world ? world->DisplayGold() : Vesk::SecuredDouble(0.0);
}

Vesk::SecuredDouble MainGameHeader::DisplayDiamond() const {
    Vesk::World* world = World();
    return world ? world->DisplayDiamond() : Vesk::SecuredDouble(0.0);
}

Vesk::SecuredDouble MainGameHeader::IncomePerSecond() const {
    Vesk::World* world = World();
    auto income = world ? world->FinalIncomeParam() : nullptr;
    return income ? income->Value() : Vesk::SecuredDouble(0.0);
}

int MainGameHeader::Level() const {
    Vesk::World* world = World();
    return world ? world->Level().Value() : 0;
}

Vesk::SecuredDouble MainGameHeader::Experience() const {
    Vesk::World* world = World();
    return world ? world->XP() : Vesk::SecuredDouble(0.0);
}

int MainGameHeader::UpgradeRepeats() const {
    Vesk::World* world = World();
    return world && world->PersistentData() ? world->PersistentData()->UpgradeRepeats().value() : 1;
}

// A disabled header still raises but takes no subscriptions; OnEnable later follows whichever
// world is current by then.
void MainGameHeader::OnWorldSet(Vesk::World* world) {
    if (isActiveAndEnabled()) Follow(world);
    Raise(1);
}

void MainGameHeader::OnEnable() { Follow(World()); }
void MainGameHeader::OnDisable() { Leave(); }
void MainGameHeader::OnDestroy() { Leave(); }

void MainGameHeader::Follow(Vesk::World* world) {
    // Dropping the old subscriptions first keeps a repeated call, such as enable followed by a
    // world change, from handling one event twice.
    Leave();
    if (!world) return;
    world->OnChanged.Add<&MainGameHeader::OnWorldEvent>(this);
    world->FlyingGold().OnValueChanged.Add<&MainGameHeader::OnFlying>(this);
    world->FlyingDiamond().OnValueChanged.Add<&MainGameHeader::OnFlying>(this);
    followed = Engine::Ref<Vesk::World>(world);
}

void MainGameHeader::Leave() {
    // Uses the remembered world, not World(), because the current world may already be another
    // one.
    if (Vesk::World* world = followed.Get()) {
        world->OnChanged.Remove<&MainGameHeader::OnWorldEvent>(this);
        world->FlyingGold().OnValueChanged.Remove<&MainGameHeader::OnFlying>(this);
        world->FlyingDiamond().OnValueChanged.Remove<&MainGameHeader::OnFlying>(this);
    }
    followed = {};
}

void MainGameHeader::Update() {
    scarceClock += Engine::Time::unscaledDeltaTime();
    // The clock keeps growing while nothing is drawn, so the first drawn frame past 1 s raises at
    // once. Resetting to 0 drops the excess: after 5.3 s undrawn there is one raise, not five.
    if (scarceClock < 1.0f || !Engine::FrameLoop::drawn()) return;
    scarceClock = 0.0f;
    Raise(2);
}

Engine::Any MainGameHeader::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& MainGameHeader::BindingFilters() const {
    static const std::vector<std::string> filters{"init", "scarce", "frequent"};
    return filters;
}

void MainGameHeader::Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(this)); }
