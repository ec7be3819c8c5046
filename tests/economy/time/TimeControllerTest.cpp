/*
 * Checks the clock that asks a time server in the background and then carries the answer forward
 * by real time. Synchronize starts an attempt on an Executor in the scene; a worker thread calls
 * the server's GetTime while frames poll for the result, and the attempt ends as Synced or
 * NotSynced with one Changed notification. Most tests use ScriptedServer, which holds the worker
 * until the test supplies an answer, so that the test decides what happens in between. The last
 * ones use the real NTP client against loopback ports. Since the worker runs in real time and
 * frames are simulated, tests step frames until a condition holds before they check results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "economy/time/NtpTimeServer.h"
#include "economy/time/TimeController.h"
#include "economy/time/TimeUtils.h"
#include "platform/core/Object.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/time/Time.h"
#include "services/executors/Executor.h"
#include "tests/economy/time/LocalNtpServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::LogLevel;
using State = Vesk::TimeController::State;

// A time server whose answers the test hands out one by one, so that an attempt stays open for
// as many frames as the test wants.
class ScriptedServer : public Vesk::ITimeServer {
public:
    // Blocks the calling thread until an answer is queued or the server is closed. Answers go out
    // in the order they were queued, one per call, and those queued before Close are still
    // delivered; after that a closed server returns a default DateTime, which the controller
    // treats as no answer.
    DateTime GetTime() override {
        // Counted before the wait, so that a test can tell that a worker has entered its request
        // while that request is still open.
        ++calls;
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping, so an answer queued ahead of the request is
        // not missed, and a spurious wake-up goes back to waiting.
        ready_.wait(lock, [&] { return closed_ || !answers_.empty(); });
        if (answers_.empty()) return DateTime();
        DateTime answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // May be called before any request is made: the answer then waits in the queue for the next
    // call of GetTime.
    void Answer(DateTime time) {
        std::lock_guard lock(mutex_);
        answers_.push_back(time);
        ready_.notify_all();
    }
    // True once every answer handed out has been taken by a request.
    bool AllTaken() {
        std::lock_guard lock(mutex_);
        return answers_.empty();
    }
    // Lets any waiting attempt end, so that no worker outlives the test.
    void Close() {
        std::lock_guard lock(mutex_);
        // There is no way back: from here on a request with an empty queue returns at once.
        closed_ = true;
        ready_.notify_all();
    }
    // Atomic because workers increment it while the test thread reads it without taking the mutex.
    std::atomic<int> calls{0};

private:
    // Guards answers_ and closed_, which the test thread writes and the workers read.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<DateTime> answers_;
    bool closed_ = false;
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Gives each test a scene with one Executor, a controller on a ScriptedServer, and a record of its
// Changed notifications.
class TimeControllerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        executor = MakeObjectWith<Executor>("Executors");
        server = std::make_shared<ScriptedServer>();
        controller = std::make_unique<Vesk::TimeController>(server);
        controller->Changed().Add(this, "count", [this](Vesk::TimeController& c) {
            ++changes;
            // Records the state as a listener sees it, which shows whether the state was already
            // set when Changed was raised.
            statesSeen.push_back(c.CurrentState());
        });
    }
    void TearDown() override {
        // Must come first: a worker may still be blocked in GetTime, and only an answer or Close
        // releases it. The controller goes next, while the engine it runs on still exists.
        server->Close();
        controller.reset();
        EngineFixture::TearDown();
        Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
        Vesk::NtpTimeServer::SetTimeouts(Vesk::NtpTimeServer::Timeout, Vesk::NtpTimeServer::AttemptLimit);
    }
    // The worker is a real thread: give it real time to finish between frames (bounded).
    static void StepUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so no further frame runs once it holds. After
        // 5000 rounds, at least 5 s of sleeping, the loop gives up silently and the caller's own
        // expectations report the failure.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::HeadlessRunner::Step(kFrame);
        }
    }
    void StepUntilSettled() {
        // Returns without a single frame if no attempt is running, so call it only after
        // Synchronize has set Synching.
        StepUntil([&] { return controller->CurrentState() != State::Synching; });
    }
    std::size_t Lines(LogLevel level, const std::string& text) {
        std::size_t n = 0;
        for (const auto& entry : Logs().Entries()) {
            // Compares the whole message, unlike the Contains checks elsewhere, which look for a
            // part of it.
            if (entry.level == level && entry.message == text) ++n;
        }
        return n;
    }

    Executor* executor = nullptr;
    std::shared_ptr<ScriptedServer> server;
    std::unique_ptr<Vesk::TimeController> controller;
    int changes = 0;
    std::vector<State> statesSeen;
};

// The server clock is the stamp plus the real time since it was taken. With a zero stamp that
// leaves the time since startup, 30 * 0.25 = 7.5 s. A quarter of a second is exact in binary, so
// the doubles can be compared for equality.
TEST_F(TimeControllerTest, BeforeTheFirstAttemptTheStampIsZero) {
    RunFrames(30, 0.25);
    EXPECT_EQ(controller->CurrentState(), State::None);
    EXPECT_FALSE(controller->Synced());
    EXPECT_EQ(controller->SyncedServerSeconds(), 0.0);
    EXPECT_EQ(controller->CurrentServerSeconds(), Engine::Time::realtimeSinceStartup());
    EXPECT_EQ(controller->ServerNow(), DateTime() + Engine::TimeSpan::FromSeconds(7.5));
}

TEST_F(TimeControllerTest, ASuccessfulAttemptStampsTheServerTimeAndCarriesItByRealTime) {
    RunFrames(4, 0.25);  // real time 1 s
    controller->Synchronize();
    EXPECT_EQ(controller->CurrentState(), State::Synching) << "set inside the call";
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Start Synching.."), 1u);

    // While the worker waits, every frame polls and nothing changes.
    RunFrames(3, 0.25);
    EXPECT_EQ(controller->CurrentState(), State::Synching);
    EXPECT_EQ(changes, 0);

    const DateTime serverTime = Utc(2030, 5, 5, 5, 5, 5);
    server->Answer(serverTime);
    StepUntilSettled();
    ASSERT_EQ(controller->CurrentState(), State::Synced);
    EXPECT_TRUE(controller->Synced());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(statesSeen, std::vector<State>{State::Synced}) << "Changed comes after the state is set";
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Finish Synching.."), 1u);

    const Vesk::TimeStamp stamp = controller->TimeStamp();
    EXPECT_EQ(stamp.SyncedServerTime, serverTime);
    EXPECT_EQ(stamp.SyncedLocalTime, Engine::DeviceClock::Now());
    // A tick is 100 ns, so dividing by 1e7 gives seconds.
    EXPECT_EQ(stamp.SyncedServerSeconds, static_cast<double>(serverTime.Ticks()) / 1e7);
    // Holds exactly because StepUntil ran no frame after the one that settled the attempt, so real
    // time has not moved since the stamp.
    EXPECT_EQ(stamp.SyncedLocalSeconds, Engine::Time::realtimeSinceStartup());

    // The device clock is the player's to change; the synced clock follows real time only.
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromDays(3));
    // Read after the jump of three days, so that the later comparisons show only what the frames
    // and the second change of the device clock do to it.
    const double gameNowBefore = TimeUtils::CurrentSeconds();
    RunFrames(8, 0.25);
    // 8 frames of 0.25 s make 2 s; the three days added to the device clock must not appear here.
    EXPECT_EQ(controller->CurrentServerSeconds(), stamp.SyncedServerSeconds + 2.0);
    EXPECT_EQ(controller->ServerNow(), serverTime + Engine::TimeSpan::FromSeconds(2));
    EXPECT_EQ(controller->Now(), stamp.SyncedLocalTime + Engine::TimeSpan::FromSeconds(2));
    EXPECT_EQ(TimeUtils::CurrentSeconds(), gameNowBefore) << "the frozen device clock did not move";
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromHours(-5));
    EXPECT_EQ(controller->CurrentServerSeconds(), stamp.SyncedServerSeconds + 2.0);
    EXPECT_EQ(TimeUtils::CurrentSeconds(), gameNowBefore - 5 * 3600);
}

// Runs one controller through a table of calls. The request and change counts are running totals,
// so a call that should do nothing shows up as a row that repeats the numbers of the row before.
TEST_F(TimeControllerTest, StateMachineAcrossFailureAndRetries) {
    struct Step {
        const char* call;  // "sync", "optional", "fail", "answer"
        State after;
        int requests;      // time requests made so far
        int changes;
    };
    const std::vector<Step> steps = {
        {"optional", State::None, 0, 0},       // only a failed attempt is retried
        {"sync", State::Synching, 1, 0},
        {"sync", State::Synching, 1, 0},       // in progress: nothing new starts
        {"optional", State::Synching, 1, 0},
        {"fail", State::NotSynced, 1, 1},
        {"optional", State::Synching, 2, 1},
        {"answer", State::Synced, 2, 2},
        {"optional", State::Synced, 2, 2},
        {"sync", State::Synching, 3, 2},       // Synchronize in Synced starts a fresh attempt
        {"answer", State::Synced, 3, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        const std::string call = s.call;
        if (call == "sync") controller->Synchronize();
        if (call == "optional") controller->OptionalSynchronize();
        // A default DateTime is year 1, which falls under the rule that any year below 1000 is no
        // answer.
        if (call == "fail") server->Answer(DateTime());
        if (call == "answer") server->Answer(Utc(2029, 1, 1));
        if (call == "fail" || call == "answer") StepUntilSettled();
        // Synching is set inside the call, but the worker reaches GetTime some time later, so the
        // count needs a wait. If the number is already reached no frame runs, and the equality
        // check below catches a request too many.
        StepUntil([&] { return server->calls.load() >= s.requests; });
        EXPECT_EQ(controller->CurrentState(), s.after);
        EXPECT_EQ(server->calls.load(), s.requests);
        EXPECT_EQ(changes, s.changes);
    }
    // Only the second "sync" logs this line: the "optional" made while Synching is ignored without
    // a message. Likewise only the "optional" after the failure logs the resync line.
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Synching is in progress"), 1u);
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Try to resync"), 1u);
    EXPECT_EQ(Lines(LogLevel::Error, "[Vesk.TimeController] Cannot get server time"), 1u);
}

TEST_F(TimeControllerTest, AFailedAttemptStampsTheDeviceUtcTime) {
    SetDeviceUtcNow(Utc(2025, 2, 3, 4, 5, 6));
    Engine::DeviceClock::SetLocalOffset(Engine::TimeSpan(2, 0, 0));
    controller->Synchronize();
    server->Answer(DateTime(999, 12, 31));  // any year below 1000 is no answer
    StepUntilSettled();
    EXPECT_EQ(controller->CurrentState(), State::NotSynced);
    EXPECT_EQ(controller->TimeStamp().SyncedServerTime, Utc(2025, 2, 3, 4, 5, 6));
    // The device runs two hours ahead of UTC, so 04:05:06 UTC is 06:05:06 local; the stamp keeps
    // both readings of the same moment.
    EXPECT_EQ(controller->TimeStamp().SyncedLocalTime, DateTime(2025, 2, 3, 6, 5, 6));
    EXPECT_EQ(changes, 1);
}

TEST_F(TimeControllerTest, WithoutAnExecutorTheAttemptFailsAtOnceSoThatWaitersGoOn) {
    Engine::Object::DestroyImmediate(executor->sceneObject());
    controller->Synchronize();
    // Checked without stepping a frame: the attempt has to end inside Synchronize, since no
    // routine exists that could end it later.
    EXPECT_EQ(controller->CurrentState(), State::NotSynced);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(server->calls.load(), 0);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "No Executor instance"));
}

// Switched off by the player (an empty host): the server is not asked, the device's time stands
// and nothing is reported as an error, since nothing failed.
TEST_F(TimeControllerTest, ASyncSwitchedOffIsNotAskedAndNoFailure) {
    Vesk::NtpTimeServer::SetServer("");
    auto ntp = std::make_shared<Vesk::NtpTimeServer>();
    // The controller has to ask this before it starts an attempt. GetTime on an empty host would
    // log an error, and the test expects none.
    ASSERT_TRUE(ntp->IsOff());
    Vesk::TimeController off(ntp);
    SetDeviceUtcNow(Utc(2025, 2, 3, 4, 5, 6));
    int offChanges = 0;
    off.Changed().Add(this, "off", [&](Vesk::TimeController&) { ++offChanges; });
    off.Synchronize();
    // The outcome is there when Synchronize returns, with no frames needed, and listeners are
    // still told once so that they can go on.
    EXPECT_EQ(off.CurrentState(), State::NotSynced);
    EXPECT_EQ(off.TimeStamp().SyncedServerTime, Utc(2025, 2, 3, 4, 5, 6));
    EXPECT_EQ(offChanges, 1);
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Clock sync is off"), 1u);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    EXPECT_FALSE(server->IsOff()) << "a server that can be asked is not off";
}

TEST_F(TimeControllerTest, AnAttemptWhoseHostIsDestroyedEndsNotSyncedAndIsRetriedOnResume) {
    SetDeviceUtcNow(Utc(2025, 4, 5, 6, 7, 8));
    controller->Synchronize();
    // Waits until the worker is inside GetTime; otherwise the Executor could be destroyed before
    // the exchange had begun.
    StepUntil([&] { return server->calls.load() > 0; });
    ASSERT_EQ(controller->CurrentState(), State::Synching);

    Engine::Object::DestroyImmediate(executor->sceneObject());  // mid-exchange
    // No frame runs between the destruction and this check, so the attempt must be ended by the
    // destruction itself and not by a later poll.
    EXPECT_EQ(controller->CurrentState(), State::NotSynced);
    EXPECT_EQ(changes, 1) << "whatever waits for the attempt goes on";
    EXPECT_EQ(statesSeen, std::vector<State>{State::NotSynced});
    EXPECT_EQ(controller->TimeStamp().SyncedServerTime, Utc(2025, 4, 5, 6, 7, 8));
    EXPECT_EQ(Lines(LogLevel::Error, "[Vesk.TimeController] Cannot get server time"), 1u);
    // The abandoned worker's answer is taken by nobody.
    server->Answer(Utc(2029, 1, 1));
    // The late answer must be consumed before the next attempt begins. Left in the queue,
    // 2029-01-01 would be handed to the new request in place of 2029-02-02. The frames that follow
    // give a late result the chance to show up wrongly.
    StepUntil([&] { return server->AllTaken(); });
    RunFrames(3);
    EXPECT_EQ(controller->CurrentState(), State::NotSynced);
    EXPECT_EQ(changes, 1);

    // What resume calls starts a new attempt on the new host.
    MakeObjectWith<Executor>("NewExecutors");
    // The controller was not told about the new Executor, so it has to look one up for each
    // attempt and not keep the first.
    controller->OptionalSynchronize();
    EXPECT_EQ(controller->CurrentState(), State::Synching);
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Try to resync"), 1u);
    StepUntil([&] { return server->calls.load() >= 2; });
    server->Answer(Utc(2029, 2, 2));
    StepUntilSettled();
    EXPECT_EQ(controller->CurrentState(), State::Synced);
    EXPECT_EQ(controller->TimeStamp().SyncedServerTime, Utc(2029, 2, 2));
    EXPECT_EQ(changes, 2);
}

// Covers two more ways to end an attempt early. Deactivating the host reports NotSynced to
// listeners; destroying the controller must stay silent, so the count remains at 1. Workers left
// waiting are released by Close in TearDown.
TEST_F(TimeControllerTest, AnAttemptEndsWhenItsHostIsDeactivatedOrTheControllerGoes) {
    controller->Synchronize();
    StepUntil([&] { return server->calls.load() > 0; });
    executor->sceneObject()->SetActive(false);
    EXPECT_EQ(controller->CurrentState(), State::NotSynced);
    EXPECT_EQ(changes, 1);

    // A controller destroyed during an attempt stops it without reporting to anyone.
    executor->sceneObject()->SetActive(true);
    controller->Synchronize();
    ASSERT_EQ(controller->CurrentState(), State::Synching);
    controller.reset();
    EXPECT_EQ(changes, 1);
    RunFrames(3);
    EXPECT_EQ(changes, 1);
}

// ScriptedServer returns its time without any packet decoding, so a refusal here shows that the
// controller applies the window itself, whatever server it is given.
TEST_F(TimeControllerTest, AServerTimeOutsideTheEraWindowIsRefused) {
    struct Case {
        DateTime answer;
        State after;
    };
    const std::vector<Case> cases = {
        {Utc(2110, 1, 1), State::NotSynced},
        {Utc(2104, 2, 26, 9, 42, 24), State::NotSynced},
        {Utc(2023, 12, 31, 23, 59, 59), State::NotSynced},
        {Utc(2024, 1, 1), State::Synced},
        {Utc(2104, 2, 26, 9, 42, 23), State::Synced},
    };
    SetDeviceUtcNow(Utc(2025, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.ToString("o"));
        // One controller and one log serve all the cases, so an old refusal line must not satisfy
        // the check of the next case.
        Logs().Clear();
        controller->Synchronize();
        server->Answer(c.answer);
        StepUntilSettled();
        EXPECT_EQ(controller->CurrentState(), c.after);
        const bool refused = c.after == State::NotSynced;
        // A refused time is handled like a missing one: the stamp takes the device's UTC time.
        EXPECT_EQ(controller->TimeStamp().SyncedServerTime, refused ? Utc(2025, 1, 1) : c.answer);
        EXPECT_EQ(Logs().Contains(LogLevel::Error, "Server time " + c.answer.ToString("o") + " is outside"), refused);
    }
}

TEST_F(TimeControllerTest, EndingAnAttemptEarlyDoesNotWaitForItsWorker) {
    controller->Synchronize();
    StepUntil([&] { return server->calls.load() > 0; });
    ASSERT_EQ(server->calls.load(), 1);

    // The worker stays in its exchange; a safety net answers it should the main thread wait on it.
    std::atomic<bool> returned{false};
    std::atomic<bool> rescued{false};
    std::thread watchdog([&] {
        // Gives the main thread 200 * 10 ms, about 2 s, to return from the destruction.
        for (int i = 0; i < 200 && !returned.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned.load()) {
            // Reached only if the main thread is stuck waiting for the worker. Closing the server
            // frees it, so that the test fails instead of hanging.
            rescued = true;
            server->Close();
        }
    });
    Engine::Object::DestroyImmediate(executor->sceneObject());
    // Set before the join, so the watchdog stops at its next 10 ms check and does not use up its 2
    // s.
    returned = true;
    watchdog.join();
    EXPECT_FALSE(rescued.load()) << "ending the routine blocked the main thread until the exchange ended";
    EXPECT_EQ(controller->CurrentState(), State::NotSynced);
}

TEST_F(TimeControllerTest, StressTimesRequestsOnTheCallingThread) {
    // The answers have to be queued beforehand: Stress calls GetTime on this thread, which would
    // block with nobody left to answer.
    for (int i = 0; i < 3; ++i) server->Answer(Utc(2029, 1, 1));
    EXPECT_EQ(controller->Stress(3), 1.0);
    EXPECT_EQ(server->calls.load(), 3);
    // A count of zero makes no request and yields NaN. It needs isnan because NaN does not compare
    // equal even to itself.
    EXPECT_TRUE(std::isnan(controller->Stress(0)));
    EXPECT_EQ(server->calls.load(), 3);
}

TEST_F(TimeControllerTest, WithoutNetworkAnAttemptEndsNotSyncedAndARetryCanStart) {
    // Bind and release a port so that nothing listens on it: every exchange is refused at once.
    std::uint16_t port = 0;
    {
        TimeTests::LocalNtpServer placeholder(TimeTests::Reply::Silence, Utc(2031, 1, 1));
        port = placeholder.port();
    }
    Vesk::NtpTimeServer::SetServer("127.0.0.1", port);
    Vesk::TimeController real(std::make_shared<Vesk::NtpTimeServer>());
    int realChanges = 0;
    real.Changed().Add(this, "real", [&](Vesk::TimeController&) { ++realChanges; });
    auto exchangeErrors = [&] {
        std::size_t n = 0;
        for (const auto& entry : Logs().Entries()) {
            // rfind with position 0 tests for a prefix: only the start of the line is fixed, while
            // the rest depends on the failure.
            if (entry.level == LogLevel::Error && entry.message.rfind("[Vesk.NtpTimeServer] ", 0) == 0) ++n;
        }
        return n;
    };

    real.Synchronize();
    StepUntil([&] { return real.CurrentState() != State::Synching; });
    EXPECT_EQ(real.CurrentState(), State::NotSynced);
    EXPECT_FALSE(real.Synced());
    EXPECT_EQ(realChanges, 1);
    EXPECT_EQ(exchangeErrors(), 1u);
    EXPECT_EQ(Lines(LogLevel::Error, "[Vesk.TimeController] Cannot get server time"), 1u);
    // One failed attempt gives two error lines, one from the client for the exchange and one from
    // the controller for the attempt.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);

    real.OptionalSynchronize();
    // Certain even if the worker has already been refused, because no frame has run yet to collect
    // its result. That also makes the next Synchronize meet an attempt in progress.
    EXPECT_EQ(real.CurrentState(), State::Synching);
    real.Synchronize();
    EXPECT_EQ(Lines(LogLevel::Info, "[Vesk.TimeController] Synching is in progress"), 1u);
    StepUntil([&] { return real.CurrentState() != State::Synching; });
    EXPECT_EQ(real.CurrentState(), State::NotSynced);
    EXPECT_EQ(realChanges, 2);
    EXPECT_EQ(exchangeErrors(), 2u) << "the refused call started nothing of its own";
    Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
}

// Runs the whole path: controller, worker thread, UDP exchange, decoding and stamp. In the 2110
// case the client itself refuses the reply and GetTime returns a default DateTime, so the
// controller falls back to the device's time.
TEST_F(TimeControllerTest, SynchronisesWithALocalSntpServerWithinTheEraWindow) {
    struct Case {
        DateTime serverClock;
        State after;
    };
    // 2110 reaches the client as 1973 (the seconds field wraps every 2^32 s).
    const std::vector<Case> cases = {{Utc(2032, 8, 9, 10, 11, 12), State::Synced}, {Utc(2110, 3, 4), State::NotSynced}};
    SetDeviceUtcNow(Utc(2025, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverClock.ToString("o"));
        // Declared before the controller and so destroyed after it, which keeps the port open for
        // as long as an attempt could use it.
        TimeTests::LocalNtpServer ntp(TimeTests::Reply::Good, c.serverClock);
        Vesk::NtpTimeServer::SetServer("127.0.0.1", ntp.port());
        Vesk::TimeController real(std::make_shared<Vesk::NtpTimeServer>());
        real.Synchronize();
        StepUntil([&] { return real.CurrentState() != State::Synching; });
        EXPECT_EQ(real.CurrentState(), c.after);
        EXPECT_EQ(real.TimeStamp().SyncedServerTime, c.after == State::Synced ? c.serverClock : Utc(2025, 1, 1));
    }
}

}  // namespace
