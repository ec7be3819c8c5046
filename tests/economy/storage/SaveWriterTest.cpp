// The background writer of save files: order, replacement of a queued snapshot, waiting, and
// failures handed back rather than lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/storage/SaveWriter.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Checks that snapshots queued for a path are written in the background, with the outcome of each
// write handed back as a result. Ready-made file contents go in through Enqueue, Wait blocks until
// the queue is worked off, and only then are files and results examined. Holding the writer keeps
// snapshots queued, so replacement and order can be tested without depending on thread timing.
// Most tests own a writer; the last one uses the shared instance, whose results it must empty
// itself.
class SaveWriterTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        SaveFileSequence::ClearFaultForTests();
        EngineFixture::TearDown();
    }

    static std::string Bytes(double gold) {
        StorageDictionary content;
        content.emplace("__gold__", Vesk::SecuredDouble(gold));
        return BinarySerializer().Serialize(content);
    }
    static double GoldIn(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        return std::get<Vesk::SecuredDouble>(BinarySerializer().Deserialize(bytes).at("__gold__")).Value();
    }
    std::string A() const { return FileUtils::GetDocumentPath("a.dat"); }
    std::string B() const { return FileUtils::GetDocumentPath("b.dat"); }
};

// The second snapshot for A takes over the first one's place ahead of B, so two writes remain and
// 1 is never written.
TEST_F(SaveWriterTest, ANewerSnapshotReplacesTheQueuedOneInItsPlace) {
    SaveWriter writer;
    writer.HoldForTests(true);
    writer.Enqueue(A(), Bytes(1));
    writer.Enqueue(B(), Bytes(2));
    writer.Enqueue(A(), Bytes(3));
    EXPECT_EQ(writer.Queued(), 2u);
    EXPECT_FALSE(fs::exists(A()));
    // Must come before Wait, as a held writer leaves its queue untouched.
    writer.HoldForTests(false);
    writer.Wait();

    EXPECT_EQ(GoldIn(A()), 3.0);
    EXPECT_EQ(GoldIn(B()), 2.0);
    const auto results = writer.TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].path, A());
    EXPECT_EQ(results[1].path, B());
    EXPECT_FALSE(results[0].error || results[1].error);
    EXPECT_FALSE(writer.HasResults());
}

// Four threads compete for two paths; a file mixing two snapshots would fail to deserialize in
// GoldIn.
TEST_F(SaveWriterTest, SnapshotsOfManyThreadsAreWrittenWholeAndTheLastOneWins) {
    SaveWriter writer;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&writer, t, this] {
            for (int i = 0; i < 50; ++i) writer.Enqueue(t % 2 == 0 ? A() : B(), Bytes(t * 1000 + i));
        });
    }
    for (auto& thread : threads) thread.join();
    // Queued after the joins, so it is surely the last for A.
    writer.Enqueue(A(), Bytes(-1));
    writer.Wait();
    EXPECT_EQ(GoldIn(A()), -1.0);
    const double b = GoldIn(B());
    // Threads 1 and 3 write B, each ending with i = 49, so 1049 or 3049 comes last.
    EXPECT_TRUE(b == 1049.0 || b == 3049.0) << b;
    for (const auto& result : writer.TakeResults()) EXPECT_FALSE(result.error) << *result.error;
}

TEST_F(SaveWriterTest, AFailureComesBackAsAResultAndTheNextSnapshotIsStillWritten) {
    SaveWriter writer;
    // The fault strikes the first write only, which is A's because it was queued first.
    SaveFileSequence::InjectFaultForTests(SaveStep::MoveTemporary);
    writer.Enqueue(A(), Bytes(1));
    writer.Enqueue(B(), Bytes(2));
    writer.Wait();
    const auto results = writer.TakeResults();
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].error.has_value());
    EXPECT_EQ(*results[0].error, "cannot rename into place " + A() + "-tmp: Input/output error");
    EXPECT_FALSE(results[1].error);
    EXPECT_EQ(GoldIn(B()), 2.0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u) << "the writer thread reports, it does not log";
}

TEST_F(SaveWriterTest, NothingQueuedIsLostWhenTheWriterEnds) {
    {
        SaveWriter writer;
        // Still held when the block ends, so the destructor itself has to see both snapshots
        // written.
        writer.HoldForTests(true);
        writer.Enqueue(A(), Bytes(7));
        writer.Enqueue(B(), Bytes(8));
    }
    EXPECT_EQ(GoldIn(A()), 7.0);
    EXPECT_EQ(GoldIn(B()), 8.0);
}

TEST_F(SaveWriterTest, OpeningAFileReadsTheSnapshotStillOnItsWay) {
    // The storage is given no writer, so the snapshot has to be in the shared one to be found.
    SaveWriter::Instance().Enqueue(A(), Bytes(5));
    BinaryDataStorage storage(A());
    EXPECT_EQ(storage.Gold().Value(), 5.0);
    // Emptied so that the result does not reach a later user of the shared writer.
    static_cast<void>(SaveWriter::Instance().TakeResults());
}

}  // namespace
