// Opening, saving and recovery of save files: a fault or a crash at each step of a save, damaged
// and unreadable files, and what the next opening reads.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "platform/runtime/DateTime.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using Engine::LogLevel;

namespace {

// Runs real saves and openings of one save file in the document folder, and judges them by the
// gold read back, the file names left behind and the logged errors. A test prepares the main file,
// the "-tmp" or the "-bak", either through a save or by placing bytes directly, and arms a fault
// where it needs one. It then saves or constructs a storage. Construction is where recovery
// happens: it picks the copy to load, moves a loaded "-tmp" into place and sets damaged files
// aside. Armed faults live outside the storage objects, so they must be set after the preparation
// and cleared after the test.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts bytes under a name without running the save sequence, so a test can build any mix of main
// file, "-tmp" and "-bak". The stream closes on return, so an opening that follows sees the whole
// content.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Both siblings are named by a suffix on the full main name, so the prefix "man.dat" finds the
// main file, its siblings and its damaged copies in one listing.
class SaveFileSequenceTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        // An injected fault belongs to no storage object and would outlive the test that armed it;
        // left in place it could strike the first save or opening of the next test.
        SaveFileSequence::ClearFaultForTests();
        EngineFixture::TearDown();
    }

    std::string Path() const { return FileUtils::GetDocumentPath("man.dat"); }
    std::string Backup() const { return Path() + "-bak"; }
    std::string Temp() const { return Path() + "-tmp"; }

    // The bytes of a complete file whose gold is `gold`.
    std::string FileWithGold(double gold) {
        // The scratch name does not start with "man.dat", and the file is removed before the
        // return, so building content this way leaves no trace in the listings. Several tests also
        // compare files with a second call for the same gold, which relies on equal gold giving
        // equal bytes.
        const std::string scratch = FileUtils::GetDocumentPath("scratch.dat");
        {
            BinaryDataStorage storage(scratch);
            storage.SetGold(gold);
            storage.Save();
        }
        std::string bytes = ReadBytes(scratch);
        fs::remove(scratch);
        return bytes;
    }

    // Opens before it saves, so a file that already exists is loaded first and only its gold
    // changes. An armed fault would strike here too, hence the calls to this come before the
    // injection.
    void SaveGold(double gold) {
        BinaryDataStorage storage(Path());
        storage.SetGold(gold);
        storage.Save();
    }

    // This is a full opening and not a passive look at the file: it can rename a "-tmp" into place
    // or set a damaged file aside. Folder listings taken before and after it may differ.
    double LoadGold() {
        BinaryDataStorage storage(Path());
        return storage.Gold().Value();
    }

    // The names in the document folder that start with `prefix`.
    std::vector<std::string> Named(const std::string& prefix) {
        std::vector<std::string> names;
        // Directories are listed as well as files, which the unreadable file test needs when a
        // directory stands in place of the save.
        for (const auto& entry : fs::directory_iterator(fs::path(Path()).parent_path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so "woman.dat" is
            // not taken for "man.dat".
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // The iteration order of a folder is unspecified, while the callers compare whole lists
        // and take the last name as the newest.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One row is a step, the way it breaks and what must be true afterwards. Failing and crashing at
// the same step can end differently: at SyncTemporary a failure leads back to 10, while a crash
// leaves a complete "-tmp" and leads to 20.
struct FaultCase {
    const char* name;
    SaveStep step;
    SaveFault fault;
    bool reportsFailure;  // the save raises and logs its error
    double nextOpening;   // gold read by the next opening (old 10, new 20)
};

class SaveFaultTable : public SaveFileSequenceTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFaultTable, TheNextOpeningReadsTheOldOrTheNewCompleteFile) {
    const FaultCase& c = GetParam();
    // The old file and the storage are both made before the fault is armed, so the fault can
    // strike only the save of 20.
    SaveGold(10);

    BinaryDataStorage storage(Path());
    storage.SetGold(20);
    // One hit uses the fault up. The last save of this test passes the same step again and must
    // succeed, though nothing clears the fault in between.
    SaveFileSequence::InjectFaultForTests(c.step, c.fault);
    Logs().Clear();
    if (c.reportsFailure) {
        EXPECT_THROW(storage.Save(), SaveFileError);
        const auto errors = Logs().Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Only the start of the message is compared, because the text after "error " depends on
        // the step that broke.
        EXPECT_EQ(errors[0].rfind("[DataStorage] Saving " + Path() + " error ", 0), 0u) << errors[0];
    } else {
        storage.Save();
        EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    }
    // Saving never touches the content in memory.
    EXPECT_EQ(storage.Gold().Value(), 20.0);

    Logs().Clear();
    // The storage that failed to save still holds 20 in memory, so a separate opening is needed to
    // see what is really on disk.
    EXPECT_EQ(LoadGold(), c.nextOpening);
    // Nothing of a complete file is ever judged damaged.
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "Exception deserialize"));
    // Listed after the opening, since it is the opening that would set a file aside.
    EXPECT_TRUE(Named("man.dat.damaged-").empty());

    // Whatever was left behind, the next save ends with exactly the new file.
    BinaryDataStorage again(Path());
    again.SetGold(30);
    again.Save();
    EXPECT_EQ(LoadGold(), 30.0);
    // Comparing the whole list also proves that no "-tmp", "-bak" or damaged copy remains.
    EXPECT_EQ(Named("man.dat"), std::vector<std::string>{"man.dat"});
}

