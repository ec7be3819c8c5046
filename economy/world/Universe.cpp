#include "economy/world/Universe.h"

#include <algorithm>
#include <exception>

#include "economy/items/PowerUpSelector.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventType.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PlayerPrefs.h"

ENGINE_REFLECT(Universe) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IUniversalIntervalUpdate>();
    reflect.Implements<IDataPersistent>();
    Engine::SerializeField(reflect, "allWorlds", &Universe::allWorlds);
    reflect.Factory();
}

namespace {
const bool registered = PersistentDataRegistry::Register<Universe::PersistentData>(
    [](auto& record) { record.Field("worldIndex", &Universe::PersistentData::worldIndex); });

using Vesk::SecuredDouble;

// Runs one file's save; a failure must not keep the other files from being written.
template <class F>
void SaveOne(const std::string& file, F&& save) {
    try {
        save();
    } catch (const std::exception& e) {
        Logger::Error<Universe>("Save: {0} not written: {1}", file, std::string(e.what()));
    }
}
}  // namespace

Universe::Universe() = default;

Universe::~Universe() { UniverseController::OnIntervalUpdate.Remove<&Universe::OnUniversalIntervalUpdate>(this); }

void Universe::PreInit() {
    instance = Engine::Ref<Universe>(this);
    OnWorldChanged.Clear();
    UniverseController::OnIntervalUpdate.Remove<&Universe::OnUniversalIntervalUpdate>(this);
    UniverseController::OnIntervalUpdate.Add<&Universe::OnUniversalIntervalUpdate>(this);
    Vesk::ParameterSelector::SetCurrentParametersResolver([]() -> const Vesk::BaseParameters* {
        Vesk::World* current = Vesk::World::Current();
        return current ? current->Parameters() : nullptr;
    });
    Vesk::PowerUpSelector::SetCurrentManagerResolver([]() -> Vesk::PowerUpManager* {
        Vesk::World* current = Vesk::World::Current();
        return current ? current->PowerUpManager() : nullptr;
    });
}

void Universe::Init() {
    if (!hasInit) {
        tapSpeedMultiplier = std::make_shared<Vesk::Parameter>("TapSpeedMultiplier", 1.0);
        for (std::size_t i = 0; i < allWorlds.size(); ++i) {
            Vesk::World* w = allWorlds[i].Get();
            if (!w) continue;
            w->SetIndex(static_cast<std::int32_t>(i));
            w->SetUniverse(Engine::Ref<Universe>(this));
            w->Bootstrap();
        }
    }

    if (PersistentRecord record = Vesk::Settings::UniversalSettings().GetData(PersistentKey)) {
        BindPersistentData(record.get());
    }

    Vesk::World* start = allWorlds.empty() ? nullptr : allWorlds.front().Get();
    if (!allWorlds.empty() && Configuration::GameMode() == GameMode::Selective) {
        const std::int32_t last = static_cast<std::int32_t>(allWorlds.size()) - 1;
        start = allWorlds[static_cast<std::size_t>(std::clamp(Configuration::SelectedGender(), 0, last))].Get();
    }
    if (Vesk::World* saved = _worldToInit.Get()) start = saved;
    SetWorld(start);
    hasInit = true;

    MigrateDiamonds();
    MigrateLastActiveTime();
}

void Universe::MigrateDiamonds() {
    bool transferred = false;
    for (const auto& ref : allWorlds) {
        Vesk::World* w = ref.Get();
        if (!w) continue;
        IGameSettings& file = w->DataStorage();
        const SecuredDouble old = file.Diamond();
        if (!(old > 0)) continue;
        SetDiamond(Diamond() + old);
        file.SetDiamond(SecuredDouble(0.0));
        Engine::Log::Info(Engine::Format("Transferring diamond from world {0} to universe", w->ToString()), nullptr);
        transferred = true;
    }
    if (transferred) {
        Engine::Log::Info("Saving post diamond transfer", nullptr);
        Save(true, nullptr);
    }
}

void Universe::MigrateLastActiveTime() {
    if (!Engine::PlayerPrefs::HasKey(LastActivePrefKey)) return;
    const double last = Vesk::Settings::PrefsGetDouble(LastActivePrefKey, 0.0);
    Vesk::World* first = allWorlds.empty() ? nullptr : allWorlds.front().Get();
    if (first && first->PersistentData()) first->PersistentData()->SetLastActiveTime(last);
    Engine::PlayerPrefs::DeleteKey(LastActivePrefKey);
    Engine::Log::Info(Engine::Format("Transferring lastActiveTime from world {0} to universe", 0), nullptr);
}

Vesk::World* Universe::World() const { return world.Get(); }

void Universe::SetWorld(Vesk::World* w) {
    if (w == world.Get()) return;
    if (Vesk::World* current = world.Get()) current->Deactivate();
    world = Engine::Ref<Vesk::World>(w);
    if (w) w->Activate();
    if (OnWorldChanged) OnWorldChanged.Invoke(w);
}

SecuredDouble Universe::Diamond() const { return Vesk::Settings::UniversalSettings().Diamond(); }

