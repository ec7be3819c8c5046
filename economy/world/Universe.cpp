/*
 * Holds the state that all worlds share and decides which world is current. PreInit wires the tick
 * and the resolvers, then Init boots the worlds and picks the starting one. SetWorld and
 * SetDiamond raise a change counter, which Save records and HasUnsavedChanges compares with the
 * current count. Save hands the shared file to a writer thread, and CollectSaveResults later feeds
 * failures back so that the next save retries them.
 */
#include "economy/world/Universe.h"

#include <algorithm>
#include <exception>

#include "economy/items/PowerUpSelector.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventType.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/KeptFiles.h"
#include "platform/storage/PlayerPrefs.h"

ENGINE_REFLECT(Universe) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IUniversalIntervalUpdate>();
    reflect.Implements<IDataPersistent>();
    ENGINE_SERIALIZE_FIELD(allWorlds);
    reflect.Factory();
}

namespace {
// Runs during static initialisation, so the record type is registered before Init asks the storage
// for it.
const bool registered = PersistentDataRegistry::Register<Universe::PersistentData>(
    [](auto& record) { record.Field("worldIndex", &Universe::PersistentData::worldIndex); });

using Vesk::SecuredDouble;

}  // namespace

template <class F>
void Universe::SaveOne(std::string_view file, const std::string& path, F&& save) {
    // Catches failures raised while a file's content is prepared on the calling thread. Failures
    // of the write itself arrive later, through CollectSaveResults; both end up in notWritten.
    try {
        save();
    } catch (const std::exception& e) {
        Logger::Error<Universe>("Save: {0} not written: {1}", std::string(file), std::string(e.what()));
        notWritten.insert(path);
    }
}

Universe::Universe() = default;

// The event is static and outlives this asset, so a handler left behind would be called on a
// destroyed object.
Universe::~Universe() { UniverseController::OnIntervalUpdate.Remove<&Universe::OnUniversalIntervalUpdate>(this); }

void Universe::PreInit() {
    instance = Engine::Ref<Universe>(this);
    OnWorldChanged.Clear();
    UniverseController::OnIntervalUpdate.Remove<&Universe::OnUniversalIntervalUpdate>(this);
    UniverseController::OnIntervalUpdate.Add<&Universe::OnUniversalIntervalUpdate>(this);
    // Both resolvers look up the current world at each call, so a later SetWorld needs no new
    // registration.
    Vesk::ParameterSelector::SetCurrentParametersResolver([]() -> const Vesk::BaseParameters* {
        Vesk::World* current = Vesk::World::Current();
        return current ? current->Parameters() : nullptr;
    });
    Vesk::PowerUpSelector::SetCurrentManagerResolver([]() -> Vesk::PowerUpManager* {
        Vesk::World* current = Vesk::World::Current();
        return current ? current->PowerUpManager() : nullptr;
    });
}

std::vector<std::string> Universe::UnreadableSaveFiles() {
    std::vector<std::string> unreadable;
    if (const auto& error = Vesk::Settings::UniversalSettings().ReadError()) unreadable.push_back(*error);
    for (const auto& ref : allWorlds) {
        if (Vesk::World* w = ref.Get()) {
            if (auto error = w->DataReadError()) unreadable.push_back(*error);
        }
    }
    return unreadable;
}

void Universe::Init() {
    // Booting happens on the first call only; a repeated Init still binds the record, chooses a
    // world and runs the migrations. The tap-speed node is made before the loop because the
    // worlds' speed graphs take it in.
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
        // This only fills _worldToInit; the switch itself waits for SetWorld below.
        BindPersistentData(record.get());
    }

    Vesk::World* start = allWorlds.empty() ? nullptr : allWorlds.front().Get();
    if (!allWorlds.empty() && Configuration::GameMode() == GameMode::Selective) {
        const std::int32_t last = static_cast<std::int32_t>(allWorlds.size()) - 1;
        // With two worlds, a selection of -1 clamps to 0 and a selection of 5 clamps to 1.
        start = allWorlds[static_cast<std::size_t>(std::clamp(Configuration::SelectedGender(), 0, last))].Get();
    }
    if (Vesk::World* saved = _worldToInit.Get()) start = saved;
    SetWorld(start);
    // Set only after SetWorld, so that a Save called while the first world is being activated
    // returns without writing.
    hasInit = true;
    // What was just loaded is what the files hold (a new world's first file comes with its first
    // save): the autosave waits for a change.
    savedChanges = ChangeCount();

    // Has to come after hasInit is set, or its Save would return at once, and after the count is
    // taken, so that moved diamonds register as a change.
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
        // With 50 shared diamonds and worlds holding 20 and 5, the shared total ends at 75. Each
        // world's own slot is then zeroed, so a later run finds nothing left to add.
        SetDiamond(Diamond() + old);
        file.SetDiamond(SecuredDouble(0.0));
        Engine::Log::Info(Engine::Format("Transferring diamond from world {0} to universe", w->ToString()), nullptr);
        transferred = true;
    }
    if (transferred) {
        Engine::Log::Info("Saving post diamond transfer", nullptr);
        // Every world is saved, not only the dirty ones, so the emptied slots and the new shared
        // total are queued in the same round.
        Save(true, nullptr);
    }
}

