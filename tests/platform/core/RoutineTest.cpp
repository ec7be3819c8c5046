/*
 * Checks in which frame, and in which order, routines start, resume and end, by stepping the frame
 * loop by hand. Small coroutines leave a trace around a wait: a frame number, a journal line, a
 * counter or a flag set by a destructor. The tests start them on a host behaviour, run some frames
 * and compare the trace with the expected one. Much of that trace lives in function-level statics
 * that outlast a test, so it is cleared before it is measured. Table-driven tests also reset the
 * engine for each entry, so that one case cannot reach into the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "tests/platform/core/Probe.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::Ref;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::SceneObject;
using Engine::Time;
using Frames = std::vector<std::int64_t>;
using Lines = std::vector<std::string>;

// Overrides no callback, so whatever a test records on such a host comes from the routines started
// on it.
class Host : public Engine::Behaviour {};

// Frame numbers noted by Mark(). For example {0, 4} means that a routine ran when it was started
// in frame 0 and went on in frame 4.
Frames& Marks() {
    static Frames marks;
    return marks;
}
void Mark() { Marks().push_back(Time::frameCount()); }

// Frame numbers in which TwoPolls was asked. Cases without a custom wait leave it empty, which is
// the default of TimingCase::polls.
Frames& Polls() {
    static Frames polls;
    return polls;
}

// Keeps the routine waiting for its first two questions.
class TwoPolls : public Engine::CustomYieldInstruction {
public:
    bool keepWaiting() override {
        Polls().push_back(Time::frameCount());
        // Counts before comparing: the first two questions give true and the third gives false.
        // Asked from frame 1 on, the wait therefore ends in frame 3.
        return ++asked_ <= 2;
    }

private:
    int asked_ = 0;
};

// The waiting routines from here on mark the frame before and after a single wait. Two marks give
// the length of the wait, and a lone first mark means that it never ended.
Routine YieldNull() {
    Mark();
    co_yield nullptr;
    Mark();
}
Routine AwaitNextFrame() {
    Mark();
    co_await Engine::NextFrame{};
    Mark();
}
Routine Seconds(float s) {
    Mark();
    co_await Engine::WaitForSeconds(s);
    Mark();
}
Routine SecondsYielded(float s) {
    Mark();
    co_yield Engine::WaitForSeconds(s);
    Mark();
}
Routine Realtime(float s) {
    Mark();
    co_await Engine::WaitForSecondsRealtime(s);
    Mark();
}
bool FrameAtLeast3() { return Time::frameCount() >= 3; }
bool Always() { return true; }
bool FrameBelow3() { return Time::frameCount() < 3; }
Routine Until(bool (*predicate)()) {
    Mark();
    co_await Engine::WaitUntil(predicate);
    Mark();
}
Routine While(bool (*predicate)()) {
    Mark();
    co_await Engine::WaitWhile(predicate);
    Mark();
}
Routine CustomTemporary() {
    Mark();
    // The temporary is handed over with co_yield, while CustomBorrowed below awaits a named local.
    // Both are expected to be polled in the same frames.
    co_yield TwoPolls();
    Mark();
}
Routine CustomBorrowed() {
    // A local of a coroutine lives in its frame, so the wait stays valid while the routine is
    // suspended on it.
    TwoPolls wait;
    Mark();
    co_await wait;
    Mark();
}
// Ends at its resumption number `frames`. With 0 the loop is skipped and the child ends without
// ever suspending, which is the case of a child ending at once.
Routine Child(int frames) {
    for (int i = 0; i < frames; ++i) co_yield nullptr;
}
Routine Parent(int childFrames) {
    Mark();
    co_await Child(childFrames);
    Mark();
}

struct TimingCase {
    const char* name;
    // A plain function pointer: the captureless lambdas in the tables convert to it, and calling
    // it builds a fresh routine for the case.
    Routine (*make)();
    float timeScale;
    double delta;
    Frames marks;  // frames in which the routine ran: started in frame 0, before the first Step
    Frames polls = {};
};

// The second mark follows from the frame length. One second at 0.25 s a frame is reached in frame
// 4, and at scale 2 a frame adds 0.5 s, so in frame 2. Frames of 5 s add only a third of a second
// of game time, so three are needed, while in real time the first one is enough.
TEST(RoutineTiming, EachWaitEndsInTheDocumentedFrame) {
    const std::vector<TimingCase> cases = {
        {"co_yield nullptr", [] { return YieldNull(); }, 1, 0.25, {0, 1}},
        {"NextFrame", [] { return AwaitNextFrame(); }, 1, 0.25, {0, 1}},
        {"0 seconds still waits a frame", [] { return Seconds(0.0f); }, 1, 0.25, {0, 1}},
        {"1 second of game time", [] { return Seconds(1.0f); }, 1, 0.25, {0, 4}},
        {"1 second, yielded", [] { return SecondsYielded(1.0f); }, 1, 0.25, {0, 4}},
        {"1 second of 0.1 s frames despite rounding", [] { return Seconds(1.0f); }, 1, 0.1, {0, 10}},
        {"game time at scale 2", [] { return Seconds(1.0f); }, 2, 0.25, {0, 2}},
        {"game time at scale 0 never ends", [] { return Seconds(1.0f); }, 0, 0.25, {0}},
        {"real time ignores scale 0", [] { return Realtime(1.0f); }, 0, 0.25, {0, 4}},
        {"real time ignores scale 2", [] { return Realtime(1.0f); }, 2, 0.25, {0, 4}},
        {"a stall advances game time by at most the maximum delta", [] { return Seconds(1.0f); }, 1, 5.0, {0, 3}},
        {"a stall counts fully in real time", [] { return Realtime(1.0f); }, 1, 5.0, {0, 1}},
        {"WaitUntil", [] { return Until(&FrameAtLeast3); }, 1, 0.25, {0, 3}},
        {"WaitUntil already true still waits a frame", [] { return Until(&Always); }, 1, 0.25, {0, 1}},
        {"WaitWhile", [] { return While(&FrameBelow3); }, 1, 0.25, {0, 3}},
        {"custom wait, temporary", [] { return CustomTemporary(); }, 1, 0.25, {0, 3}, {1, 2, 3}},
        {"custom wait, borrowed", [] { return CustomBorrowed(); }, 1, 0.25, {0, 3}, {1, 2, 3}},
        {"child routine: resumes in the frame the child ends", [] { return Parent(2); }, 1, 0.25, {0, 2}},
        {"child ending at once: resumes next frame", [] { return Parent(0); }, 1, 0.25, {0, 1}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected marks count from frame 0, so the reset has to come before StartCoroutine,
        // which already runs the routine up to its first wait and records a mark.
        Engine::ResetForTests();
        Marks().clear();
        Polls().clear();
        Time::SetTimeScale(c.timeScale);
        auto* host = SceneObject::Create("Host")->AddComponent<Host>();
        host->StartCoroutine(c.make());
        // Two frames more than the longest case needs (ten frames of 0.1 s), so a wait that ends
        // late still shows up, and the case at scale 0 has time to prove that it does not end.
        for (int i = 0; i < 12; ++i) Engine::FrameLoop::Step(c.delta);
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(Polls(), c.polls);
    }
    // These tests use plain TEST without the engine fixture, so they put the engine back
    // themselves after the last case.
    Engine::ResetForTests();
}

class StartsInUpdate : public Engine::Behaviour {
public:
    Routine (*make)() = nullptr;

protected:
    void Update() override {
        // std::exchange sets `make` to null while returning the old pointer, so only the first
        // Update with a pointer set starts a routine and later frames add no marks.
        if (make) StartCoroutine(std::exchange(make, nullptr)());
    }
};

// Here the routine starts inside frame 1, in Update, so the marks begin at 1 and the other numbers
// move with it. The custom wait that was polled in frames 1, 2 and 3 is now polled in 2, 3 and 4.
// A mark of {1, 1} would mean that a wait ended in the frame it began in.
TEST(RoutineTiming, AWaitBegunDuringAFrameNeverEndsInThatFrame) {
    const std::vector<TimingCase> cases = {
        {"next frame", [] { return YieldNull(); }, 1, 0.25, {1, 2}},
        {"0 seconds", [] { return Seconds(0.0f); }, 1, 0.25, {1, 2}},
        {"condition already true", [] { return Until(&Always); }, 1, 0.25, {1, 2}},
        {"custom wait: first asked in the next frame", [] { return CustomTemporary(); }, 1, 0.25, {1, 4}, {2, 3, 4}},
        {"child ending at once", [] { return Parent(0); }, 1, 0.25, {1, 2}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        Marks().clear();
        Polls().clear();
        SceneObject::Create("Host")->AddComponent<StartsInUpdate>()->make = c.make;
        // Six frames go past the longest case, which ends in frame 4.
        for (int i = 0; i < 6; ++i) Engine::FrameLoop::Step(c.delta);
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(Polls(), c.polls);
    }
    Engine::ResetForTests();
}

class RoutineTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal is static and may still hold lines from an earlier test, so it is emptied
        // here.
        TakeJournal();
    }
    Host* MakeHost(const std::string& name, SceneObject* parent = nullptr) {
        return MakeObjectWith<Host>(name, parent);
    }
};

// `kind` picks the wait: 0 the fixed step, 1 the next frame, anything else the end of the frame.
// The text is taken by value so that the coroutine frame owns it across the suspension; a
// reference to the caller's temporary would dangle.
Routine NoteAfter(std::string text, int kind) {
    switch (kind) {
        case 0: co_await Engine::WaitForFixedUpdate{}; break;
        case 1: co_yield nullptr; break;
        default: co_await Engine::WaitForEndOfFrame{}; break;
    }
    Journal().push_back(text);
}

class Recorder : public Probe {
public:
    using Probe::Probe;

protected:
    void Update() override {
        // Writes the update line first. The routine started after it adds its own line only at the
        // end of the frame, and a new one is started in each update.
        Probe::Update();
        // Started during the update: the end of this same frame.
        StartCoroutine(NoteAfter("routine started in Update: end of frame", 2));
    }
};

TEST_F(RoutineTest, FramePhasesRunInTheDocumentedOrder) {
    // Equal to the length of the measured frame below, which gives exactly one fixed step and so a
    // single FixedUpdate line.
    Engine::Time::SetFixedDeltaTime(0.02f);
    Engine::FrameLoop::SetInputHook([] { Journal().push_back("input"); });
    Engine::FrameLoop::SetRenderHook([] { Journal().push_back("render"); });
    auto* recorder = MakeObjectWith<Recorder>("R");
    auto* doomed = MakeObjectWith<Probe>("Doomed");
    // Silences the updates of this probe, so that only the lines of its destruction appear in the
    // measured frame.
    doomed->logUpdates = false;
    // Gets the first callbacks of the new objects over with; their lines are then thrown away and
    // the next frame shows just the regular phases.
    Step(0.0);
    TakeJournal();
    // The three routines are started in the reverse of the order in which they should resume, so
    // the expected order can only come from the phases.
    recorder->StartCoroutine(NoteAfter("routine: end of frame", 2));
    recorder->StartCoroutine(NoteAfter("routine: next frame", 1));
    recorder->StartCoroutine(NoteAfter("routine: fixed step", 0));
    // Destroy is deferred: the object still exists during the frame, and its OnDisable and
    // OnDestroy lines are expected after the routines that wait for the end of the frame.
    Engine::Object::Destroy(doomed->sceneObject());
    Step(0.02);
    EXPECT_EQ(TakeJournal(), (Lines{"R.FixedUpdate", "routine: fixed step", "input", "R.Update", "routine: next frame",
                                    "R.LateUpdate", "render", "routine: end of frame",
                                    "routine started in Update: end of frame", "Doomed.OnDisable", "Doomed.OnDestroy"}));
}

TEST_F(RoutineTest, ModuleStepsRunAroundTheUpdatesAndOutliveAReset) {
    // Registered once for the process, as a module does: they stay after the engine is reset.
    static bool recording = false;
    // The initialiser of a static runs once, so repeating the test does not add the hooks again.
    // They outlive the test, which is why they read only the static `recording` and do nothing
    // once it is false.
    static const bool registered = [] {
        Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::Input, "before update", [] {
            if (recording) Journal().push_back("module before update");
        });
        Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::Layout, "after late update", [] {
            if (recording) Journal().push_back("module after late update");
        });
        // Added after the noting hook of the same phase, so it throws when that one has already
        // written its line. The "render" line expected below shows that the later phases still
        // run.
        Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::Layout, "after late update", [] {
            if (recording) throw std::runtime_error("step failed");
        });
        return true;
    }();
    (void)registered;
    recording = true;
    Engine::FrameLoop::SetInputHook([] { Journal().push_back("input"); });
    Engine::FrameLoop::SetRenderHook([] { Journal().push_back("render"); });
    MakeObjectWith<Recorder>("R");
    Step(0.0);
    TakeJournal();
    Engine::ResetForTests();
    MakeScene();
    // Only the render hook is set again after the reset. The expected list has "render" but no
    // "input", so hooks set this way go with a reset while phase hooks stay.
    Engine::FrameLoop::SetRenderHook([] { Journal().push_back("render"); });
    MakeObjectWith<Recorder>("R");
    Step(0.0);
    TakeJournal();
    // A frame too short to reach a fixed step, hence no FixedUpdate line in the expected list.
    Step(0.01);
    recording = false;
    EXPECT_EQ(TakeJournal(), (Lines{"module before update", "R.Update", "R.LateUpdate", "module after late update",
                                    "render", "routine started in Update: end of frame"}));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "step failed")) << "a failing step is logged, the frame goes on";
}

// Writes nothing when started, as the first step is a wait. After that a frame adds one line for
// each such routine that is still running.
Routine Order(std::string label) {
    while (true) {
        co_yield nullptr;
        Journal().push_back(label);
    }
}

// The hosts are created as A, B but the routines start as b1, a1, b2. Neither the order of the
// hosts nor grouping by host would give the expected result.
TEST_F(RoutineTest, RoutinesResumeInStartOrderAcrossHosts) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    b->StartCoroutine(Order("b1"));
    a->StartCoroutine(Order("a1"));
    b->StartCoroutine(Order("b2"));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"b1", "a1", "b2"}));
}

// Placed among the locals of a coroutine, it sets the flag when the coroutine frame is destroyed.
// Copying is deleted so that no second destructor can set it early. The flag must outlive the
// routine.
struct Guard {
    explicit Guard(bool* flag) : flag_(flag) {}
    Guard(const Guard&) = delete;
    ~Guard() { *flag_ = true; }
    bool* flag_;
};

int& Counter() {
    static int counter = 0;
    return counter;
}

// Starting adds nothing to the counter; each later resumption adds one. The guard reports when the
// endless loop is torn down, since it never leaves by itself.
Routine CountFrames(bool* destroyed) {
    Guard guard(destroyed);
    while (true) {
        co_yield nullptr;
        ++Counter();
    }
}

TEST_F(RoutineTest, StopRules) {
    struct StopCase {
        const char* name;
        void (*act)(Host& host, RoutineHandle handle);
        bool stops;
    };
    const std::vector<StopCase> cases = {
        {"deactivating the host object", [](Host& h, RoutineHandle) { h.sceneObject()->SetActive(false); }, true},
        {"deactivating an ancestor",
         [](Host& h, RoutineHandle) { h.transform()->parent()->sceneObject()->SetActive(false); }, true},
        {"disabling only the behaviour", [](Host& h, RoutineHandle) { h.SetEnabled(false); }, false},
        {"destroying the behaviour", [](Host& h, RoutineHandle) { Engine::Object::DestroyImmediate(&h); }, true},
        {"destroying the object at the end of the frame",
         [](Host& h, RoutineHandle) { Engine::Object::Destroy(h.sceneObject()); }, true},
        {"StopCoroutine with the handle", [](Host& h, RoutineHandle r) { h.StopCoroutine(r); }, true},
        {"StopAllCoroutines", [](Host& h, RoutineHandle) { h.StopAllCoroutines(); }, true},
        {"StopCoroutine on another behaviour",
         [](Host& h, RoutineHandle r) { h.GetComponent<Probe>()->StopCoroutine(r); }, false},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = MakeObject("Parent");
        Host* host = MakeHost("Host", parent);
        // Can be tested after the act, when `host` itself may already point to a destroyed
        // behaviour.
        Ref<Host> hostRef(host);
        // The last case passes the handle to this second behaviour on the same object and expects
        // the routine of the host to go on.
        host->sceneObject()->AddComponent<Probe>()->logUpdates = false;
        bool destroyed = false;
        Counter() = 0;
        RoutineHandle handle = host->StartCoroutine(CountFrames(&destroyed));
        ASSERT_TRUE(handle.IsRunning());
        Step();
        c.act(*host, handle);
        // A routine that survives counts one frame before the act and three after it, so it
        // reaches 4. One stopped at once stays at 1.
        RunFrames(3);
        if (c.stops) {
            EXPECT_LE(Counter(), 2);  // the frame of a deferred destruction may still count
            EXPECT_TRUE(destroyed) << "the routine's locals are destroyed with it";
            EXPECT_FALSE(handle.IsRunning());
        } else {
            EXPECT_EQ(Counter(), 4);
            EXPECT_TRUE(handle.IsRunning());
        }
        // A stopped routine does not come back when the object is active again.
        if (hostRef && c.stops) {
            hostRef->sceneObject()->SetActive(true);
            // Both objects are activated because the case may have switched off either of them,
            // and one inactive ancestor would be enough to keep the host inactive.
            parent->SetActive(true);
            int before = Counter();
            RunFrames(2);
            EXPECT_EQ(Counter(), before);
        }
        // A surviving routine still holds a pointer to this iteration's `destroyed`, so the reset
        // has to come before that variable goes out of scope.
        Engine::ResetForTests();
    }
}

Routine Body(bool* ran) {
    *ran = true;
    co_yield nullptr;
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedAndLogged) {
    Host* host = MakeHost("Sleeper");
    host->sceneObject()->SetActive(false);
    bool ran = false;
    RoutineHandle handle = host->StartCoroutine(Body(&ran));
    EXPECT_FALSE(handle);
    // Calling Body(&ran) only creates the routine. Its first line would run inside StartCoroutine,
    // and a refused start leaves it unrun.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "StartCoroutine refused: the scene object 'Sleeper' is inactive"));
}

Routine RunsToFirstWait(int* steps) {
    ++*steps;
    co_yield nullptr;
    ++*steps;
}
Routine EndsAtOnce(int* steps) {
    ++*steps;
    co_return;
}

TEST_F(RoutineTest, StartingRunsSynchronouslyUpToTheFirstWait) {
    Host* host = MakeHost("Host");
    int steps = 0;
    RoutineHandle waiting = host->StartCoroutine(RunsToFirstWait(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(waiting.IsRunning());
    Step();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(waiting.IsRunning());
    RoutineHandle done = host->StartCoroutine(EndsAtOnce(&steps));
    EXPECT_EQ(steps, 3);
    // The handle is true because the start was accepted, although the routine ended within the
    // call. Only IsRunning tells a finished routine from a waiting one; a refused start gives a
    // false handle.
    EXPECT_TRUE(done);
    EXPECT_FALSE(done.IsRunning());
}

Routine Fails() {
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}
// Throws after `frames` resumptions, so the exception comes up inside the frame loop and not in
// the call that started the parent.
Routine Failing(int frames) {
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    throw std::runtime_error("child failed");
}
Routine CatchesChild(std::string* caught) {
    try {
        co_await Failing(1);
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}
Routine IgnoresChild(bool* after) {
    co_await Failing(1);
    *after = true;
}
bool Throws() { throw std::runtime_error("predicate failed"); }
Routine ThrowingPredicate(bool* after) {
    co_await Engine::WaitUntil(&Throws);
    *after = true;
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutine) {
    Host* host = MakeHost("Worker");
    // Started before the endless routine, so it fails first in the frame. The line from the other
    // one then shows that the remaining routines are still resumed.
    host->StartCoroutine(Fails());
    host->StartCoroutine(Order("still running"));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"still running"}));
    ASSERT_EQ(Logs().Count(Engine::LogLevel::Error), 1u);
    EXPECT_EQ(Logs().Entries().front().message, "Routine: routine failed");
    // The context names the scene object first and then the type of the behaviour that hosts the
    // routine.
    EXPECT_EQ(Logs().Entries().front().context, "Worker (CoreTests.Host)");

    Logs().Clear();
    std::string caught;
    host->StartCoroutine(CatchesChild(&caught));
    bool after = false;
    host->StartCoroutine(IgnoresChild(&after));
    bool afterPredicate = false;
    host->StartCoroutine(ThrowingPredicate(&afterPredicate));
    RunFrames(2);
    EXPECT_EQ(caught, "child failed");
    EXPECT_FALSE(after);
    EXPECT_FALSE(afterPredicate);
    // CatchesChild handles its exception and adds no error. The one that passes through
    // IgnoresChild is logged once, not again for the parent.
    EXPECT_EQ(Logs().Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"Routine: child failed", "Routine: predicate failed"}));
}

Routine WaitFor(RoutineHandle other, std::int64_t* resumedAt) {
    co_await other;
    *resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, WaitingForAnotherRoutineEndsWhenItStopsOrFinishes) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    bool destroyed = false;
    RoutineHandle endless = b->StartCoroutine(CountFrames(&destroyed));
    std::int64_t resumedAt = -1;
    a->StartCoroutine(WaitFor(endless, &resumedAt));
    RunFrames(2);
    EXPECT_EQ(resumedAt, -1);
    b->StopCoroutine(endless);
    // No frame is stepped between the stop and this check, so the waiter has to resume inside
    // StopCoroutine.
    EXPECT_EQ(resumedAt, Time::frameCount()) << "resumes right when the awaited routine ends";

    std::int64_t onFinished = -1;
    RoutineHandle shortOne = b->StartCoroutine(Child(2));
    a->StartCoroutine(WaitFor(shortOne, &onFinished));
    std::int64_t started = Time::frameCount();
    // Child(2) ends at its second resumption, so the waiter goes on in frame started + 2. The
    // third frame is there to catch a late resumption.
    RunFrames(3);
    EXPECT_EQ(onFinished, started + 2);
}

Routine ParentOf(bool* childDestroyed) {
    co_await CountFrames(childDestroyed);
}

TEST_F(RoutineTest, StoppingAParentStopsItsChild) {
    Host* host = MakeHost("Host");
    bool childDestroyed = false;
    RoutineHandle parent = host->StartCoroutine(ParentOf(&childDestroyed));
    Step();
    host->StopCoroutine(parent);
    EXPECT_TRUE(childDestroyed);
    // Cleared after the stop, so a child that went on without its parent would show up in the next
    // two frames.
    Counter() = 0;
    RunFrames(2);
    EXPECT_EQ(Counter(), 0);
}

}  // namespace
}  // namespace CoreTests

namespace CoreTests {
namespace {

// What the wait's own question does to its routine before it lets the wait end.
struct SelfEnding {
    Ref<Host> host;
    RoutineHandle handle;
    // Null until the test has the handle. Over() then only counts the question and lets the wait
    // end.
    void (*act)(SelfEnding&) = nullptr;
    int asked = 0;
    bool resumed = false;

    // Ends the routine's life (or the routine) from inside the question, then lets the wait end.
    bool Over() {
        ++asked;
        // This may destroy the routine, and the wait that is asking, while the call is still
        // running. Only the static scenario is used here, so it remains valid for the return.
        if (act) act(*this);
        return true;
    }
};

SelfEnding& Scenario() {
    static SelfEnding scenario;
    return scenario;
}

class EndsItsRoutine : public Engine::CustomYieldInstruction {
public:
    // True means keep waiting, so the answer is the reverse of Over(). WhileSelfEnding negates it
    // for the same reason, while WaitUntil takes it as it is.
    bool keepWaiting() override { return !Scenario().Over(); }
};

Routine UntilSelfEnding(bool* destroyed) {
    Guard guard(destroyed);
    co_await Engine::WaitUntil([] { return Scenario().Over(); });
    Scenario().resumed = true;
}
Routine WhileSelfEnding(bool* destroyed) {
    Guard guard(destroyed);
    co_await Engine::WaitWhile([] { return !Scenario().Over(); });
    Scenario().resumed = true;
}
Routine CustomSelfEndingTemporary(bool* destroyed) {
    Guard guard(destroyed);
    co_yield EndsItsRoutine();
    Scenario().resumed = true;
}
Routine CustomSelfEndingBorrowed(bool* destroyed) {
    Guard guard(destroyed);
    EndsItsRoutine wait;
    co_await wait;
    Scenario().resumed = true;
}

// Runs every form of wait against every act, 4 times 6 combinations. As the question always
// answers that the wait is over, a routine that was not really ended would go on and set
// `resumed`.
TEST_F(RoutineTest, AWaitWhoseQuestionEndsItsOwnRoutineEndsItCleanly) {
    struct Form {
        const char* name;
        Routine (*make)(bool*);
    };
    struct Act {
        const char* name;
        void (*act)(SelfEnding&);
    };
    const std::vector<Form> forms = {
        {"WaitUntil", &UntilSelfEnding},
        {"WaitWhile", &WhileSelfEnding},
        {"custom wait, temporary", &CustomSelfEndingTemporary},
        {"custom wait, borrowed", &CustomSelfEndingBorrowed},
    };
    const std::vector<Act> acts = {
        {"destroys the host object", [](SelfEnding& s) { Engine::Object::DestroyImmediate(s.host->sceneObject()); }},
        {"destroys the host behaviour", [](SelfEnding& s) { Engine::Object::DestroyImmediate(s.host.Get()); }},
        {"deactivates the host object", [](SelfEnding& s) { s.host->sceneObject()->SetActive(false); }},
        {"deactivates an ancestor",
         [](SelfEnding& s) { s.host->transform()->parent()->sceneObject()->SetActive(false); }},
        {"stops the routine by its handle", [](SelfEnding& s) { s.host->StopCoroutine(s.handle); }},
        {"stops every routine of the host", [](SelfEnding& s) { s.host->StopAllCoroutines(); }},
    };
    for (const Form& form : forms) {
        for (const Act& act : acts) {
            SCOPED_TRACE(std::string(form.name) + " whose question " + act.name);
            SceneObject* parent = MakeObject("Parent");
            Host* host = MakeHost("Host", parent);
            Scenario() = SelfEnding{};
            Scenario().host = host;
            bool destroyed = false;
            Scenario().handle = host->StartCoroutine(form.make(&destroyed));
            // Set only after the start, because the acts need the host and handle stored above.
            // The first question is asked during the frames below.
            Scenario().act = act.act;
            RunFrames(3);
            EXPECT_EQ(Scenario().asked, 1) << "a stopped routine is never asked again";
            EXPECT_FALSE(Scenario().resumed);
            EXPECT_TRUE(destroyed) << "the routine's locals are destroyed with it";
            EXPECT_FALSE(Scenario().handle.IsRunning());
            EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
            // Clears the static host reference and handle before the reset, so that nothing of
            // this case is left in them for the next one.
            Scenario() = SelfEnding{};
            Engine::ResetForTests();
        }
    }
}

}  // namespace
}  // namespace CoreTests

namespace CoreTests {
namespace {

Routine NoteAfterSeconds(std::string label, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    Journal().push_back(label);
}
Routine NoteAfterRealtime(std::string label, float seconds) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    Journal().push_back(label);
}
Routine NoteEachFrame(std::string label) {
    while (true) {
        co_yield nullptr;
        Journal().push_back(label);
    }
}

TEST_F(RoutineTest, RoutinesWakingInOneFrameResumeInStartOrderWhateverTheyWaitFor) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    // Waits that end together in the frame after 1 s, started in an order unlike their lengths.
    b->StartCoroutine(NoteAfterSeconds("game 1.0", 1.0f));
    a->StartCoroutine(NoteAfterRealtime("real 0.9", 0.9f));
    // Two frames bring the clock to 0.5 s. A wait of 0.3 s from here ends at 0.8 s and one of 0.5
    // s at 1.0 s, so like the two started earlier they are due in the fourth frame, not at 0.75 s
    // in the third.
    RunFrames(2, 0.25);
    a->StartCoroutine(NoteEachFrame("every frame"));
    b->StartCoroutine(NoteAfterSeconds("game 0.3", 0.3f));
    a->StartCoroutine(NoteAfterRealtime("real 0.5", 0.5f));
    Step(0.25);
    EXPECT_EQ(TakeJournal(), Lines{"every frame"});
    Step(0.25);
    // Start order decides even between game time, real time and plain frame waits: "game 0.3" is
    // due before "game 1.0" but was started later, so it comes after it.
    EXPECT_EQ(TakeJournal(), (Lines{"game 1.0", "real 0.9", "every frame", "game 0.3", "real 0.5"}));
}

TEST_F(RoutineTest, ARoutineWaitingForTimeEndsWithItsHostOrHandleAndNeverWakes) {
    struct Case {
        const char* name;
        void (*act)(Host& host, const std::vector<RoutineHandle>& handles);
    };
    const std::vector<Case> cases = {
        {"stopped by its handle",
         [](Host& h, const std::vector<RoutineHandle>& handles) {
             for (RoutineHandle handle : handles) h.StopCoroutine(handle);
         }},
        {"host deactivated", [](Host& h, const std::vector<RoutineHandle>&) { h.sceneObject()->SetActive(false); }},
        {"host destroyed",
         [](Host& h, const std::vector<RoutineHandle>&) { Engine::Object::DestroyImmediate(h.sceneObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host* host = MakeHost("Host");
        // Many stopped long waits, so that the queue has to let go of them before their time.
        std::vector<RoutineHandle> handles;
        // Waits from 2 s up to 101 s.
        for (int i = 0; i < 100; ++i) handles.push_back(host->StartCoroutine(NoteAfterSeconds("woke", 2.0f + i)));
        handles.push_back(host->StartCoroutine(NoteAfterRealtime("woke in real time", 0.5f)));
        Step();
        c.act(*host, handles);
        // Checked before another frame runs, so the act has to end all the waiting routines at
        // once and not when their time comes.
        for (RoutineHandle handle : handles) EXPECT_FALSE(handle.IsRunning());
        RunSeconds(200.0, 1.0);
        EXPECT_EQ(TakeJournal(), Lines{});
        Engine::ResetForTests();
    }
}


// A custom wait that notes when its copy held by the routine goes away; `Pad` makes it too big
// for the routine's own room for waits, so both ways of keeping it are covered.
template <std::size_t Pad>
class NotedWait : public Engine::CustomYieldInstruction {
public:
    // The count covers all living instances: this constructor and the move constructor add one,
    // the destructor takes one away. Zero therefore means that neither the original nor a moved
    // copy is left.
    NotedWait(int* alive, int polls) : alive_(alive), polls_(polls) { ++*alive_; }
    NotedWait(NotedWait&& other) noexcept : alive_(other.alive_), polls_(other.polls_) { ++*alive_; }
    ~NotedWait() override { --*alive_; }
    // The post-decrement compares the old value: with 2 the answers are true, true, false, so the
    // wait ends at the third question.
    bool keepWaiting() override { return polls_-- > 0; }

private:
    int* alive_;
    int polls_;
    unsigned char pad_[Pad] = {};
};

template <std::size_t Pad>
Routine WaitNoted(int* alive, int polls, bool* after) {
    co_yield NotedWait<Pad>(alive, polls);
    *after = true;
    // A second wait keeps the routine running after the first has ended. Without it the noted wait
    // could have been released by the end of the routine and not by the end of the wait.
    co_yield nullptr;
}

TEST_F(RoutineTest, AMovedInCustomWaitLivesUntilTheWaitEndsOrTheRoutineStops) {
    struct Case {
        const char* name;
        Routine (*make)(int*, int, bool*);
        bool stop;
    };
    const std::vector<Case> cases = {
        {"small wait, ends by itself", &WaitNoted<8>, false},
        {"small wait, routine stopped", &WaitNoted<8>, true},
        {"large wait, ends by itself", &WaitNoted<1024>, false},
        {"large wait, routine stopped", &WaitNoted<1024>, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host* host = MakeHost("Host");
        int alive = 0;
        bool after = false;
        RoutineHandle handle = host->StartCoroutine(c.make(&alive, 2, &after));
        // At least one and not exactly one: the temporary in the co_yield expression can live
        // beside the copy moved from it for as long as the routine is suspended.
        EXPECT_GE(alive, 1) << "the routine keeps the wait while it waits";
        Step();
        EXPECT_GE(alive, 1);
        if (c.stop) {
            host->StopCoroutine(handle);
            EXPECT_EQ(alive, 0);
            RunFrames(4);
            EXPECT_FALSE(after);
        } else {
            // With the step above this makes three frames, enough for the third question, which
            // ends a wait of two polls.
            RunFrames(2);
            EXPECT_TRUE(after);
            EXPECT_EQ(alive, 0) << "the wait is dropped when the routine moves on";
            EXPECT_TRUE(handle.IsRunning());
        }
        Engine::ResetForTests();
        EXPECT_EQ(alive, 0);
    }
}

TEST_F(RoutineTest, AnEndedRoutinesHandleNeverNamesALaterRoutine) {
    // Ended routines make room for new ones; their handles must stay ended.
    Host* host = MakeHost("Host");
    std::vector<RoutineHandle> ended;
    // Child(1) ends in the first of the three frames, so each later round starts its routines when
    // the earlier ones are gone and their places can be used again.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) ended.push_back(host->StartCoroutine(Child(1)));
        RunFrames(3);
    }
    for (RoutineHandle handle : ended) EXPECT_FALSE(handle.IsRunning());
    Counter() = 0;
    bool destroyed = false;
    RoutineHandle live = host->StartCoroutine(CountFrames(&destroyed));
    for (RoutineHandle handle : ended) {
        EXPECT_NE(handle, live);
        // Stopping a handle whose routine has ended must do nothing, even if the new routine now
        // has the place that the old one had.
        host->StopCoroutine(handle);
    }
    EXPECT_TRUE(live.IsRunning()) << "stopping ended handles leaves the new routine alone";
    RunFrames(2);
    // One count for each of the two frames, which shows that the routine is still being resumed
    // and not merely reported as running.
    EXPECT_EQ(Counter(), 2);
    host->StopAllCoroutines();
    EXPECT_FALSE(live.IsRunning());
    EXPECT_TRUE(destroyed);
}


}  // namespace
}  // namespace CoreTests