// The value changes from 10 to 20 once a complete "-tmp" survives. A crash while writing it leaves
// a partial file, which is passed over for the old 10. A crash just before the flush leaves it
// whole beside the old file, and the opening prefers it: 20. A reported failure up to MoveToBackup
// leads back to 10, and from MoveTemporary on to 20. Only the failed deletion of the backup goes
// unreported; a crash at that same step still raises.
INSTANTIATE_TEST_SUITE_P(
    Steps, SaveFaultTable,
    ::testing::Values(
        FaultCase{"FailWriteTemporary", SaveStep::WriteTemporary, SaveFault::Fail, true, 10},
        FaultCase{"FailSyncTemporary", SaveStep::SyncTemporary, SaveFault::Fail, true, 10},
        FaultCase{"FailMoveToBackup", SaveStep::MoveToBackup, SaveFault::Fail, true, 10},
        // The old file is the backup and the new one the complete "-tmp": the newer one wins.
        FaultCase{"FailMoveTemporary", SaveStep::MoveTemporary, SaveFault::Fail, true, 20},
        FaultCase{"FailSyncFolder", SaveStep::SyncFolder, SaveFault::Fail, true, 20},
        // A backup that cannot be deleted is only an older copy: the save itself succeeded.
        FaultCase{"FailDeleteBackup", SaveStep::DeleteBackup, SaveFault::Fail, false, 20},
        FaultCase{"CrashWhileWritingTemporary", SaveStep::WriteTemporary, SaveFault::Crash, true, 10},
        FaultCase{"CrashBeforeSyncTemporary", SaveStep::SyncTemporary, SaveFault::Crash, true, 20},
        FaultCase{"CrashBeforeMoveToBackup", SaveStep::MoveToBackup, SaveFault::Crash, true, 20},
        FaultCase{"CrashBeforeMoveTemporary", SaveStep::MoveTemporary, SaveFault::Crash, true, 20},
        FaultCase{"CrashBeforeSyncFolder", SaveStep::SyncFolder, SaveFault::Crash, true, 20},
        FaultCase{"CrashBeforeDeleteBackup", SaveStep::DeleteBackup, SaveFault::Crash, true, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileSequenceTest, OneSaveFlushesTheNewFileAndTheFolderOnly) {
    SaveGold(10);
    BinaryDataStorage storage(Path());
    storage.SetGold(20);
    // The counter already includes the flushes of the save that made the old file, so only the
    // difference is meaningful.
    const std::uint64_t before = SaveFileSequence::SyncCountForTests();
    storage.Save();
    // With an old file present the save also goes through the backup steps, and these must add no
    // flush of their own. The exact count fails both when a flush is dropped and when one is
    // added.
    EXPECT_EQ(SaveFileSequence::SyncCountForTests() - before, 2u);
    EXPECT_EQ(Named("man.dat"), std::vector<std::string>{"man.dat"});
}

// A damaged main file, next to the siblings an interrupted save leaves.
struct DamageCase {
    const char* name;
    bool flipBit;                   // else: the last byte is cut off
    std::optional<double> temp;     // a complete "-tmp" with this gold
    std::optional<double> backup;   // a complete "-bak" with this gold
    double loaded;                  // gold after opening (0: nothing intact)
    const char* recoveredFrom;      // the sibling named by the recovery line, or ""
};

class DamagedFileTable : public SaveFileSequenceTest, public ::testing::WithParamInterface<DamageCase> {};

// The damaged file is placed directly and then opened once; that single opening must choose the
// copy, move the damaged bytes aside and log what it did. The save at the end checks that the
// recovered state is a normal one to go on from.
TEST_P(DamagedFileTable, LoadsTheNewestIntactCopyAndKeepsTheDamagedFileAside) {
    const DamageCase& c = GetParam();
    // No row expects 50, so a damaged file accepted by mistake would show up as the wrong gold.
    std::string damaged = FileWithGold(50);
    if (c.flipBit) {
        // The XOR with 0x10 changes one bit of the middle byte and keeps the length, so a check of
        // the size alone cannot notice it. The other branch is the opposite case: each remaining
        // byte is right but the last one is gone.
        damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x10);
    } else {
        damaged.pop_back();
    }
    WriteBytes(Path(), damaged);
    if (c.temp) WriteBytes(Temp(), FileWithGold(*c.temp));
    if (c.backup) WriteBytes(Backup(), FileWithGold(*c.backup));
    Logs().Clear();

    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), c.loaded);

    const auto aside = Named("man.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // The time in the name is the device clock of the fixture, which this test leaves untouched,
    // so the name can be compared in full.
    EXPECT_EQ(aside[0], "man.dat.damaged-20240101T120000Z");
    // The copy must be the damaged bytes exactly, with no repair or rewriting on the way.
    EXPECT_EQ(ReadBytes(fs::path(Path()).parent_path() / aside[0]), damaged);
    // A copy loaded from "-tmp" takes the file's place at once; a "-bak" waits for the save.
    EXPECT_EQ(fs::exists(Path()), std::string(c.recoveredFrom) == "-tmp");

    const auto errors = Logs().Messages(LogLevel::Error);
    const std::string recovery = std::string(c.recoveredFrom).empty()
                                     ? std::string()
                                     : "[DataStorage] Recover " + Path() + " from " + Path() + c.recoveredFrom;
    // One line reports the damage and a second names the sibling used. When nothing intact is
    // found there is no second line.
    ASSERT_EQ(errors.size(), recovery.empty() ? 1u : 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("[DataStorage] Exception deserialize " + Path() + " as StorageDictionary: ", 0), 0u);
    EXPECT_NE(errors[0].find("kept as " + Path() + ".damaged-20240101T120000Z"), std::string::npos) << errors[0];
    if (!recovery.empty()) {
        EXPECT_EQ(errors[1], recovery);
    }

    // The first save writes the loaded content and leaves the damaged copy alone.
    storage.Save();
    // In the row without an intact copy this reads 0 again: the save wrote a fresh, valid file
    // instead of leaving the name empty.
    EXPECT_EQ(LoadGold(), c.loaded);
    EXPECT_EQ(Named("man.dat.damaged-"), aside);
    // The main name is a prefix of the damaged copy's name, so it sorts first. The list also shows
    // that the sibling used for the recovery is gone after the save.
    EXPECT_EQ(Named("man.dat"), (std::vector<std::string>{"man.dat", aside[0]}));
}