void Universe::MigrateLastActiveTime() {
    if (!Engine::PlayerPrefs::HasKey(LastActivePrefKey)) return;
    const double last = Vesk::Settings::PrefsGetDouble(LastActivePrefKey, 0.0);
    Vesk::World* first = allWorlds.empty() ? nullptr : allWorlds.front().Get();
    if (first && first->PersistentData()) first->PersistentData()->SetLastActiveTime(last);
    // With the key gone, later launches return at the first check and do not overwrite a newer
    // time with this old one.
    Engine::PlayerPrefs::DeleteKey(LastActivePrefKey);
    Engine::Log::Info(Engine::Format("Transferring lastActiveTime from world {0} to universe", 0), nullptr);
}

Vesk::World* Universe::World() const { return world.Get(); }

void Universe::SetWorld(Vesk::World* w) {
    // Also covers null while no world is current: nothing is counted and no event is raised.
    if (w == world.Get()) return;
    ++changes;
    // The old world is deactivated while World() still returns it. The reference changes before
    // Activate, so code run by the activation and by the listeners already sees w as current.
    if (Vesk::World* current = world.Get()) current->Deactivate();
    world = Engine::Ref<Vesk::World>(w);
    if (w) w->Activate();
    if (OnWorldChanged) OnWorldChanged.Invoke(w);
}

SecuredDouble Universe::Diamond() const { return Vesk::Settings::UniversalSettings().Diamond(); }

void Universe::SetDiamond(SecuredDouble value) {
    Vesk::Settings::UniversalSettings().SetDiamond(value);
    ++changes;
    // Sent after the value is stored, so a listener that reads Diamond() gets the new amount. It
    // is sent even when the amount is unchanged.
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::DiamondChanged, Engine::Any());
}

void Universe::Save(bool saveAllWorlds, Vesk::World* targetWorld) {
    if (!hasInit) return;
    // Earlier outcomes are taken in first, so a world whose last write failed is already dirty
    // when the loop below tests it.
    CollectSaveResults();
    // A save file that could not be read stops the game: while one is unreadable, nothing is
    // written at all, so the player's files stay exactly as they were.
    if (const auto unreadable = UnreadableSaveFiles(); !unreadable.empty()) {
        Logger::Error<Universe>("Save: nothing written: {0} could not be read", unreadable.front());
        notWritten.insert(unreadable.front());
        return;
    }
    // Taken after CollectSaveResults, which may have marked the state as unsaved, and before the
    // worlds are serialised, so a change counted during that work still shows up as unsaved.
    savedChanges = ChangeCount();
    for (const auto& ref : allWorlds) {
        Vesk::World* w = ref.Get();
        if (!w) continue;
        if (saveAllWorlds || w == world.Get() || w == targetWorld || w->DataDirty()) {
            SaveOne(w->dataName, w->SavePath(), [w] { w->Save(); });
        }
    }
    BinaryDataStorage& file = Vesk::Settings::UniversalSettings();
    SaveOne(Vesk::Settings::UniversalFileName, file.Path(), [this, &file] {
        // The record goes into the file before the snapshot is taken; in the other order the
        // queued data would carry an older world index.
        file.Store(*this);
        SaveWriter::Instance().EnqueueKept(file.Path(), file.KeptSnapshot());
    });
}

void Universe::CollectSaveResults() {
    SaveWriter& writer = SaveWriter::Instance();
    if (!writer.HasResults()) return;
    for (const SaveWriter::Result& result : writer.TakeKeptResults()) {
        if (!result.error) {
            notWritten.erase(result.path);
            continue;
        }
        notWritten.insert(result.path);
        Engine::Log::Error(Engine::Format("[DataStorage] Saving {0} error {1}", result.path, *result.error));
        Vesk::World* owner = nullptr;
        for (const auto& ref : allWorlds) {
            if (ref && ref->DataPath() == result.path) owner = ref.Get();
        }
        // Written again by the next save, whichever world is current then.
        if (owner) owner->MarkDataDirty();
        // A path that belongs to no world is taken to be the shared file. It needs no dirty mark,
        // because Save queues it every time it writes.
        const std::string file = owner ? owner->dataName : std::string(Vesk::Settings::UniversalFileName);
        Logger::Error<Universe>("Save: {0} not written: {1}", file, *result.error);
        // The highest 64-bit value is one the change count will not reach in practice, so
        // HasUnsavedChanges answers true and the next autosave tries again.
        savedChanges = ~std::uint64_t{0};
    }
}

