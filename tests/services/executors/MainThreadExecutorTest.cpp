/*
 * Checks the process-wide queue that worker threads and the main thread post to, and that
 * MainThreadExecutor components empty on the main thread. Each running component takes one action
 * per frame, in posting order, and an action that fails still uses up its turn. Tests post through
 * the static Queue, step frames and compare what ran and when. The queue belongs to no single
 * component, so actions stay in it while none is running.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "services/executors/MainThreadExecutor.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Time;

class MainThreadExecutorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        executor = MakeObjectWith<MainThreadExecutor>("Executors");
        // The queue lives for the process: leave nothing from an earlier test in it.
        while (MainThreadExecutor::Pending() > 0) Step();
    }

    MainThreadExecutor* executor = nullptr;
};

TEST_F(MainThreadExecutorTest, OneActionRunsPerFrameInPostingOrder) {
    std::vector<std::string> ran;
    for (const char* name : {"a", "b", "c"}) {
        // The name is copied into the action because the loop variable has moved on by the time it
        // runs.
        MainThreadExecutor::Instance()->Queue([&ran, name] {
            ran.push_back(std::string(name) + std::to_string(Time::frameCount()));
        });
    }
    // Taken from the current count, since SetUp may already have stepped frames to empty the
    // queue.
    const std::int64_t first = Time::frameCount() + 1;
    RunFrames(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"a" + std::to_string(first), "b" + std::to_string(first + 1),
                                             "c" + std::to_string(first + 2)}));
}

TEST_F(MainThreadExecutorTest, ActionsFromWorkerThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 25;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // main thread only
    bool offMain = false;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                MainThreadExecutor::Queue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) offMain = true;
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    // Joining first means that all 4 * 25 = 100 posts are in the queue before it is counted.
    for (std::thread& worker : workers) worker.join();
    ASSERT_EQ(MainThreadExecutor::Pending(), static_cast<std::size_t>(kThreads * kPerThread));

    // 99 frames leave exactly one action, which the single step below takes. Running all 100 at
    // once would not show that each frame takes just one.
    RunFrames(kThreads * kPerThread - 1);
    EXPECT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread - 1)) << "exactly one per frame";
    Step();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_FALSE(offMain);
    std::map<int, int> next;
    // A new map entry starts at 0, so each thread's numbers must come as 0, 1, 2 and so on. How
    // the threads mix with one another is left open.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;
}

TEST_F(MainThreadExecutorTest, AnActionMayWaitForAWorkerThatPostsToTheQueue) {
    std::mutex lock;
    std::condition_variable postedSignal;
    bool posted = false;
    bool waited = false;
    std::vector<std::string> ran;  // main thread only
    // Declared outside the action so that it can be joined after the step that started it.
    std::thread worker;
    MainThreadExecutor::Queue([&] {
        worker = std::thread([&] {
            // If the executor held the queue's lock while running an action, this post would block
            // until the waiting action ended, and that action is waiting for this thread.
            MainThreadExecutor::Queue([&] { ran.push_back("worker's action"); });
            std::lock_guard guard(lock);
            posted = true;
            postedSignal.notify_all();
        });
        // Bounded, so that a deadlock shows as a failed wait instead of a hung test.
        std::unique_lock guard(lock);
        // Returns the predicate's value, so a timeout leaves waited false. The predicate also
        // covers a worker that signals before the wait begins.
        waited = postedSignal.wait_for(guard, std::chrono::seconds(5), [&] { return posted; });
        ran.push_back("waiting action");
    });
    Step();
    worker.join();
    EXPECT_TRUE(waited) << "the worker could not post while the action ran";
    EXPECT_EQ(ran, (std::vector<std::string>{"waiting action"})) << "one action per frame";
    // The worker's action was posted during the previous frame, whose one turn was already taken,
    // so it runs in this one.
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"waiting action", "worker's action"}));
}

TEST_F(MainThreadExecutorTest, AnActionPostingFromTheMainThreadDoesNotBlockAndRunsLater) {
    std::vector<std::int64_t> frames;
    MainThreadExecutor::Queue([&] {
        frames.push_back(Time::frameCount());
        // Posted while its parent is still running on the same thread. It goes behind the parent
        // in the queue and runs one frame later.
        MainThreadExecutor::Queue([&] { frames.push_back(Time::frameCount()); });
    });
    RunFrames(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(MainThreadExecutorTest, AFailingOrEmptyActionIsDroppedAndLaterOnesStillRun) {
    std::vector<std::string> ran;
    MainThreadExecutor::Queue([] { throw std::runtime_error("action failed"); });
    MainThreadExecutor::Queue(nullptr);
    MainThreadExecutor::Queue([&] { ran.push_back("after"); });
    // The two frames go to the throwing action and the empty one, which log one error each.
    // "after" is third in line and has not run yet.
    RunFrames(2);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "action failed"));
    EXPECT_TRUE(ran.empty());

    // The lock was released on the way out: another thread can post at once.
    std::thread([&] { MainThreadExecutor::Queue([&] { ran.push_back("from worker"); }); }).join();
    RunFrames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "from worker"}));
    EXPECT_EQ(MainThreadExecutor::Pending(), 0u);
}

TEST_F(MainThreadExecutorTest, ActionsWaitWhileNoComponentRuns) {
    int ran = 0;
    // Posting needs no running component: the action stays pending for three frames and runs in
    // the first step after the component is enabled again.
    executor->SetEnabled(false);
    MainThreadExecutor::Queue([&] { ++ran; });
    RunFrames(3);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(MainThreadExecutor::Pending(), 1u);
    executor->SetEnabled(true);
    Step();
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThreadExecutorTest, TheFirstComponentIsTheInstanceUntilItIsDestroyedButEveryOneDrains) {
    EXPECT_EQ(MainThreadExecutor::Instance(), executor);
    auto* second = MakeObjectWith<MainThreadExecutor>("Second");
    EXPECT_EQ(MainThreadExecutor::Instance(), executor);

    int ran = 0;
    // Eight are enough for the steps below: two in the first, at most two in the one that
    // destroys, and one in the next, so an empty queue cannot hide a component that stopped
    // draining.
    for (int i = 0; i < 8; ++i) MainThreadExecutor::Queue([&] { ++ran; });
    Step();
    EXPECT_EQ(ran, 2) << "each component takes one action per frame from the shared queue";

    Engine::Object::Destroy(executor->sceneObject());
    Step();
    EXPECT_EQ(MainThreadExecutor::Instance(), nullptr);
    // Counted afresh, so the check does not depend on whether the destroyed component still took
    // an action in its last frame.
    const int before = ran;
    Step();
    EXPECT_EQ(ran, before + 1) << "the unregistered one goes on draining";

    auto* third = MakeObjectWith<MainThreadExecutor>("Third");
    EXPECT_EQ(MainThreadExecutor::Instance(), third);
    EXPECT_NE(third, second);
}

}  // namespace
