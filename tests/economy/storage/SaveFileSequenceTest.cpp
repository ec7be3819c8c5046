// Opening, saving and recovery of save files, with a failure injected at each step of a save:
// what the folder holds afterwards and what the next opening reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using Engine::LogLevel;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SaveFileSequenceTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        SaveFileSequence::ClearFaultForTests();
        Engine::AtomicFile::ClearFaultForTests();
        EngineFixture::TearDown();
    }

    std::string Path() const { return FileUtils::GetDocumentPath("man.dat"); }
    std::string Backup() const { return Path() + "-bak"; }
    std::string Temp() const { return Path() + "-tmp"; }

    // A file on disk whose gold is `gold`.
    void SaveGold(double gold) {
        BinaryDataStorage storage(Path());
        storage.SetGold(gold);
        storage.Save();
    }

    double LoadGold() {
        BinaryDataStorage storage(Path());
        return storage.Gold().Value();
    }
};

enum class Fault { None, StepMoveToBackup, StepWriteTemporary, AtomicWrite, AtomicCrashBeforeRename,
                   StepMoveTemporary, StepDeleteBackup };

struct SaveCase {
    const char* name;
    Fault fault;
    bool fileAfter;      // the file at its own name after the failed save
    bool backupAfter;    // the "-bak" sibling
    bool tempAfter;      // the complete "-tmp" sibling
    double nextOpening;  // gold read by the next opening (old 10, new 20)
    bool recovers;       // whether the next opening logs the recovery
};

class SaveFailureTable : public SaveFileSequenceTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFailureTable, FolderHoldsTheOldOrTheNewCompleteFile) {
    const SaveCase& c = GetParam();
    SaveGold(10);

    BinaryDataStorage storage(Path());
    storage.SetGold(20);
    switch (c.fault) {
        case Fault::None: break;
        case Fault::StepMoveToBackup: SaveFileSequence::InjectFaultForTests(SaveStep::MoveToBackup); break;
        case Fault::StepWriteTemporary: SaveFileSequence::InjectFaultForTests(SaveStep::WriteTemporary); break;
        case Fault::AtomicWrite:
            Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Write, Engine::AtomicWriteFault::Fail);
            break;
        case Fault::AtomicCrashBeforeRename:
            Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Rename, Engine::AtomicWriteFault::Crash);
            break;
        case Fault::StepMoveTemporary: SaveFileSequence::InjectFaultForTests(SaveStep::MoveTemporary); break;
        case Fault::StepDeleteBackup: SaveFileSequence::InjectFaultForTests(SaveStep::DeleteBackup); break;
    }
    Logs().Clear();

    if (c.fault == Fault::None) {
        storage.Save();
        EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    } else {
        EXPECT_ANY_THROW(storage.Save());
        const auto errors = Logs().Messages(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().rfind("[DataStorage] Saving " + Path() + " error ", 0), 0u) << errors.back();
    }
    // Saving never touches the content in memory.
    EXPECT_EQ(storage.Gold().Value(), 20.0);

    EXPECT_EQ(fs::exists(Path()), c.fileAfter);
    EXPECT_EQ(fs::exists(Backup()), c.backupAfter);
    EXPECT_EQ(fs::exists(Temp()), c.tempAfter);

    Logs().Clear();
    EXPECT_EQ(LoadGold(), c.nextOpening);
    EXPECT_EQ(Logs().Contains(LogLevel::Error, "[DataStorage] Recover " + Path() + " from " + Backup()), c.recovers);
    if (c.recovers) {
        EXPECT_FALSE(fs::exists(Backup()));
    }

    // Whatever was left behind, the next save ends with exactly the new file.
    BinaryDataStorage again(Path());
    again.SetGold(30);
    again.Save();
    EXPECT_EQ(LoadGold(), 30.0);
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_FALSE(fs::exists(Temp()));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveFailureTable,
    ::testing::Values(SaveCase{"NoFailure", Fault::None, true, false, false, 20, false},
                      SaveCase{"MoveToBackup", Fault::StepMoveToBackup, true, false, false, 10, false},
                      SaveCase{"CreateTemporary", Fault::StepWriteTemporary, false, true, false, 10, true},
                      SaveCase{"WriteTemporary", Fault::AtomicWrite, false, true, false, 10, true},
                      SaveCase{"CrashWhileWritingTemporary", Fault::AtomicCrashBeforeRename, false, true, false, 10,
                               true},
                      SaveCase{"MoveTemporary", Fault::StepMoveTemporary, false, true, true, 10, true},
                      SaveCase{"DeleteBackup", Fault::StepDeleteBackup, true, true, false, 20, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileSequenceTest, NoFileGivesOnlyTheLevelSlot) {
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Count(), 1u);
    EXPECT_EQ(storage.Level().Value(), 1);
    EXPECT_EQ(storage.Gold().Value(), 0.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    EXPECT_FALSE(fs::exists(Path())) << "opening writes nothing";
}

TEST_F(SaveFileSequenceTest, FileAndBackupBothPresentLoadsTheFileAndKeepsTheBackupUntilTheNextSave) {
    SaveGold(20);
    {
        // An older complete file under the backup name, as a save cut short at its last step leaves.
        BinaryDataStorage older(Backup());
        older.SetGold(10);
        older.Save();
    }

    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 20.0);
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "Recover"));
    EXPECT_TRUE(fs::exists(Backup()));

    storage.Save();
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(LoadGold(), 20.0);
}