// The row with both siblings holds 30 in "-tmp" and 10 in "-bak" and expects 30, which fixes the
// order of preference. The last row has neither, so the storage starts with gold 0 and no recovery
// line.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTable,
    ::testing::Values(DamageCase{"FlippedBitWithBackup", true, std::nullopt, 10, 10, "-bak"},
                      DamageCase{"CutByteWithBackup", false, std::nullopt, 10, 10, "-bak"},
                      DamageCase{"FlippedBitWithTemporary", true, 30, std::nullopt, 30, "-tmp"},
                      DamageCase{"TemporaryIsNewerThanBackup", false, 30, 10, 30, "-tmp"},
                      DamageCase{"NothingIntact", true, std::nullopt, std::nullopt, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Recovery turns to the backup after the main file fails, and judges it by the same rule. Each
// file keeps its own name in front of ".damaged-", so the two listings below do not overlap.
TEST_F(SaveFileSequenceTest, ADamagedBackupIsSetAsideToo) {
    WriteBytes(Path(), "damaged");
    WriteBytes(Backup(), "damaged as well");
    BinaryDataStorage storage(Path());
    // The one entry is the level slot that an opening provides even when no content could be
    // loaded.
    EXPECT_EQ(storage.Count(), 1u);
    EXPECT_EQ(Named("man.dat.damaged-").size(), 1u);
    EXPECT_EQ(Named("man.dat-bak.damaged-").size(), 1u);
    // One error for each damaged file and none for a recovery, as there was nothing to recover
    // from.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);
}

TEST_F(SaveFileSequenceTest, OnlyTheThreeNewestDamagedCopiesOfAFileAreKept) {
    for (int i = 0; i < 5; ++i) {
        // The clock moves by one second per round, which gives each copy its own name and a clear
        // age.
        SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, i, Engine::DateTimeKind::Utc));
        WriteBytes(Path(), "damaged " + std::to_string(i));
        // The opening moves the damaged file away, so the next round writes a new main file
        // instead of replacing one not yet set aside.
        BinaryDataStorage storage(Path());
    }
    // Five copies were made, at seconds 0 to 4; those of seconds 0 and 1 are dropped.
    EXPECT_EQ(Named("man.dat.damaged-"),
              (std::vector<std::string>{"man.dat.damaged-20240101T120002Z", "man.dat.damaged-20240101T120003Z",
                                        "man.dat.damaged-20240101T120004Z"}));
    // Two damages within one second keep both.
    WriteBytes(Path(), "damaged again");
    { BinaryDataStorage storage(Path()); }
    // The clock still stands at second 4, whose name is taken, so the new copy gets the suffix
    // "-2". The longer name sorts behind the plain one and is therefore the last.
    EXPECT_EQ(Named("man.dat.damaged-").back(), "man.dat.damaged-20240101T120004Z-2");
    EXPECT_EQ(ReadBytes(Path() + ".damaged-20240101T120004Z-2"), "damaged again");
}

