#pragma once
// Universe: the data asset that owns both worlds (allWorlds: 0 the man world, 1 the woman world),
// knows which one is current, keeps the diamonds all worlds share, owns the tap-speed node every
// world's speed graph takes in, forwards the income tick to the current world, saves
// "universe.dat" with the world files and routes purchased products to the worlds.
//
// - PreInit(): Instance() becomes this universe; OnWorldChanged loses every listener (also those
//   of an earlier game scene); the universe is subscribed exactly once to
//   UniverseController::OnIntervalUpdate; parameter selectors resolve by name in the current
//   world's graph.
// - Init(): once per process TapSpeedMultiplier = a new Parameter "TapSpeedMultiplier" of 1, and
//   each world in array order gets its Index and this universe and boots (World::Bootstrap). Then
//   the start world: the saved record's world (index clamped into the array) in any mode, else in
//   Selective mode the chosen character's world (clamped, so none chosen gives the man world), else
//   the first world. It becomes current and HasInit holds. Then the migrations of older saves: a
//   world file's own "__diamond__" moves into "universe.dat" (and everything is saved at once), and
//   the preference "_last_active_ts_" becomes the first world's LastActiveTime and is deleted.
// - SetWorld(w): nothing when w is current; otherwise the current world is deactivated (it saves
//   its file), w becomes current and is activated (visited), and OnWorldChanged(w) is raised.
// - Diamond: the "__diamond__" slot of "universe.dat"; setting it dispatches DiamondChanged.
// - Save(saveAllWorlds, targetWorld): nothing before Init has finished (a booting world would
//   write half-loaded state over its file, and booting must write no file), and nothing at all
//   while a save file could not be read (UnreadableSaveFiles: writing would destroy it). Then
//   each world, in array order, saves its file when all are asked for, or it is current,
//   targeted or dirty; the universe record is stored and "universe.dat" queued. Serialising
//   happens here, on the main thread; the SaveWriter thread writes the files in order. Each file
//   is written on its own: a failing one is logged as "Save: {file} not written: {reason}" (once
//   per failure, every time) and the others are still written.
// - CollectSaveResults(): takes the writer's outcomes on the main thread: a failed file is
//   logged, kept in FilesNotWritten and its world marked dirty; a later successful write of the
//   same file takes it off the list. FinishSaves() waits for the writer first (pause, quit).
// - ChangeCount() grows with every change the files record; HasUnsavedChanges() compares it with
//   the count at the last save (a failed write counts as unsaved).
// - HandleBuyPack(product): a gem bonus goes to the shared diamonds (once, whatever the target
//   world); a subscription goes to every world, any other product to its target world (world
//   index below 1: the current one; else allWorlds[index - 1]; an index beyond the array is
//   logged and skipped). Before Init only an error line is added; the grant still runs.
// - HandlePurchasedProducts(): every subscribed subscription of the catalogue is granted to every
//   world again (the graph that holds its benefits is rebuilt at every launch).
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/ISelector.h"
#include "economy/parameters/Parameter.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/storage/AbstractPersistentData.h"
#include "economy/world/IUniversalIntervalUpdate.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"
#include "services/store/Inventory.h"

namespace Vesk {
class World;
}

class Universe : public Engine::Asset,
                 public IUniversalIntervalUpdate,
                 public IDataPersistent,
                 public ISelector<Vesk::World> {
public:
    static constexpr const char* PersistentKey = "_universe_persistent_data_";
    static constexpr const char* LastActivePrefKey = "_last_active_ts_";

    class PersistentData : public AbstractPersistentData {
    public:
        std::int32_t worldIndex = -1;
    };

    Universe();
    ~Universe() override;

    static Universe* Instance() { return instance.Get(); }

    std::vector<Engine::Ref<Vesk::World>> allWorlds;

    void PreInit();
    void Init();
    void SetWorld(Vesk::World* w);
    void Save(bool saveAllWorlds, Vesk::World* targetWorld);
    void CollectSaveResults();
    void FinishSaves();
    // The paths whose last write failed (or was refused), as far as CollectSaveResults knows.
    const std::set<std::string>& FilesNotWritten() const { return notWritten; }
    // The read errors of "universe.dat" and of every world's file (each opened when needed).
    std::vector<std::string> UnreadableSaveFiles();
    std::uint64_t ChangeCount() const;
    bool HasUnsavedChanges() const;
    // At the end of a run, after the last save: waits for the writer and answers why the run
    // cannot be called saved (no universe ever started, save files or other kept files whose last
    // write failed, Engine::KeptFiles), or none.
    static std::optional<std::string> UnsavedAtExit();

    Vesk::World* World() const;
    bool HasInit() const { return hasInit; }
    const std::shared_ptr<Vesk::Parameter>& TapSpeedMultiplier() const { return tapSpeedMultiplier; }

    Vesk::SecuredDouble Diamond() const;
    void SetDiamond(Vesk::SecuredDouble value);

    void HandleBuyPack(const Inventory::Product& product);
    void HandlePurchasedProducts();

    Vesk::SecuredDouble GetCurrentWorldIncomeNoVideoForPeriod(double period) const;
    Vesk::SecuredDouble GetCurrentWorldIncomeForPeriod(double period) const;
    Vesk::SecuredDouble GetIncomeForPeriod(double period) const;

    // IUniversalIntervalUpdate.
    void OnUniversalIntervalUpdate(float interval) override;
    // IDataPersistent.
    std::string Key() const final { return PersistentKey; }
    std::string_view KeptKey() const final { return PersistentKey; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;
    // ISelector<World>: "World1", "World2", ...
    std::vector<std::string> GetIdentifiers() const override;
    Vesk::World* Select(std::string_view id) const override;

    static inline Engine::Event<Vesk::World*> OnWorldChanged;

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    void MigrateDiamonds();
    void MigrateLastActiveTime();
    std::int32_t IndexOf(const Vesk::World* w) const;
    template <class F>
    void SaveOne(std::string_view file, const std::string& path, F&& save);

    static inline Engine::Ref<Universe> instance;

    Engine::Ref<Vesk::World> _worldToInit;
    Engine::Ref<Vesk::World> world;
    bool hasInit = false;
    std::shared_ptr<Vesk::Parameter> tapSpeedMultiplier;
    std::uint64_t changes = 0;
    std::uint64_t savedChanges = 0;
    std::set<std::string> notWritten;
};
