/*
 * Checks that a file is replaced whole or not at all. The new content goes to a sibling, is synced
 * and is renamed over the target, and then the folder is synced; a test arms a fault for one of
 * these steps, writes, and looks at the target, the sibling and the log. Fail reports the error
 * and cleans up the sibling, whereas Crash stops on the spot and leaves it behind. An armed fault
 * is used up by the write it hits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;
using Engine::AtomicWriteFault;
using Engine::AtomicWriteStep;
using Engine::LogLevel;

class AtomicFileTest : public ::testing::Test {
protected:
    // The fault belongs to no object of the test, so one that no write has used up could strike
    // the next test.
    void TearDown() override { AtomicFile::ClearFaultForTests(); }
    fs::path Target() const { return temp_ / "universe.dat"; }

    TestSupport::TempDir temp_;
    TestSupport::LogCapture log_;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeContentWithoutLeavingTheSibling) {
    // The length is passed because the text holds a zero byte: 3 + 1 + 3 + 1 + 1 = 9. The contents
    // shrink from 13 to 9 to 0 bytes, so a tail left over from the longer one would show.
    const std::vector<std::string> contents = {"first version", std::string("bin\0ary\xff\n", 9), "", "short"};
    for (const auto& content : contents) {
        ASSERT_TRUE(AtomicFile::WriteAll(Target(), content));
        EXPECT_EQ(AtomicFile::ReadAll(Target()), content);
        EXPECT_FALSE(fs::exists(AtomicFile::TemporarySibling(Target())));
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(AtomicFileTest, ReadingMissingFileIsQuietButOtherFailuresAreLogged) {
    EXPECT_FALSE(AtomicFile::ReadAll(temp_ / "absent").has_value());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);

    fs::create_directory(temp_ / "folder");
    EXPECT_FALSE(AtomicFile::ReadAll(temp_ / "folder").has_value());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, (temp_ / "folder").string()));
}

TEST_F(AtomicFileTest, FailedStepBeforeRenameLeavesTargetUntouchedAndRemovesSibling) {
    // SyncFolder is left out: by then the rename has already put the new content in place.
    for (auto step : {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write, AtomicWriteStep::SyncTemporary,
                      AtomicWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Succeeds only if the fault of the round before is used up.
        ASSERT_TRUE(AtomicFile::WriteAll(Target(), "old content"));
        log_.Clear();
        AtomicFile::InjectFaultForTests(step, AtomicWriteFault::Fail);
        EXPECT_FALSE(AtomicFile::WriteAll(Target(), "new content"));
        EXPECT_EQ(AtomicFile::ReadAll(Target()), "old content");
        EXPECT_FALSE(fs::exists(AtomicFile::TemporarySibling(Target())));
        ASSERT_EQ(log_.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, Target().string()));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "Input/output error"));
    }
}

TEST_F(AtomicFileTest, FailedFolderSyncIsReportedThoughTheNewContentIsInPlace) {
    ASSERT_TRUE(AtomicFile::WriteAll(Target(), "old content"));
    AtomicFile::InjectFaultForTests(AtomicWriteStep::SyncFolder, AtomicWriteFault::Fail);
    // False does not prove that the old content is still there: the rename came before the step
    // that failed.
    EXPECT_FALSE(AtomicFile::WriteAll(Target(), "new content"));
    EXPECT_EQ(AtomicFile::ReadAll(Target()), "new content");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, temp_.Path().string()));
}

TEST_F(AtomicFileTest, CrashBeforeRenameKeepsOldContentAndNextWriteSucceeds) {
    ASSERT_TRUE(AtomicFile::WriteAll(Target(), "old content"));
    AtomicFile::InjectFaultForTests(AtomicWriteStep::Rename, AtomicWriteFault::Crash);
    EXPECT_FALSE(AtomicFile::WriteAll(Target(), "new content that never landed"));
    EXPECT_EQ(AtomicFile::ReadAll(Target()), "old content");
    EXPECT_EQ(AtomicFile::ReadAll(AtomicFile::TemporarySibling(Target())), "new content that never landed");

    // The fault is spent; the leftover sibling is truncated, not appended to.
    ASSERT_TRUE(AtomicFile::WriteAll(Target(), "next"));
    EXPECT_EQ(AtomicFile::ReadAll(Target()), "next");
    EXPECT_FALSE(fs::exists(AtomicFile::TemporarySibling(Target())));
}

TEST_F(AtomicFileTest, CrashMidWriteLeavesOnlyAPartialSibling) {
    ASSERT_TRUE(AtomicFile::WriteAll(Target(), "old content"));
    AtomicFile::InjectFaultForTests(AtomicWriteStep::Write, AtomicWriteFault::Crash);
    EXPECT_FALSE(AtomicFile::WriteAll(Target(), "new content"));
    EXPECT_EQ(AtomicFile::ReadAll(Target()), "old content");
    // The sibling exists but is empty, as the fault strikes before a byte is written; a missing
    // file would give no value instead.
    EXPECT_EQ(AtomicFile::ReadAll(AtomicFile::TemporarySibling(Target())), "");
}

TEST_F(AtomicFileTest, RealSystemFailuresAreLoggedWithPathAndReason) {
    struct Case {
        const char* name;
        fs::path target;
        const char* reason;
    };
    // The child keeps the folder from being empty, and it must still be there after the write has
    // failed.
    fs::create_directories(temp_ / "occupied" / "child");
    const std::vector<Case> cases = {
        {"missing folder", temp_ / "no-such-folder" / "file.dat", "No such file or directory"},
        {"target is a non-empty folder", temp_ / "occupied", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        EXPECT_FALSE(AtomicFile::WriteAll(c.target, "bytes"));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.target.string()));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.reason));
        EXPECT_FALSE(fs::exists(AtomicFile::TemporarySibling(c.target)));
    }
    EXPECT_TRUE(fs::is_directory(temp_ / "occupied" / "child"));
}

}  // namespace