void Universe::SetDiamond(SecuredDouble value) {
    Vesk::Settings::UniversalSettings().SetDiamond(value);
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::DiamondChanged, Engine::Any());
}

void Universe::Save(bool saveAllWorlds, Vesk::World* targetWorld) {
    if (!hasInit) return;
    for (const auto& ref : allWorlds) {
        Vesk::World* w = ref.Get();
        if (!w) continue;
        if (saveAllWorlds || w == world.Get() || w == targetWorld || w->DataDirty()) SaveOne(w->dataName, [w] { w->Save(); });
    }
    SaveOne(std::string(Vesk::Settings::UniversalFileName), [this] {
        BinaryDataStorage& file = Vesk::Settings::UniversalSettings();
        file.Store(*this);
        file.Save();
    });
}

void Universe::HandleBuyPack(const Inventory::Product& product) {
    if (!hasInit) Logger::Error<Universe>("HandleBuyPack: Universe is not yet initialized");
    if (const std::int32_t gems = product.GemBonus(); gems > 0) {
        SetDiamond(Diamond() + SecuredDouble(static_cast<double>(gems)));
    }
    if (!world) {
        Logger::Error<Universe>("HandleBuyPack: No world is activated");
        return;
    }
    if (product.IsSubscription()) {
        for (const auto& ref : allWorlds) {
            if (Vesk::World* w = ref.Get()) w->HandleBuyPack(product);
        }
        return;
    }
    Vesk::World* target = world.Get();
    if (product.WorldIndex() >= 1) {
        const auto position = static_cast<std::size_t>(product.WorldIndex() - 1);
        target = position < allWorlds.size() ? allWorlds[position].Get() : nullptr;
    }
    if (!target) {
        Logger::Error<Universe>("HandleBuyPack: No world {0} for {1}", product.WorldIndex(), product.ID());
        return;
    }
    target->HandleBuyPack(product);
}

void Universe::HandlePurchasedProducts() {
    if (!hasInit) {
        Logger::Error<Universe>("HandlePurchasedProducts: Universe is not yet initialized");
        return;
    }
    Inventory* inventory = Inventory::Instance();
    if (!inventory) return;
    for (const Inventory::Product& product : inventory->Products()) {
        if (!product.IsSubscription() || !product.Subscribed()) continue;
        for (const auto& ref : allWorlds) {
            if (Vesk::World* w = ref.Get()) w->HandleBuyPack(product);
        }
    }
}

namespace {
SecuredDouble NodeTimes(const Vesk::ParameterPtr& node, double period) {
    return node ? node->Value() * SecuredDouble(period) : SecuredDouble(0.0);
}
}  // namespace

SecuredDouble Universe::GetCurrentWorldIncomeNoVideoForPeriod(double period) const {
    Vesk::World* w = world.Get();
    return w && w->Parameters() ? NodeTimes(w->Parameters()->BaseIncomeNoVideo(), period) : SecuredDouble(0.0);
}

SecuredDouble Universe::GetCurrentWorldIncomeForPeriod(double period) const {
    Vesk::World* w = world.Get();
    return w && w->Parameters() ? NodeTimes(w->Parameters()->BaseIncome(), period) : SecuredDouble(0.0);
}

SecuredDouble Universe::GetIncomeForPeriod(double period) const {
    SecuredDouble sum(0.0);
    for (const auto& ref : allWorlds) {
        Vesk::World* w = ref.Get();
        if (w && w->Parameters()) sum += NodeTimes(w->Parameters()->BaseIncome(), period);
    }
    return sum;
}

void Universe::OnUniversalIntervalUpdate(float interval) {
    if (Vesk::World* w = world.Get()) w->OnUniversalIntervalUpdate(interval);
}

std::int32_t Universe::IndexOf(const Vesk::World* w) const {
    for (std::size_t i = 0; i < allWorlds.size(); ++i) {
        if (w && allWorlds[i].Get() == w) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::unique_ptr<AbstractPersistentData> Universe::GetPersistentData() {
    auto data = std::make_unique<PersistentData>();
    data->worldIndex = IndexOf(world.Get());
    return data;
}

void Universe::BindPersistentData(const AbstractPersistentData* data) {
    const auto* record = dynamic_cast<const PersistentData*>(data);
    if (!record || allWorlds.empty()) return;
    const std::int32_t last = static_cast<std::int32_t>(allWorlds.size()) - 1;
    _worldToInit = allWorlds[static_cast<std::size_t>(std::clamp(record->worldIndex, 0, last))];
}

std::vector<std::string> Universe::GetIdentifiers() const {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < allWorlds.size(); ++i) ids.push_back("World" + std::to_string(i + 1));
    return ids;
}

Vesk::World* Universe::Select(std::string_view id) const {
    for (std::size_t i = 0; i < allWorlds.size(); ++i) {
        if (id == "World" + std::to_string(i + 1)) return allWorlds[i].Get();
    }
    return nullptr;
}

void Universe::ResetForTests() {
    instance = nullptr;
    OnWorldChanged.Clear();
    Vesk::ParameterSelector::SetCurrentParametersResolver(nullptr);
    Vesk::PowerUpSelector::SetCurrentManagerResolver(nullptr);
}