TEST_F(SaveFileSequenceTest, StrayTemporaryIsIgnoredAndReplaced) {
    SaveGold(10);
    WriteBytes(Temp(), "half a save");
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 10.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    storage.SetGold(11);
    storage.Save();
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_EQ(LoadGold(), 11.0);
}

TEST_F(SaveFileSequenceTest, DamagedFileLogsOnceStartsEmptyAndStaysUntilReplaced) {
    WriteBytes(Path(), "SAV1 but not really a save file");
    const std::string before = ReadBytes(Path());

    BinaryDataStorage storage(Path());
    const auto errors = Logs().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[DataStorage] Exception deserialize " + Path() + " as StorageDictionary: ", 0), 0u)
        << errors[0];
    EXPECT_EQ(storage.Count(), 1u);
    EXPECT_EQ(storage.Level().Value(), 1);
    EXPECT_EQ(ReadBytes(Path()), before);

    storage.SetGold(5);
    storage.Save();
    Logs().Clear();
    EXPECT_EQ(LoadGold(), 5.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(SaveFileSequenceTest, LevelStoredAsZeroReadsOneAfterReopening) {
    {
        BinaryDataStorage storage(Path());
        storage.SetLevel(0);
        storage.Save();
    }
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Level().Value(), 1);
}

TEST_F(SaveFileSequenceTest, SavingTheSameContentTwiceGivesIdenticalBytes) {
    BinaryDataStorage storage(Path());
    storage.SetGold(Vesk::SecuredDouble(0x1234, 1.5e9));
    storage.SetXP(3.25);
    storage.Set("name", std::string("Ann"));
    storage.Save();
    const std::string first = ReadBytes(Path());
    storage.Save();
    EXPECT_EQ(ReadBytes(Path()), first);

    // Reloaded and saved again: still the same bytes.
    BinaryDataStorage reloaded(Path());
    reloaded.Save();
    EXPECT_EQ(ReadBytes(Path()), first);
}

TEST_F(SaveFileSequenceTest, SaveToAnotherPathAndSaveOfNone) {
    BinaryDataStorage storage(Path());
    storage.SetGold(7);
    const std::string other = FileUtils::GetDocumentPath("copy.dat");
    storage.Save(other);
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_EQ(BinaryDataStorage(other).Gold().Value(), 7.0);

    try {
        storage.Save(std::nullopt);
        FAIL() << "saving none must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot save NULL to " + Path());
    }
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(SaveFileSequenceTest, UnreadableFolderEntryIsADamagedFile) {
    fs::create_directory(Path());  // a folder where the file should be
    BinaryDataStorage storage(Path());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[DataStorage] Exception deserialize " + Path()));
    EXPECT_EQ(storage.Count(), 1u);
}

}  // namespace