// The clock stands still here, so the time cannot tell which copy is older. Pruning must
// nevertheless spare the one just set aside, since the main file it came from no longer exists.
TEST_F(SaveFileSequenceTest, ManyDamagesInOneSecondNeverDropTheCopyJustMade) {
    for (int i = 1; i <= 6; ++i) {
        WriteBytes(Path(), "damaged " + std::to_string(i));
        BinaryDataStorage storage(Path());
        const auto aside = Named("man.dat.damaged-");
        // The counts run 1, 2, 3, 3, 3, 3: from the fourth round on, each new copy pushes one out.
        ASSERT_EQ(aside.size(), static_cast<std::size_t>(std::min(i, 3)));
        std::vector<std::string> contents;
        for (const std::string& name : aside) contents.push_back(ReadBytes(fs::path(Path()).parent_path() / name));
        // The copy is looked up by its content, which leaves open which suffix it received after
        // earlier ones were dropped.
        EXPECT_NE(std::find(contents.begin(), contents.end(), "damaged " + std::to_string(i)), contents.end())
            << "copy " << i << " is kept";
    }
}

// A half-written "-tmp" is the normal trace of a save cut short, not damage. It is therefore
// neither logged nor set aside, unlike a broken main file or backup, as long as the main file is
// intact.
TEST_F(SaveFileSequenceTest, AnIncompleteTemporaryIsSkippedAndReplaced) {
    SaveGold(10);
    const std::string complete = FileWithGold(20);
    WriteBytes(Temp(), complete.substr(0, complete.size() / 2));
    Logs().Clear();
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 10.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    EXPECT_TRUE(Named("man.dat-tmp.damaged-").empty());
    // The save has to get past the leftover file under the very name it writes to.
    storage.Save();
    EXPECT_EQ(Named("man.dat"), std::vector<std::string>{"man.dat"});
}

// A save killed between its flush and its renames leaves the older file beside a newer complete
// "-tmp" (500 and 900 gold). The start that recovers the 900 must not lose it when its own next
// save is cut short, at whichever step.
struct RecoveredSaveCase {
    const char* name;
    SaveStep step;
    SaveFault fault;
};

