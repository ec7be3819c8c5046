/*
 * Checks a queue that stores items while it has no handler and hands them over once one is set.
 * Setting a handler delivers the backlog at once and in order, and later items go straight
 * through. An item leaves the queue before its handler runs, which decides what remains when that
 * handler throws or detaches itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/events/EventQueue.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::LogLevel;
using TestSupport::LogCapture;
using Queue = Vesk::EventQueue<std::string>;

TEST(EventQueue, HoldsItemsUntilAHandlerIsSetThenPassesThem) {
    LogCapture capture;
    Queue queue;
    std::vector<std::string> got;
    queue.Queue("a");
    queue.Queue("b");
    queue.Queue("c");
    // Storing an item without a handler logs one Info line, so three items give three.
    EXPECT_EQ(capture.Count(LogLevel::Info), 3u);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "No Handler. Queue event"));
    EXPECT_EQ(capture.Entries()[0].message.rfind("[Vesk.EventQueue<", 0), 0u) << capture.Entries()[0].message;

    capture.Clear();
    queue.SetHandler([&](const std::string& s) { got.push_back(s); });
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c"}));
    auto lines = capture.Messages(LogLevel::Info);
    // The backlog is announced once, not per item.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("] Delivering queued events"), std::string::npos);
    EXPECT_EQ(queue.Count(), 0u);

    capture.Clear();
    queue.Queue("d");
    EXPECT_EQ(got.back(), "d");
    EXPECT_TRUE(capture.Entries().empty());

    queue.SetHandler(nullptr);
    queue.Queue("e");
    // Still a, b, c and d: after the handler is cleared, "e" is stored.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "No Handler. Queue event"));
}

TEST(EventQueue, SettingAHandlerWithNothingQueuedLogsNothing) {
    LogCapture capture;
    Queue queue;
    queue.SetHandler([](const std::string&) {});
    queue.SetHandler(nullptr);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(EventQueue, AThrowingHandlerNeverGetsAnItemTwice) {
    LogCapture capture;
    Queue queue;
    for (const char* item : {"p0", "p1", "p2", "p3"}) queue.Queue(item);
    std::vector<std::string> granted;
    // Builds a handler that throws on one chosen item. The text is copied into the returned lambda
    // because the parameter is gone once this returns.
    auto failOn = [&](std::string bad) {
        return [&granted, bad](const std::string& s) {
            if (s == bad) throw std::runtime_error("grant failed");
            granted.push_back(s);
        };
    };
    EXPECT_THROW(queue.SetHandler(failOn("p2")), std::runtime_error);
    EXPECT_EQ(granted, (std::vector<std::string>{"p0", "p1"}));
    EXPECT_EQ(queue.Count(), 1u);  // p3 waits; p2 is not retried

    queue.SetHandler(nullptr);
    // No item is called "none", so this handler accepts whatever is left, which is p3.
    queue.SetHandler(failOn("none"));
    EXPECT_EQ(granted, (std::vector<std::string>{"p0", "p1", "p3"}));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(EventQueue, AHandlerThatDetachesItselfLeavesTheRestQueued) {
    Queue queue;
    for (const char* item : {"a", "b", "c"}) queue.Queue(item);
    std::vector<std::string> got;
    // The handler is cleared from within its own call. Delivery must notice this after "a" and
    // stop, leaving two items.
    queue.SetHandler([&](const std::string& s) {
        got.push_back(s);
        queue.SetHandler(nullptr);
    });
    EXPECT_EQ(got, (std::vector<std::string>{"a"}));
    EXPECT_EQ(queue.Count(), 2u);
    EXPECT_FALSE(queue.Handler());
}

}  // namespace
