/*
 * Tests callbacks delayed by frames or time, trackers of running routines, text forms of vectors,
 * and small conversions of responses and contacts. The timed tests start work on one host
 * component, step the engine by hand and compare the frame numbers or labels that the callbacks
 * leave behind. What they expect depends on the order of starting, stepping and switching the host
 * off. The response test talks to a local server and polls with a time limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/scene/Brisquel.h"
#include "foundation/scene/Extensions.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/net/HttpRequest.h"
#include "tests/support/HttpTestServer.h"
#include "platform/runtime/Decimal.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tolvane::ObjectExtensions;

class Host : public Engine::Behaviour {};

class TimedCallbackTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = MakeObjectWith<Host>("Host");
    }
    // The callback holds the fixture and appends to its one list, so several pending callbacks are
    // told apart by the frame in which they ran.
    std::function<void()> Mark() {
        return [this] { ranAtFrame.push_back(Engine::Time::frameCount()); };
    }
    Host* host = nullptr;
    std::vector<std::int64_t> ranAtFrame;
};

TEST_F(TimedCallbackTest, WaitForFramesRunsAtOnceForNoFramesElseOnTheCountedFrame) {
    Extensions::WaitForFrames(host, 0, Mark());
    EXPECT_EQ(ranAtFrame, std::vector<std::int64_t>{0}) << "inside the call";

    ranAtFrame.clear();
    const std::int64_t start = Engine::Time::frameCount();
    Extensions::WaitForFrames(host, 2, Mark());
    Extensions::WaitForNextFrame(host, Mark());
    RunFrames(3);
    // The results come in order of due frame and not of registration: the next-frame callback was
    // added second but runs first.
    EXPECT_EQ(ranAtFrame, (std::vector<std::int64_t>{start + 1, start + 2}));
}

TEST_F(TimedCallbackTest, EndOfFrameRunsWithinTheCurrentFrame) {
    Step();
    Extensions::WaitForEndOfFrame(host, Mark());
    EXPECT_TRUE(ranAtFrame.empty());
    Step();
    // The callback was added after frame 1 had been stepped, so it runs at the end of the
    // following step, which is frame 2.
    EXPECT_EQ(ranAtFrame, std::vector<std::int64_t>{2});
}

TEST_F(TimedCallbackTest, QelWaitCountsGameTimeOrRealTime) {
    Engine::Time::SetTimeScale(0.5f);
    std::vector<std::string> done;
    ObjectExtensions::QelWait(host, 1.0f, false, [&] { done.push_back("game"); });
    ObjectExtensions::QelWait(host, 1.0f, true, [&] { done.push_back("real"); });
    Extensions::Delay(host, 0.5f, [&] { done.push_back("delay"); });

    RunFrames(5, 0.25);  // 1.25 s of real time, 0.625 s of game time
    // The real second and the half second of game time are both reached on the fourth frame (4 x
    // 0.25 and 4 x 0.125). The full second of game time needs eight frames.
    EXPECT_EQ(done, (std::vector<std::string>{"real", "delay"}));
    RunFrames(3, 0.25);  // 1 s of game time reached
    EXPECT_EQ(done, (std::vector<std::string>{"real", "delay", "game"}));
}

TEST_F(TimedCallbackTest, QelWaitOnAWaitObjectAndItsOtherName) {
    bool flag = false;
    ObjectExtensions::QelWait(host, Engine::WaitUntil([&] { return flag; }), Mark());
    ObjectExtensions::ZUVAWait(host, nullptr, Mark());
    Step();
    EXPECT_EQ(ranAtFrame, std::vector<std::int64_t>{1}) << "none waits one frame";
    // The condition is looked at while stepping, so setting the flag does nothing by itself; the
    // callback runs in the next step.
    flag = true;
    Step();
    EXPECT_EQ(ranAtFrame, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(TimedCallbackTest, CallbacksNeverRunOnceTheirHostIsSwitchedOffOrTheRoutineStopped) {
    ObjectExtensions::QelWait(host, 0.1f, false, Mark());
    Extensions::WaitForFrames(host, 1, Mark());
    Engine::RoutineHandle stopped = ObjectExtensions::QelWait(host, nullptr, Mark());
    host->StopCoroutine(stopped);
    host->sceneObject()->SetActive(false);
    RunFrames(10);
    // Switching the host on again does not resume its routines. These further frames show that
    // they were ended and not just paused.
    host->sceneObject()->SetActive(true);
    RunFrames(10);
    EXPECT_TRUE(ranAtFrame.empty());
}

TEST_F(TimedCallbackTest, RepeatCallReportsElapsedTimeBelowTheLimitThenFinishes) {
    Engine::Time::SetMaximumDeltaTime(1.0f);  // frames of 0.4 s count whole
    std::vector<float> calls;
    int doneFrame = -1;
    const std::int64_t start = Engine::Time::frameCount();
    ObjectExtensions::QelRepeatCall(
        host, [&](float t) { calls.push_back(t); }, 1.0f, false,
        [&] { doneFrame = static_cast<int>(Engine::Time::frameCount() - start); });

    RunFrames(5, 0.4);
    // The first call comes at once with 0, then 0.4 and 0.8 follow. On the third frame the elapsed
    // 1.2 is past the limit of 1, so the finishing callback runs in place of a fourth report.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[0], 0.0f);
    EXPECT_FLOAT_EQ(calls[1], 0.4f);
    EXPECT_FLOAT_EQ(calls[2], 0.8f);
    EXPECT_EQ(doneFrame, 3);
}

TEST_F(TimedCallbackTest, RepeatCallWithoutLimitNeverFinishes) {
    std::vector<float> calls;
    bool done = false;
    ObjectExtensions::QelRepeatCall(
        host, [&](float t) { calls.push_back(t); }, -1.0f, true, [&] { done = true; });
    Engine::Time::SetTimeScale(0.0f);
    RunFrames(4, 0.5);
    // A negative limit means no end. One call at the start plus one for each of the four frames
    // makes five, the last at 4 x 0.5 = 2.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_FLOAT_EQ(calls.back(), 2.0f) << "real time ignores the time scale";
    EXPECT_FALSE(done);
}

TEST_F(TimedCallbackTest, UpdateUtilsSharesOneCounterBetweenCallers) {
    // The counter is static and outlives a test, so it has to be cleared before counting.
    Brisquel::Utils::UpdateUtils::CurrentTime = 0.0f;
    std::vector<int> firedAt;  // positive: the first caller, negative: the second
    // Frames of 1/64 s and a wait of 33/64 s keep every sum exact: 33 additions reach the wait.
    for (int frame = 1; frame <= 40; ++frame) {
        Step(1.0 / 64.0);
        Brisquel::Utils::UpdateUtils::Update(33.0f / 64.0f, [&] { firedAt.push_back(frame); });
        Brisquel::Utils::UpdateUtils::Update(33.0f / 64.0f, [&] { firedAt.push_back(-frame); });
    }
    // The first caller's addition of frame 17 reaches the wait; the second caller then starts the
    // next count, which its own addition of frame 33 completes.
    EXPECT_EQ(firedAt, (std::vector<int>{17, -33}));
}

TEST_F(TimedCallbackTest, UpdateUtilsFollowsGameTime) {
    Brisquel::Utils::UpdateUtils::CurrentTime = 0.0f;
    Engine::Time::SetTimeScale(0.0f);
    int runs = 0;
    for (int i = 0; i < 10; ++i) {
        Step(0.5);
        Brisquel::Utils::UpdateUtils::Update(0.1f, [&] { ++runs; });
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Brisquel::Utils::UpdateUtils::CurrentTime, 0.0f);
}

// The counter is held by pointer and must outlive the routine. It goes up only if the routine
// reaches its end, so a stopped run leaves no trace in it.
Engine::Routine Frames(int frames, int* finished) {
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
    ++*finished;
}

TEST_F(TimedCallbackTest, BoolRoutineRestartStopsTheFirstRunAndStaysRunningUntilTheSecondEnds) {
    // The restart comes in the same frame as the first start, or a frame later: a stopped run's
    // waiter resumes at a different moment in each case.
    for (int gap : {0, 1}) {
        Brisquel::Utils::BoolCoroutine tracker;
        int finished = 0;
        // The tracker's routine runs up to its first wait inside this call, which is why the flag
        // can be read as set right after it.
        host->StartCoroutine(tracker.BoolRoutine(host, Frames(3, &finished)));
        EXPECT_TRUE(tracker.IsRunning());
        RunFrames(gap);
        host->StartCoroutine(tracker.BoolRoutine(host, Frames(3, &finished)));
        RunFrames(2);
        EXPECT_TRUE(tracker.IsRunning()) << "gap " << gap << ": the stopped first run must not clear the flag";
        EXPECT_EQ(finished, 0) << "gap " << gap;
        RunFrames(2);
        // A first run that had not been stopped would have counted as well and made this 2.
        EXPECT_EQ(finished, 1) << "gap " << gap;
        EXPECT_FALSE(tracker.IsRunning()) << "gap " << gap;
        EXPECT_EQ(tracker.currentMono(), host);
    }
}

TEST_F(TimedCallbackTest, BoolRoutineStopsOnTheHostItStartedOnAndKeepsItsFirstLiveHost) {
    auto* other = MakeObjectWith<Host>("Other");
    Brisquel::Utils::RoutineTracker tracker;
    int finished = 0;
    host->StartCoroutine(tracker.BoolRoutine(host, Frames(5, &finished)));
    // The second start stops the first run and goes on under another host, yet the tracker goes on
    // reporting the first one while that is alive.
    other->StartCoroutine(tracker.BoolRoutine(other, Frames(5, &finished)));
    EXPECT_EQ(tracker.currentMono(), host);

    // The stop has to go to the host on which the routine was started, not to the one that the
    // tracker reports.
    tracker.ForceStop();
    EXPECT_FALSE(tracker.IsRunning());
    RunFrames(8);
    EXPECT_EQ(finished, 0) << "the stop reached the routine on the other host";
}

TEST_F(TimedCallbackTest, BoolRoutineCutOffByItsHostKeepsRunningSet) {
    Brisquel::Utils::BoolCoroutine tracker;
    int finished = 0;
    host->StartCoroutine(tracker.BoolRoutine(host, Frames(3, &finished)));
    host->sceneObject()->SetActive(false);
    RunFrames(5);
    // The flag is cleared by the tracked routine itself at its end. When the host cuts it off,
    // that step is never reached, so a set flag is no proof that work is still going on.
    EXPECT_TRUE(tracker.IsRunning());
    EXPECT_EQ(finished, 0);
}

struct VectorTextCase {
    const char* text;
    Engine::Vector4 expected;  // read with ToVector4
};

TEST(VectorTextTest, WritesRoundTripComponentsJoinedByBars) {
    EXPECT_EQ(Extensions::ToSerializeString(Engine::Vector2(1.0f, -2.5f)), "1|-2.5");
    EXPECT_EQ(Extensions::ToSerializeString(Engine::Vector3(0.1f, 0.0f, 3.0f)), "0.1|0|3");
    // The values test the writing: a third needs many digits, 1e-7 may come out with an exponent,
    // 123456792 is large but exact as a float, and the last is a negative zero.
    const Engine::Vector4 awkward(1.0f / 3.0f, 1e-7f, 123456792.0f, -0.0f);
    const Engine::Vector4 back = Extensions::ToVector4(Extensions::ToSerializeString(awkward));
    EXPECT_EQ(back.x, awkward.x);
    EXPECT_EQ(back.y, awkward.y);
    EXPECT_EQ(back.z, awkward.z);
    // Negative zero compares equal to zero, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(back.w));
}

TEST(VectorTextTest, ReadsPartsLeavingBadOnesZeroAndShortTextsAllZero) {
    // Too few parts void the whole vector, as in "1|2|3", while a part that cannot be read is zero
    // on its own, as in "a|2||4". Parts beyond the fourth are ignored.
    const VectorTextCase cases[] = {
        {"1|2|3|4", {1.0f, 2.0f, 3.0f, 4.0f}}, {"1|2|3|4|5", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"1|2|3", {0.0f, 0.0f, 0.0f, 0.0f}},   {"a|2||4", {0.0f, 2.0f, 0.0f, 4.0f}},
        {"", {0.0f, 0.0f, 0.0f, 0.0f}},        {" 1.5 |-2|1e2|x", {1.5f, -2.0f, 100.0f, 0.0f}},
    };
    for (const auto& c : cases) EXPECT_EQ(Extensions::ToVector4(c.text), c.expected) << c.text;
    EXPECT_EQ(Extensions::ToVector2("7"), Engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(Extensions::ToVector2("7|8|9"), Engine::Vector2(7.0f, 8.0f));
}

TEST(VectorTextTest, NumericTypesAreTheIntegersFloatsAndDecimal) {
    EXPECT_TRUE(Extensions::IsNumericType(typeid(std::int8_t)));
    EXPECT_TRUE(Extensions::IsNumericType(typeid(std::uint64_t)));
    EXPECT_TRUE(Extensions::IsNumericType(typeid(float)));
    EXPECT_TRUE(Extensions::IsNumericType(typeid(Engine::Decimal)));
    EXPECT_FALSE(Extensions::IsNumericType(typeid(bool)));
    // In C++ char is a type apart from the signed char behind int8_t, so the one can be refused
    // and the other accepted.
    EXPECT_FALSE(Extensions::IsNumericType(typeid(char)));
    EXPECT_FALSE(Extensions::IsNumericType(typeid(std::string)));
}

}  // namespace

namespace {

// Polls as a frame loop would, bounded so that a hung request fails instead of hanging.
bool Finished(const Engine::Net::HttpRequest& request) {
    // The steady clock does not jump when the system time is changed, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request.isDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(Conversions, AResponseBodyIsTheTextOfAFinishedDownloadAndNoneWithoutOne) {
    TestSupport::HttpTestServer server([](const std::string& path) {
        if (path == "/text") return TestSupport::HttpReply(200, "caf\xC3\xA9 \xE2\x82\xAC", "text/plain");
        if (path == "/missing") return TestSupport::HttpReply(404, "not here", "text/plain");
        return TestSupport::HttpReply(200, "", "text/plain");
    });
    // An unset body stands for no text at all. A successful but empty reply counts as that too,
    // and not as an empty string.
    struct Case {
        std::string url;
        std::optional<std::string> body;
    };
    const Case cases[] = {{server.Url("/text"), std::string("caf\xC3\xA9 \xE2\x82\xAC")},
                          // An error answer still downloaded its bytes.
                          {server.Url("/missing"), std::string("not here")},
                          {server.Url("/empty"), std::nullopt},
                          {"ftp://127.0.0.1/refused", std::nullopt}};
    for (const Case& c : cases) {
        std::unique_ptr<Engine::Net::HttpRequest> request = Engine::Net::HttpRequest::Get(c.url);
        ASSERT_TRUE(Finished(*request)) << c.url;
        EXPECT_EQ(Extensions::GetResponseBody(*request), c.body) << c.url;
    }
    // Declared before the request, the server is destroyed after it and so is still there for as
    // long as the request exists.
    TestSupport::SilentServer silent;
    std::unique_ptr<Engine::Net::HttpRequest> running = Engine::Net::HttpRequest::Get(silent.Url("/"));
    EXPECT_EQ(Extensions::GetResponseBody(*running), std::nullopt) << "nothing while it runs";
}

TEST(Conversions, TheAverageNormalIsTheNormalisedSumOfTheContactNormals) {
    Engine::Physics::Collision collision;
    EXPECT_EQ(Extensions::AverageNormal(collision), Engine::Vector3::zero()) << "no contacts";
    // A contact is a point and a normal, and only the normals count: their sum (1, 1, 0) has
    // length 1.414, which gives 0.7071 on both axes.
    collision.contacts = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}};
    const Engine::Vector3 average = Extensions::AverageNormal(collision);
    EXPECT_NEAR(average.x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(average.y, 0.70710678f, 1e-5f);
    EXPECT_NEAR(average.z, 0.0f, 1e-6f);
    // The sum is now zero and has no direction, so the result is the zero vector, just as without
    // contacts.
    collision.contacts.push_back({{0, 0, 0}, {-1, -1, 0}});
    EXPECT_EQ(Extensions::AverageNormal(collision), Engine::Vector3::zero()) << "normals that cancel out";
}

TEST(Conversions, MultiplyIsComponentWiseAndAssetsHaveNoPathOutsideTheEditor) {
    EXPECT_EQ(Extensions::Multiply({1.0f, -2.0f, 3.0f}, {4.0f, 5.0f, -0.5f}), Engine::Vector3(4.0f, -10.0f, -1.5f));
    EXPECT_EQ(Extensions::AssetPath(nullptr), "");
}

}  // namespace