class RecoveredCopyTable : public SaveFileSequenceTest, public ::testing::WithParamInterface<RecoveredSaveCase> {
protected:
    // The folder a kill between the flush and the renames of a 900-gold save leaves behind.
    void KilledBetweenFlushAndRenames() {
        SaveGold(500);
        BinaryDataStorage storage(Path());
        storage.SetGold(900);
        // The crash comes before the first rename, so the 500 keeps the main name and the flushed
        // 900 stays in "-tmp".
        SaveFileSequence::InjectFaultForTests(SaveStep::MoveToBackup, SaveFault::Crash);
        EXPECT_THROW(storage.Save(), SaveFileError);
        // ASSERT_EQ leaves only this helper when it fails, not the test that called it.
        ASSERT_EQ(Named("man.dat"), (std::vector<std::string>{"man.dat", "man.dat-tmp"}));
    }
};

// A save begins by writing "-tmp", the very name that holds the only copy of the 900. The opening
// must therefore move that copy to the main name first; otherwise a cut during the write would
// leave just the old 500.
TEST_P(RecoveredCopyTable, TheRecoveredProgressSurvivesTheNextSaveBeingCutShort) {
    KilledBetweenFlushAndRenames();
    const RecoveredSaveCase& c = GetParam();
    {
        BinaryDataStorage recovered(Path());
        ASSERT_EQ(recovered.Gold().Value(), 900.0);
        // Killed, or out of space, during the save that follows, with no new progress in it.
        SaveFileSequence::InjectFaultForTests(c.step, c.fault);
        // The storage is destroyed right after this failed save, so the check below depends on the
        // files alone.
        EXPECT_THROW(recovered.Save(), SaveFileError);
    }
    EXPECT_EQ(LoadGold(), 900.0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RecoveredCopyTable,
    ::testing::Values(RecoveredSaveCase{"KilledWhileWritingTemporary", SaveStep::WriteTemporary, SaveFault::Crash},
                      // As a full disk or a file size limit fails it: after the truncation.
                      RecoveredSaveCase{"SyncFails", SaveStep::SyncTemporary, SaveFault::Fail},
                      RecoveredSaveCase{"MoveToBackupFails", SaveStep::MoveToBackup, SaveFault::Fail}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileSequenceTest, TheOpeningPutsALoadedTemporaryInPlaceBeforeAnySave) {
    SaveGold(500);
    WriteBytes(Temp(), FileWithGold(900));
    Logs().Clear();
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 900.0);
    // The exact list matters: the 500 file is intact, so using the newer copy is reported as a
    // recovery without any report of damage.
    EXPECT_EQ(Logs().Messages(LogLevel::Error),
              std::vector<std::string>{"[DataStorage] Recover " + Path() + " from " + Temp()});
    // The replaced 500 is not kept as a "-bak"; the rename over the main name leaves a single
    // file.
    EXPECT_EQ(Named("man.dat"), std::vector<std::string>{"man.dat"});
    EXPECT_EQ(ReadBytes(Path()), FileWithGold(900));
}

TEST_F(SaveFileSequenceTest, KilledAfterLoadingFromTheTemporaryTheNextStartLoadsItAgain) {
    SaveGold(500);
    WriteBytes(Temp(), FileWithGold(900));
    SaveFileSequence::InjectFaultForTests(SaveStep::AfterLoadingTemporary, SaveFault::Crash);
    // Braces are needed here. Written with parentheses, the statement would be read as the
    // declaration of a function named Path, and no storage would be opened.
    EXPECT_THROW(BinaryDataStorage{Path()}, SaveFileError);
    // The crash comes after the loading but before the rename, so both files are still as they
    // were and the next opening can repeat the recovery.
    EXPECT_EQ(Named("man.dat"), (std::vector<std::string>{"man.dat", "man.dat-tmp"}));

    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 900.0);
    // The second opening has put the 900 in place, so spoiling "-tmp" during this save can no
    // longer cost it.
    SaveFileSequence::InjectFaultForTests(SaveStep::WriteTemporary, SaveFault::Crash);
    EXPECT_THROW(storage.Save(), SaveFileError);
    EXPECT_EQ(LoadGold(), 900.0);
}