void Universe::FinishSaves() {
    SaveWriter::Instance().Wait();
    CollectSaveResults();
}

std::uint64_t Universe::ChangeCount() const {
    // With 3 changes here and 4 and 2 in the worlds the count is 9. One SetDiamond makes it 10,
    // which differs from a saved 9 and so reads as unsaved.
    std::uint64_t count = changes;
    for (const auto& ref : allWorlds) {
        if (const Vesk::World* w = ref.Get()) count += w->ChangeCount();
    }
    return count;
}

bool Universe::HasUnsavedChanges() const { return hasInit && ChangeCount() != savedChanges; }

std::optional<std::string> Universe::UnsavedAtExit() {
    Universe* universe = Instance();
    if (!universe || !universe->HasInit()) return std::string("the game did not start, nothing was saved");
    universe->FinishSaves();
    // A copy in a set: a path that both sources report is listed once, and the message is in
    // sorted order.
    std::set<std::string> paths = universe->FilesNotWritten();
    // The other files the game keeps (preferences, notifications, receipts, analytics).
    for (std::string& path : Engine::KeptFiles::NotWrittenPaths()) paths.insert(std::move(path));
    if (paths.empty()) return std::nullopt;
    std::string files;
    for (const std::string& path : paths) files += (files.empty() ? "" : ", ") + path;
    return "not saved: " + files;
}

void Universe::HandleBuyPack(const Inventory::Product& product) {
    if (!hasInit) Logger::Error<Universe>("HandleBuyPack: Universe is not yet initialized");
    if (const std::int32_t gems = product.GemBonus(); gems > 0) {
        SetDiamond(Diamond() + SecuredDouble(static_cast<double>(gems)));
    }
    // The gem bonus has already been credited at this point; without a current world only the
    // world's part of the grant is skipped, subscriptions included.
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
        // Product world indexes start at 1: index 2 gives position 1, the second world. With two
        // worlds, index 3 gives position 2, which is out of range and leaves no target.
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
            // Calls the worlds directly instead of this class's HandleBuyPack, so the gem bonus
            // step there is not repeated each time subscriptions are restored.
            if (Vesk::World* w = ref.Get()) w->HandleBuyPack(product);
        }
    }
}

namespace {
// A missing node counts as zero income. A node value of 12 over a period of 60 gives 720.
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
        // The test of w keeps a null argument from matching an empty slot, so no world gives -1.
        if (w && allWorlds[i].Get() == w) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::unique_ptr<AbstractPersistentData> Universe::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    // The qualified call skips virtual dispatch, so a new record is filled by the same code that
    // refreshes an existing one.
    Universe::RefreshPersistentData(*record);
    return record;
}

bool Universe::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record,
                                         [this](PersistentData& data) { data.worldIndex = IndexOf(world.Get()); });
}

void Universe::BindPersistentData(const AbstractPersistentData* data) {
    const auto* record = dynamic_cast<const PersistentData*>(data);
    if (!record || allWorlds.empty()) return;
    const std::int32_t last = static_cast<std::int32_t>(allWorlds.size()) - 1;
    // A stored -1, written when no world was current, clamps to 0; a stored 5 with two worlds
    // clamps to 1. Init reads the result when it picks the starting world.
    _worldToInit = allWorlds[static_cast<std::size_t>(std::clamp(record->worldIndex, 0, last))];
}

std::vector<std::string> Universe::GetIdentifiers() const {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < allWorlds.size(); ++i) ids.push_back("World" + std::to_string(i + 1));
    return ids;
}

Vesk::World* Universe::Select(std::string_view id) const {
    for (std::size_t i = 0; i < allWorlds.size(); ++i) {
        // Rebuilds the names GetIdentifiers gives out, counted from 1, so "World1" is
        // allWorlds[0]. An unknown id falls through to null.
        if (id == "World" + std::to_string(i + 1)) return allWorlds[i].Get();
    }
    return nullptr;
}

const Engine::StaticState Universe::staticState{"Universe", [] {
    instance = nullptr;
    OnWorldChanged.Clear();
    // The resolvers are process-wide as well, so they are dropped with the instance; the next
    // PreInit installs them again.
    Vesk::ParameterSelector::SetCurrentParametersResolver(nullptr);
    Vesk::PowerUpSelector::SetCurrentManagerResolver(nullptr);
}};
