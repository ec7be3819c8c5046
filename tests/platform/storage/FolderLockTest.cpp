// One game at a time on a document folder.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/storage/DocumentFolder.h"
#include "platform/storage/FolderLock.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::FolderLock;

// Points the document folder at a temporary directory before the test body runs, so the lock file
// is made there and not in a player's folder.
class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::DocumentFolder::SetForTests(temp_.Path()); }
    void TearDown() override {
        // The held lock is process-wide state, so one left over would carry into the next test.
        FolderLock::ReleaseForTests();
        Engine::DocumentFolder::Reset();
    }
    std::string LockFile() const { return (temp_ / std::string(FolderLock::LockFileName)).string(); }

    // Whether another process could take the lock now (a child tries, as a second game would).
    bool AnotherProcessCanLock() const {
        const pid_t child = ::fork();
        // The child opens the file itself because flock belongs to the open file description: a
        // descriptor inherited from the parent would share its lock. _exit skips the copied test
        // runner's exit handlers.
        if (child == 0) {
            const int fd = ::open(LockFile().c_str(), O_RDWR | O_CREAT, 0644);
            ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal counts as unable to lock.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    TestSupport::TempDir temp_;
};

TEST_F(FolderLockTest, TheLockIsHeldUntilReleasedAndTakenOnlyOnce) {
    EXPECT_TRUE(AnotherProcessCanLock());
    EXPECT_EQ(FolderLock::Acquire(), std::nullopt);
    EXPECT_FALSE(AnotherProcessCanLock());
    EXPECT_EQ(FolderLock::Acquire(), std::nullopt) << "the holder asking again is no second game";
    FolderLock::ReleaseForTests();
    EXPECT_TRUE(AnotherProcessCanLock()) << "released as an exit releases it; the file may stay";
}

TEST_F(FolderLockTest, ASecondGameOnTheFolderIsRefusedWithOneLineNamingIt) {
    // The other game: a lock on the same file through its own descriptor.
    const int other = ::open(LockFile().c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    // Two separate opens conflict even within one process, so no child is needed here.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(FolderLock::Acquire(),
              "Another game is running on the document folder '" + temp_.Path().string() + "'");
    ::close(other);
    // Closing the only descriptor dropped the other lock.
    EXPECT_EQ(FolderLock::Acquire(), std::nullopt) << "once the other game is gone";
}

}  // namespace
