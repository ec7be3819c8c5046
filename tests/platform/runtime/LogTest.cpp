/*
 * Logs through the Info, Warning and Error calls and reads back what the sinks received, either
 * through LogCapture or through a sink added by hand. A line may carry a context object, whose
 * text reaches the sink as a field of its own. Error lines are also counted and kept outside the
 * sinks, in state that outlives a test, so the test that reads them resets them first.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

// A context with plain ASCII text, which must come through unchanged.
struct NamedThing : Engine::ILogContext {
    std::string LogContextText() const override { return "Hero (Vesk.Avatar)"; }
};

TEST(Log, ChannelsAndContextReachTheSinks) {
    TestSupport::LogCapture capture;
    NamedThing thing;
    Engine::Log::Info("hello");
    Engine::Log::Warning("careful", &thing);
    Engine::Log::Error("broken");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Info);
    // No context was passed, and the entry shows that as an empty text.
    EXPECT_EQ(entries[0].context, "");
    EXPECT_EQ(entries[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(entries[1].context, "Hero (Vesk.Avatar)");
    EXPECT_EQ(entries[2].message, "broken");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
}

struct DamagedName : Engine::ILogContext {
    // 0xC3 opens a two-byte UTF-8 sequence, but the space after it cannot continue one, so this
    // single byte is malformed.
    std::string LogContextText() const override { return "Hero\xC3 (Vesk.Avatar)"; }
};

TEST(Log, BytesThatAreNotUtf8ReachTheSinksEscaped) {
    TestSupport::LogCapture capture;
    DamagedName thing;
    Engine::Log::Error("read 'caf\xC3\xA9 \xFF\xFE'", &thing);
    ASSERT_EQ(capture.Entries().size(), 1u);
    // C3 A9 is a well-formed character and stays as it is. FF and FE occur nowhere in UTF-8, so
    // each becomes four printable characters, a backslash, an x and two hex digits.
    EXPECT_EQ(capture.Entries()[0].message, "read 'caf\xC3\xA9 \\xFF\\xFE'");
    EXPECT_EQ(capture.Entries()[0].context, "Hero\\xC3 (Vesk.Avatar)");
}

TEST(Log, LinesFromManyThreadsArriveWholeWithDistinctThreadIds) {
    TestSupport::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) Engine::Log::Info("thread " + std::to_string(t));
        });
    // All lines must have been logged before the entries are read, hence the joins first.
    for (auto& th : threads) th.join();
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 400u);
    std::set<std::uint64_t> ids;
    for (const auto& e : entries) ids.insert(e.threadId);
    EXPECT_EQ(ids.size(), 4u);
    // The test's own thread logged nothing here, so its id must not be among the four.
    EXPECT_EQ(ids.count(Engine::CurrentThreadId()), 0u);
}

TEST(Log, ErrorLinesAreCountedOnEveryThreadAndTheFirstOnesKeptAsTheConsoleShowsThem) {
    // Errors logged by earlier tests would otherwise add to the total checked below.
    Engine::Log::ResetErrorLines();
    Engine::Log::SetConsoleEnabled(false);
    NamedThing thing;
    Engine::Log::Info("fine");
    Engine::Log::Warning("careful");
    Engine::Log::Error("broken", &thing);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 25; ++i) Engine::Log::Error("worker failed");
        });
    for (auto& th : threads) th.join();
    // One error from this thread and 4 times 25 from the workers make 101.
    EXPECT_EQ(Engine::Log::ErrorLineCount(), 101u) << "warnings and info lines are not counted";
    const std::vector<std::string> kept = Engine::Log::ErrorLines();
    ASSERT_EQ(kept.size(), Engine::Log::kKeptErrorLines) << "the count goes on, the lines kept stop";
    EXPECT_EQ(kept[0], "broken [Hero (Vesk.Avatar)]");
    // The workers all log the same text, so this holds whichever of them came first.
    EXPECT_EQ(kept[1], "worker failed");
    Engine::Log::ResetErrorLines();
    EXPECT_EQ(Engine::Log::ErrorLineCount(), 0u);
    EXPECT_TRUE(Engine::Log::ErrorLines().empty());
    Engine::Log::SetConsoleEnabled(true);
}

TEST(Log, RemovedSinkNoLongerReceives) {
    std::vector<std::string> got;
    // The sink holds got by reference and must therefore be removed before got goes out of scope.
    int id = Engine::Log::AddSink([&](const Engine::LogEntry& e) { got.push_back(e.message); });
    Engine::Log::SetConsoleEnabled(false);
    Engine::Log::Info("one");
    Engine::Log::RemoveSink(id);
    Engine::Log::Info("two");
    EXPECT_EQ(got, std::vector<std::string>{"one"});
}

}  // namespace