// A failed rename, unlike a crash, lets the opening finish: the 900 is in memory but on disk still
// only in "-tmp". Each save must first retry the rename and give up if it fails, because writing
// would truncate that only copy.
TEST_F(SaveFileSequenceTest, ALoadedTemporaryThatCannotBePutInPlaceHoldsBackEverySaveUntilItIs) {
    SaveGold(500);
    WriteBytes(Temp(), FileWithGold(900));
    SaveFileSequence::InjectFaultForTests(SaveStep::AfterLoadingTemporary, SaveFault::Fail);
    Logs().Clear();
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 900.0);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[DataStorage] Cannot put " + Temp() + " in place: cannot rename"));
    EXPECT_EQ(Named("man.dat"), (std::vector<std::string>{"man.dat", "man.dat-tmp"}));

    // While it still fails, the save writes nothing.
    SaveFileSequence::InjectFaultForTests(SaveStep::AfterLoadingTemporary, SaveFault::Fail);
    EXPECT_THROW(storage.Save(), SaveFileError);
    EXPECT_EQ(ReadBytes(Temp()), FileWithGold(900));
    EXPECT_EQ(ReadBytes(Path()), FileWithGold(500));

    // The retry before the write succeeds; then a kill during that write still leaves the 900.
    SaveFileSequence::InjectFaultForTests(SaveStep::WriteTemporary, SaveFault::Crash);
    // This exception comes from the later step: the rename has succeeded by now, and the crash
    // hits the writing of a new "-tmp" beside a main file that already holds the 900.
    EXPECT_THROW(storage.Save(), SaveFileError);
    EXPECT_EQ(LoadGold(), 900.0);
}

// A "-bak" beside an intact main file is a leftover of a save that ended before deleting it. Being
// the older copy it is ignored on opening, in contrast to a complete "-tmp", and the next save
// removes it.
TEST_F(SaveFileSequenceTest, FileAndOlderBackupBothPresentLoadsTheFile) {
    SaveGold(20);
    WriteBytes(Backup(), FileWithGold(10));
    Logs().Clear();
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 20.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    storage.Save();
    EXPECT_FALSE(fs::exists(Backup()));
}

// A file that exists but cannot be read is not damage: it is neither replaced nor set aside.
struct UnreadableCase {
    const char* name;
    bool directory;  // else a read failure injected in the storage layer
};

