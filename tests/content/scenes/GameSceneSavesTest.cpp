// The game's repeated saves refresh the records of the last save in place: for every saved object
// of both shipped worlds and the universe, what such a save writes is byte for byte what a save
// making every record anew writes, as values are set and cleared again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingLife.h"
#include "economy/items/PowerUpManager.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/runtime/DeviceClock.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/custom/Customization.h"
#include "tests/support/GameSceneStart.h"

namespace {

// Compares saves in two ways: by the bytes they leave on disk and by the addresses of the records
// held in memory. SetUp gathers the storage of each world, then the universal settings' storage,
// into one list that owns nothing. SaveAndRead and Records both walk that list in its order, so
// index i means the same file in their results. The test changes values through SetEverything,
// takes the addresses, saves, and takes them again.
class GameSceneSavesTest : public TestSupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Step();
        // LastActiveTime is the clock's: both saves compared see the same moment.
        Engine::DeviceClock::SetUtcNow(Engine::DeviceClock::UtcNow());
        universe = Universe::Instance();
        ASSERT_NE(universe, nullptr);
        for (const auto& ref : universe->allWorlds) {
            storages.push_back(&dynamic_cast<BinaryDataStorage&>(ref->DataStorage()));
        }
        storages.push_back(&Vesk::Settings::UniversalSettings());
    }

    // Every saved value of a world set (levels, selections, purchases, unlocks, power-ups) or
    // cleared again.
    static void SetEverything(Vesk::World& world, bool set) {
        const std::int32_t level = set ? 7 : 0;
        for (Aspect* aspect : world.Aspects()) {
            aspect->IsUnlocked().SilentSet(set);
            for (const auto& g : aspect->generators) g->SetCurrentLevel(level);
            // An aspect without generators gets an empty selection even when values are set,
            // because back() on an empty list is undefined.
            aspect->SelectedGenerator().SilentSet(set && !aspect->generators.empty() ? aspect->generators.back()
                                                                                      : Engine::Ref<Generator>());
        }
        BoosterManager* boosters = world.BoosterManager();
        for (const auto& b : boosters->aspectBoosters) {
            if (b) b->SetCurrentLevel(level);
        }
        for (const auto& b : boosters->boosters) {
            if (b) b->SetCurrentLevel(level);
        }
        LivingLife* life = world.LivingLife();
        for (const auto& env : life->livingEnvs) {
            env->IsUnlocked().SilentSet(set);
            for (const auto& item : env->items) {
                item->SetCurrentLevel(level);
                item->SetIsSelected(set);
            }
        }
        life->ActiveEnv().SilentSet(set ? life->livingEnvs.back() : Engine::Ref<LivingEnv>());
        for (Vesk::PowerUp* p : world.PowerUpManager()->PowerUps()) {
            if (p) p->SetEndTime(set ? 4.0e9 : 0.0);
        }
        for (CustomizationManager* manager : world.PlayerAppearanceResource()->AllCustomizations()) {
            Customization* last = nullptr;
            for (const auto& item : manager->customizations) {
                item->SetIsBought(set);
                if (!item->isDefault) last = item.Get();
            }
            // The last item that is not a default one becomes the selection; it stays null when a
            // manager holds defaults alone. The items are marked bought before this, so the
            // selected one is owned.
            manager->SetSelected(set ? last : nullptr);
        }
        world.PersistentData()->SetSkinColor(set ? SkinColor::Black : SkinColor::White);
        world.PersistentData()->SwitchUpgradeRepeats();
    }

    // FinishSaves comes before the files are opened, so a write still under way cannot be read
    // half done. A file that cannot be opened yields an empty string, which the test rejects.
    std::vector<std::string> SaveAndRead() {
        universe->Save(true, nullptr);
        universe->FinishSaves();
        std::vector<std::string> files;
        for (BinaryDataStorage* storage : storages) {
            std::ifstream in(storage->Path(), std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    // The record of every key, by file.
    std::vector<std::map<std::string, const AbstractPersistentData*>> Records() const {
        std::vector<std::map<std::string, const AbstractPersistentData*>> records;
        for (const BinaryDataStorage* storage : storages) {
            auto& file = records.emplace_back();
            for (const auto& [key, value] : storage->Data()) {
                // Entries of another kind and records that are null are left out. The kept
                // pointers serve as identities to compare, not as owners.
                if (const auto* record = std::get_if<PersistentRecord>(&value); record && *record) {
                    file[key] = record->get();
                }
            }
        }
        return records;
    }

    Universe* universe = nullptr;
    std::vector<BinaryDataStorage*> storages;
};

TEST_F(GameSceneSavesTest, ARefreshingSaveWritesWhatASaveOfNewRecordsWrites) {
    SaveAndRead();  // every record exists from here on
    for (bool set : {true, false, true}) {
        SCOPED_TRACE(set ? "values set" : "values cleared");
        for (const auto& ref : universe->allWorlds) SetEverything(*ref, set);
        // Index 1 when set and 0 when cleared, so both worlds take a turn as the current one.
        UniverseController::Current()->SwitchWorld(universe->allWorlds[set ? 1 : 0].Get());

        const auto before = Records();
        const std::vector<std::string> refreshed = SaveAndRead();
        const auto after = Records();
        ASSERT_FALSE(before.front().empty());
        // The maps compare keys and addresses, so an added key, a lost key or a record allocated
        // anew each fail here.
        EXPECT_EQ(after, before) << "every record was refreshed where it was";

        // Held elsewhere, the records stay as they are and the next save makes new ones.
        std::vector<StorageDictionary> held;
        for (const BinaryDataStorage* storage : storages) held.push_back(storage->Data());
        const std::vector<std::string> renewed = SaveAndRead();
        // The held copies keep the old records alive, so no new record can reuse an old address.
        // If this save had refreshed in place as well, the byte comparison below would set one
        // kind of save against itself.
        EXPECT_NE(Records(), before);
        ASSERT_EQ(refreshed.size(), renewed.size());
        for (std::size_t i = 0; i < refreshed.size(); ++i) {
            SCOPED_TRACE(storages[i]->Path());
            EXPECT_FALSE(refreshed[i].empty());
            // Compared as a plain truth value, so a mismatch does not print whole binary files.
            EXPECT_TRUE(refreshed[i] == renewed[i]);
        }
    }
}

}  // namespace