class UnreadableFileTable : public SaveFileSequenceTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Content that cannot be read may still be good, so the storage opens without it, remembers the
// reason and refuses each later attempt to save or take a snapshot. The backup of 5 gold is there
// to show that recovery does not start either.
TEST_P(UnreadableFileTable, IsReportedAndNeverOverwritten) {
    SaveGold(10);
    std::string before;
    if (GetParam().directory) {
        fs::remove(Path());
        fs::create_directory(Path());
    } else {
        // Read before the failure is armed, to have the true content for the comparison at the
        // end.
        before = ReadBytes(Path());
        SaveFileSequence::InjectReadFailureForTests(Path(), EIO);
    }
    WriteBytes(Backup(), FileWithGold(5));
    Logs().Clear();

    BinaryDataStorage storage(Path());
    // An assertion rather than an expectation, since the lines below dereference the optional.
    ASSERT_TRUE(storage.ReadError().has_value());
    const std::string reason = GetParam().directory ? "Is a directory" : "Input/output error";
    EXPECT_EQ(*storage.ReadError(), Path() + ": " + reason);
    EXPECT_EQ(Logs().Messages(LogLevel::Error),
              std::vector<std::string>{"[DataStorage] Cannot read " + Path() + ": " + reason});
    EXPECT_EQ(storage.Count(), 1u) << "nothing is taken from an older copy either";

    storage.SetGold(99);
    // Values can still be changed in memory; the refusal comes with the save. Its type differs
    // from SaveFileError, which stands for a save that was tried and broke.
    EXPECT_THROW(storage.Save(), SaveRefusedError);
    EXPECT_THROW(static_cast<void>(storage.SnapshotBytes()), SaveRefusedError);
    if (GetParam().directory) {
        EXPECT_TRUE(fs::is_directory(Path()));
    } else {
        SaveFileSequence::ClearFaultForTests();
        EXPECT_EQ(ReadBytes(Path()), before);
    }
    // No "-tmp" appears, so the refusal comes before the first byte is written, and the backup is
    // left alone.
    EXPECT_EQ(Named("man.dat"), (std::vector<std::string>{"man.dat", "man.dat-bak"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFileTable,
                         ::testing::Values(UnreadableCase{"InjectedReadFailure", false},
                                           UnreadableCase{"DirectoryInPlaceOfTheFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileSequenceTest, AFileLongerThanAnySaveIsDamagedWithoutBeingRead) {
    {
        // Only creates the empty file, because resize_file needs an existing one.
        std::ofstream out(Path(), std::ios::binary);
    }
    // 100 * 1024 * 1024 is 104857600, the size quoted in the expected message.
    fs::resize_file(Path(), 100u * 1024u * 1024u);
    // Were it read, this would make it an unreadable file instead of a damaged one.
    SaveFileSequence::InjectReadFailureForTests(Path(), EIO);
    BinaryDataStorage storage(Path());
    // The size alone must settle the matter: the file counts as damaged and is set aside, and no
    // read error is recorded.
    EXPECT_FALSE(storage.ReadError().has_value());
    EXPECT_EQ(Named("man.dat.damaged-").size(), 1u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "a file of 104857600 bytes is longer than a save file can be"));
}

TEST_F(SaveFileSequenceTest, AnyCopyOfASaveIsFoundBeforeAndAfterTheOpeningRecoversIt) {
    EXPECT_FALSE(SaveFileSequence::HasAnyCopy(Path()));
    // Two near misses: the first name begins with "man.dat" and the second ends with it, but
    // neither is a copy of this save.
    WriteBytes(FileUtils::GetDocumentPath("man.dat.txt"), "another file");
    WriteBytes(FileUtils::GetDocumentPath("woman.dat"), FileWithGold(5));
    EXPECT_FALSE(SaveFileSequence::HasAnyCopy(Path()));
    for (const std::string& sibling : {Backup(), Temp()}) {
        WriteBytes(sibling, FileWithGold(5));
        EXPECT_TRUE(SaveFileSequence::HasAnyCopy(Path())) << sibling;
        // Removed at once, so that each sibling has to be found by itself.
        fs::remove(sibling);
    }
    WriteBytes(Path(), "damaged");
    EXPECT_TRUE(SaveFileSequence::HasAnyCopy(Path()));
    { BinaryDataStorage storage(Path()); }  // sets the damaged file aside
    EXPECT_FALSE(fs::exists(Path()));
    // Only the copy set aside is left now, and it still counts as a trace of the save.
    EXPECT_TRUE(SaveFileSequence::HasAnyCopy(Path()));
}

TEST_F(SaveFileSequenceTest, NoFileGivesOnlyTheLevelSlot) {
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Count(), 1u);
    EXPECT_EQ(storage.Level().Value(), 1);
    EXPECT_EQ(storage.Gold().Value(), 0.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    EXPECT_FALSE(fs::exists(Path())) << "opening writes nothing";
}

TEST_F(SaveFileSequenceTest, LevelStoredAsZeroReadsOneAfterReopening) {
    {
        BinaryDataStorage storage(Path());
        // Zero is accepted by the setter and by the save; it is the next opening that turns it
        // into the lowest level, 1.
        storage.SetLevel(0);
        storage.Save();
    }
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Level().Value(), 1);
}

TEST_F(SaveFileSequenceTest, SavingTheSameContentTwiceGivesIdenticalBytes) {
    BinaryDataStorage storage(Path());
    // The key is given explicitly. If a save or a load chose a new key, the masked bytes would
    // differ even with the gold unchanged.
    storage.SetGold(Vesk::SecuredDouble(0x1234, 1.5e9));
    storage.SetXP(3.25);
    storage.Set("name", std::string("Ann"));
    storage.Save();
    const std::string first = ReadBytes(Path());
    storage.Save();
    EXPECT_EQ(ReadBytes(Path()), first);

    // Loading and saving again must also reproduce the file, so neither the order of the entries
    // nor their stored form may change on the way through memory.
    BinaryDataStorage reloaded(Path());
    reloaded.Save();
    EXPECT_EQ(ReadBytes(Path()), first);
}

TEST_F(SaveFileSequenceTest, SaveToAnotherPathAndSaveOfNone) {
    BinaryDataStorage storage(Path());
    storage.SetGold(7);
    const std::string other = FileUtils::GetDocumentPath("copy.dat");
    storage.Save(other);
    // The storage was opened on the main path, but a save to another path must not create a file
    // there.
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_EQ(BinaryDataStorage(other).Gold().Value(), 7.0);

    // A try block instead of EXPECT_THROW, because the message is compared too. FAIL covers the
    // case that nothing is raised.
    try {
        storage.Save(std::nullopt);
        FAIL() << "saving none must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot save NULL to " + Path());
    }
    EXPECT_FALSE(fs::exists(Path()));
}

}  // namespace
