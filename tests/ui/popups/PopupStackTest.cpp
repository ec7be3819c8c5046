/*
 * Drives the popup stack and checks the exact order in which popups and their controller report
 * what happens. Recording popups and event listeners append lines to one shared journal; a test
 * empties it with Take before the step it is about and compares what that step adds. Game time is
 * stopped, so shows, dismissals, fades and blurs advance only on the unscaled time that the test
 * steps through. The later tests route the back key through several layers, open the VIP and
 * offline popups, and bind a camera blur to the events of two layers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "ui/popups/CameraBlur.h"
#include "ui/popups/EscapePropagator.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/QuitGamePopup.h"
#include "ui/popups/SuperImage.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/VipPopup.h"
#include "ui/popups/VipRewardPopup.h"
#include "tests/support/ReflectAtLoad.h"

namespace {

// One static list serves the popups and the listeners, so their entries stand in the order of the
// calls. It outlives a test, which is why the fixture clears it both before and after.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A popup that writes every hook it gets into the journal, as "<object>.<hook>".
class RecordingPopup : public Popup {
protected:
    // The name is read at the moment of the call, so a copy reports under its own name, as in
    // "A(Instance).Shown".
    void Note(const char* hook) { Journal().push_back(name() + "." + hook); }
    void OnInstantiate() override { Note("Instantiate"); }
    void OnBeginShow(const Engine::Any&, bool) override { Note("BeginShow"); }
    void OnShown() override { Note("Shown"); }
    void OnPaused() override { Note("Paused"); }
    void OnResumed() override { Note("Resumed"); }
    void OnResumedActive() override { Note("ResumedActive"); }
    void OnBeginDismiss(bool, float) override { Note("BeginDismiss"); }
    void OnDismissed() override { Note("Dismissed"); }
};
// The controller finds popups by class, so each entry on the layer needs a class of its own.
// Unregistered is not put on a layer and stands for a class the controller does not know.
class PopupA : public RecordingPopup {};
class PopupB : public RecordingPopup {};
class PopupC : public RecordingPopup {};
class PopupD : public RecordingPopup {};
class Unregistered : public RecordingPopup {};

// Hears what the back key leaves over.
class LastResponder : public Engine::Behaviour, public IEscapeResponder {
public:
    int asked = 0;
    // The count tells a test whether the responders before this one let the key through.
    bool HandleEscape() override {
        ++asked;
        return true;
    }
};

}  // namespace

// Each class names its direct base, so that the chain from PopupA through RecordingPopup to Popup
// is known at run time.
TEST_REFLECT(RecordingPopup) { reflect.Base<Popup>(); }
TEST_REFLECT(PopupA) { reflect.Base<RecordingPopup>(); }
TEST_REFLECT(PopupB) { reflect.Base<RecordingPopup>(); }
TEST_REFLECT(PopupC) { reflect.Base<RecordingPopup>(); }
TEST_REFLECT(PopupD) { reflect.Base<RecordingPopup>(); }
TEST_REFLECT(Unregistered) { reflect.Base<RecordingPopup>(); }
TEST_REFLECT(LastResponder) { reflect.Base<Engine::Behaviour>(); }

namespace {

class PopupStackTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
        // Popup timing is unscaled: it must go on while the game is stopped.
        Engine::Time::SetTimeScale(0.0f);
    }
    void TearDown() override {
        Journal().clear();
        // Injected key states are dropped here, so a key left down by one test cannot be seen by
        // the next.
        Engine::Input::ResetKeysForTests();
        EngineFixture::TearDown();
    }

    // Each call overwrites dim, group and container with those of the new layer. A test that
    // builds a second layer and still needs the first one's container has to keep it beforehand.
    // The layer is returned switched off; the caller fills the list and then activates it.
    template <class Controller>
    Controller* MakeLayer(const std::string& name) {
        // Built switched off so that the controller wakes with its list filled, as in a scene.
        Engine::SceneObject* layer = MakeObject(name);
        layer->SetActive(false);
        dim = layer->AddComponent<SuperImage>();
        group = layer->AddComponent<Engine::UI::CanvasGroup>();
        container = layer->AddComponent<PopupContainer>();
        auto* controller = layer->AddComponent<Controller>();
        controller->dismissPopupByBackey = true;
        return controller;
    }

    // Puts the popup under the layer, switched off, and enters it in the controller's list. It is
    // called before the layer is activated, so that the controller finds the entry when it wakes.
    template <class T>
    T* AddPopup(AbstractPopupController& controller, const std::string& name) {
        Engine::SceneObject* object = MakeObject(name, controller.sceneObject());
        object->SetActive(false);
        auto* popup = object->AddComponent<T>();
        controller.popups.emplace_back(popup);
        return popup;
    }

    // The main layer with A, B, C, D and the quit popup; every controller event goes to the
    // journal as "ctl.<event>:<popup>".
    void MakeMainLayer() {
        main = MakeLayer<PopupController>("Popups");
        a = AddPopup<PopupA>(*main, "A");
        b = AddPopup<PopupB>(*main, "B");
        c = AddPopup<PopupC>(*main, "C");
        d = AddPopup<PopupD>(*main, "D");
        quit = AddPopup<QuitGamePopup>(*main, "Quit");
        // The listeners are attached while the layer is still off, so not even the first event can
        // be missed.
        Listen(main->events.onBeginShow, "BeginShow");
        Listen(main->events.onShown, "Shown");
        Listen(main->events.onPaused, "Paused");
        Listen(main->events.onResumed, "Resumed");
        Listen(main->events.onResumedActive, "ResumedActive");
        Listen(main->events.onBeginDismiss, "BeginDismiss");
        Listen(main->events.onDismissed, "Dismissed");
        main->sceneObject()->SetActive(true);
    }

    // The label is captured by value because the listener outlives this call. The popup's name is
    // read when the event fires, so copies are told apart here as well.
    void Listen(Engine::SceneEvent<PopupContainer*, Popup*>& event, std::string label) {
        event.AddListener(main, label, [label](PopupContainer*, Popup* popup) {
            Journal().push_back("ctl." + label + ":" + popup->name());
        });
    }

    // Hands over the entries and empties the journal in one go, so the next comparison sees only
    // what happened since.
    static std::vector<std::string> Take() {
        std::vector<std::string> taken = Journal();
        Journal().clear();
        return taken;
    }

    // The defaults open the popup animated, without an argument, on top of the current one, and
    // pause that one.
    template <class T>
    T* Open(bool dismissCurrent = false, bool pauseCurrent = true, bool animated = true) {
        return main->Show<T>(animated, Engine::Any(), dismissCurrent, pauseCurrent);
    }

    PopupController* main = nullptr;
    PopupContainer* container = nullptr;
    SuperImage* dim = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    PopupA* a = nullptr;
    PopupB* b = nullptr;
    PopupC* c = nullptr;
    PopupD* d = nullptr;
    QuitGamePopup* quit = nullptr;
};

using Hooks = std::vector<std::string>;

struct StackScenario {
    const char* name;
    // Runs with A shown and settled; returns nothing, the journal is the result.
    std::function<void(PopupStackTest&)> act;
    // The whole journal of the action, compared entry by entry, so an extra or repeated hook fails
    // the row just as a missing one does.
    Hooks expected;
    // Activity and count together tell a paused A from a closed one: in both cases A is inactive,
    // but a paused A leaves 2 popups on the stack with B, and a closed A leaves 1.
    bool aActive;
    int stackCount;
};

// The parameter is an index into Rows, not the row itself; the test body and the name generator
// both look their row up by it.
class PopupStackScenarios : public PopupStackTest, public ::testing::WithParamInterface<int> {
public:
    // The test body of a row (TEST_P cannot see protected members from a lambda otherwise).
    static std::vector<StackScenario> Rows();
    PopupController* Main() { return main; }
    PopupA* A() { return a; }
    PopupB* B() { return b; }
    void Frames(double seconds) { RunSeconds(seconds); }
};

std::vector<StackScenario> PopupStackScenarios::Rows() {
    return {
        {"PausedUnderBAndResumedWhenBCloses",
         [](PopupStackTest& t) {
             // The action takes the base type because StackScenario is defined before this class.
             // The cast holds because the test body passes itself, and that is a
             // PopupStackScenarios.
             auto& s = static_cast<PopupStackScenarios&>(t);
             s.Main()->Show<PopupB>(true, Engine::Any(), false, true);
             s.Frames(0.5);
             // B goes off the stack first: its Dismissed hook and the controller's event both come
             // before A is resumed.
             s.B()->OnCloseButtonClicked();
             s.Frames(0.5);
         },
         {"B.BeginShow", "ctl.BeginShow:B", "A.Paused", "ctl.Paused:A", "B.Shown", "ctl.Shown:B", "B.BeginDismiss",
          "ctl.BeginDismiss:B", "B.Dismissed", "ctl.Dismissed:B", "A.Resumed", "ctl.Resumed:A"},
         true, 1},
        {"CoveredWithoutPauseGetsResumedActive",
         [](PopupStackTest& t) {
             auto& s = static_cast<PopupStackScenarios&>(t);
             // With the pause flag off, A stays active beneath B and gets no Paused. On B's close
             // it hears ResumedActive instead of Resumed, and that entry falls between B.Dismissed
             // and ctl.Dismissed:B, earlier than the Resumed of a paused popup.
             s.Main()->Show<PopupB>(true, Engine::Any(), false, false);
             s.Frames(0.5);
             s.B()->Dismiss(true, 0.2f);
             s.Frames(0.5);
         },
         {"B.BeginShow", "ctl.BeginShow:B", "B.Shown", "ctl.Shown:B", "B.BeginDismiss", "ctl.BeginDismiss:B",
          "B.Dismissed", "A.ResumedActive", "ctl.ResumedActive:A", "ctl.Dismissed:B"},
         true, 1},
        {"DismissCurrentClosesADismissableTopUnheard",
         [](PopupStackTest& t) {
             auto& s = static_cast<PopupStackScenarios&>(t);
             // A gets its own BeginDismiss and Dismissed hooks, but the controller raises no event
             // for it; only B's show is heard by listeners. A's dismissal begins before B's show
             // and ends before B is shown.
             s.Main()->Show<PopupB>(true, Engine::Any(), true, true);
             s.Frames(0.5);
         },
         {"A.BeginDismiss", "B.BeginShow", "ctl.BeginShow:B", "A.Dismissed", "B.Shown", "ctl.Shown:B"}, false, 1},
        {"DismissCurrentPausesANonDismissableTop",
         [](PopupStackTest& t) {
             auto& s = static_cast<PopupStackScenarios&>(t);
             // A popup that may not be dismissed turns the request to close it into a pause, so it
             // stays on the stack under B.
             s.A()->dismissable = false;
             s.Main()->Show<PopupB>(true, Engine::Any(), true, true);
             s.Frames(0.5);
         },
         {"B.BeginShow", "ctl.BeginShow:B", "A.Paused", "ctl.Paused:A", "B.Shown", "ctl.Shown:B"}, false, 2},
        {"ATopFrameRefusesAPush",
         [](PopupStackTest& t) {
             auto& s = static_cast<PopupStackScenarios&>(t);
             s.A()->isTopFrame = true;
             // A refused push still returns the popup and not null, so the result does not tell
             // whether it was shown; IsShown does.
             EXPECT_NE(s.Main()->Show<PopupB>(true, Engine::Any(), false, true), nullptr);
             s.Frames(0.5);
             EXPECT_FALSE(s.B()->IsShown());
         },
         {}, true, 1},
        {"AnUnknownClassShowsNothing",
         [](PopupStackTest& t) {
             auto& s = static_cast<PopupStackScenarios&>(t);
             // A class the controller does not know gives null, and A underneath gets no hook at
             // all.
             EXPECT_EQ(s.Main()->Show<Unregistered>(true, Engine::Any(), false, true), nullptr);
             s.Frames(0.5);
         },
         {}, true, 1},
        {"TheSameClassAgainOpensACopyThatGoesWhenClosed",
         [](PopupStackTest& t) {
             auto& s = static_cast<PopupStackScenarios&>(t);
             // A is already on the stack and cannot be on it twice, so the controller opens a copy
             // with "(Instance)" added to the name. The original stays the registered popup for
             // its class.
             PopupA* copy = s.Main()->Show<PopupA>(true, Engine::Any(), false, true);
             ASSERT_NE(copy, s.A());
             EXPECT_TRUE(copy->IsInstance());
             EXPECT_EQ(copy->name(), "A(Instance)");
             s.Frames(0.5);
             // The raw pointer would dangle after the close; the Ref turns false when its object
             // is destroyed.
             const Engine::Ref<PopupA> held(copy);
             copy->OnCloseButtonClicked();
             s.Frames(0.5);
             EXPECT_FALSE(held) << "the copy is destroyed once closed";
             EXPECT_EQ(s.Main()->Registered(typeid(PopupA)), s.A());
         },
         {"A(Instance).BeginShow", "ctl.BeginShow:A(Instance)", "A.Paused", "ctl.Paused:A", "A(Instance).Shown",
          "ctl.Shown:A(Instance)", "A(Instance).BeginDismiss", "ctl.BeginDismiss:A(Instance)", "A(Instance).Dismissed",
          "ctl.Dismissed:A(Instance)", "A.Resumed", "ctl.Resumed:A"},
         true, 1},
    };
}

TEST_P(PopupStackScenarios, HooksComeInOrderAndOnce) {
    // Rows returns a temporary list, so the row is copied out of it; a reference to the element
    // would dangle after this line.
    const StackScenario row = Rows()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(row.name);
    MakeMainLayer();
    ASSERT_EQ(Open<PopupA>(), a);
    RunSeconds(0.5);
    // Nothing was taken since the layer was built, so this list also shows that popups placed on
    // the layer beforehand get no Instantiate hook when it wakes.
    EXPECT_EQ(Take(), (Hooks{"A.BeginShow", "ctl.BeginShow:A", "A.Shown", "ctl.Shown:A"}));
    EXPECT_EQ(a->transform()->localScale(), Engine::Vector3::one()) << "the show tween ran on unscaled time";

    row.act(*this);
    EXPECT_EQ(Take(), row.expected);
    EXPECT_EQ(a->sceneObject()->activeSelf(), row.aActive);
    EXPECT_EQ(container->PopupCount(), row.stackCount);
    EXPECT_TRUE(dim->enabled()) << "the dim stays while the stack holds a popup";
}

// The end of the range is exclusive, so 0 to 7 runs rows 0 to 6, all seven of them. A new row runs
// only if the end is raised too, and its name has to be unique and made of letters and digits,
// because it becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Stack, PopupStackScenarios, ::testing::Range(0, 7), [](const auto& info) {
    return std::string(PopupStackScenarios::Rows()[static_cast<std::size_t>(info.param)].name);
});

TEST_F(PopupStackTest, TheRefusalsAreReported) {
    MakeMainLayer();
    Open<PopupA>();
    main->Show<Unregistered>(true, Engine::Any(), false, true);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "No popup of type Unregistered found on Popups (PopupController)"));
    // This goes to the container directly. Through the controller, a second show of an open class
    // would open a copy and not reach this refusal.
    container->Show(*a, true, Engine::Any(), false, true);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Frame already shown"));
    a->isTopFrame = true;
    Open<PopupB>();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Cannot push on top popup"));
}

TEST_F(PopupStackTest, TheLastAnimatedCloseFadesTheLayerAndTheNextShowResetsIt) {
    MakeMainLayer();
    Open<PopupA>();
    RunSeconds(0.5);
    Open<PopupB>();
    RunSeconds(0.5);
    b->Dismiss(true, 0.2f);
    // 0.1 seconds is half of the 0.2 second dismissal, a point at which a fade would be visible if
    // one had been started.
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "a popup remains: no fade";
    RunSeconds(0.3);
    a->Dismiss(true, 0.2f);
    RunSeconds(0.1);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f) << "halfway through the fade, on unscaled time";
    // The show comes while A's dismissal is still running, so it has to stop the layer's fade as
    // well as reset it. The 0.3 seconds that follow are longer than the rest of the fade, and one
    // still running would show.
    Open<PopupC>();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "a show during the fade resets it at once";
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the killed fade does not come back";
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    c->Dismiss(true, 0.2f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(dim->enabled()) << "the dim goes with the last popup";
}

TEST_F(PopupStackTest, ClosingACoveredPopupTakesItOutWithoutResumingAnything) {
    MakeMainLayer();
    Open<PopupA>();
    Open<PopupB>();
    RunSeconds(0.5);
    Take();
    // Without animation the dismissal completes inside the call: all four entries are in the
    // journal before a single frame has passed. B stays the current popup, so there is nothing to
    // resume.
    a->Dismiss(false, 0.2f);
    EXPECT_EQ(Take(), (Hooks{"A.BeginDismiss", "ctl.BeginDismiss:A", "A.Dismissed", "ctl.Dismissed:A"}));
    EXPECT_EQ(container->Popups(), (std::vector<Popup*>{b}));
    b->Dismiss(false, 0.2f);
    RunSeconds(0.5);
    EXPECT_EQ(Take(), (Hooks{"B.BeginDismiss", "ctl.BeginDismiss:B", "B.Dismissed", "ctl.Dismissed:B"}))
        << "A was already gone: nothing is resumed";
}

TEST_F(PopupStackTest, TwoClosePressesResumeTheLowerPopupOnce) {
    MakeMainLayer();
    Open<PopupA>();
    RunSeconds(0.5);
    Open<PopupB>();
    RunSeconds(0.5);
    Take();
    b->OnCloseButtonClicked();
    RunSeconds(0.1);
    // The second press and the back close come 0.1 seconds after the first press, and neither may
    // begin another dismissal. The expected list has one BeginDismiss and one Resumed.
    b->OnCloseButtonClicked();
    b->OnCloseByBackPhysics();
    RunSeconds(0.5);
    EXPECT_EQ(Take(), (Hooks{"B.BeginDismiss", "ctl.BeginDismiss:B", "B.Dismissed", "ctl.Dismissed:B", "A.Resumed",
                             "ctl.Resumed:A"}));
    EXPECT_EQ(container->Popups(), (std::vector<Popup*>{a}));
}

TEST_F(PopupStackTest, FourPushesInOneFrameEachShowOnceAndResumeOnce) {
    MakeMainLayer();
    Open<PopupA>();
    Open<PopupB>();
    Open<PopupC>();
    Open<PopupD>();
    RunSeconds(0.5);
    // Counts in a copy and leaves the journal as it is, so several questions can be asked about
    // the same entries.
    auto count = [](const std::string& entry) {
        const Hooks journal = Journal();
        return std::count(journal.begin(), journal.end(), entry);
    };
    // Three of the four popups are covered in the very frame they open, yet each must still finish
    // its show once and be paused once. D stays on top and is only shown.
    for (const char* popup : {"A", "B", "C"}) {
        SCOPED_TRACE(popup);
        EXPECT_EQ(count(std::string(popup) + ".Shown"), 1);
        EXPECT_EQ(count(std::string(popup) + ".Paused"), 1);
    }
    EXPECT_EQ(count("D.Shown"), 1);
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    EXPECT_FALSE(c->sceneObject()->activeSelf());
    // The opening entries are dropped here, so the counts below speak only of the way back down
    // the stack.
    Take();
    // Each close is given half a second to finish before the next, so the popups come back one by
    // one: C, then B, then A.
    d->Dismiss(true, 0.2f);
    RunSeconds(0.5);
    c->Dismiss(true, 0.2f);
    RunSeconds(0.5);
    b->Dismiss(true, 0.2f);
    RunSeconds(0.5);
    for (const char* popup : {"A", "B", "C"}) {
        SCOPED_TRACE(popup);
        EXPECT_EQ(count(std::string(popup) + ".Resumed"), 1);
        EXPECT_EQ(count(std::string(popup) + ".Shown"), 0) << "shown once, before";
    }
    EXPECT_EQ(container->Popups(), (std::vector<Popup*>{a}));
    EXPECT_TRUE(a->sceneObject()->activeSelf());
    EXPECT_EQ(a->transform()->localScale(), Engine::Vector3::one());
}

TEST_F(PopupStackTest, APopupCoveredBeforeItsShowEndedStillShowsOnceWhenBack) {
    MakeMainLayer();
    // Even without animation a show does not end inside the call. Both opens and the close of B
    // below happen in one frame, while A's Shown, A's pause and B's Shown are still pending.
    Open<PopupA>(false, true, /*animated=*/false);
    Open<PopupB>(false, true, /*animated=*/false);
    // B goes in the same frame: A is back on top before any frame has passed.
    b->Dismiss(false, 0.2f);
    RunSeconds(0.5);
    const Hooks journal = Take();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Shown"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Paused"), 0) << "the pending pause was called off";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Shown"), 0) << "B closed before it had shown";
    EXPECT_TRUE(a->sceneObject()->activeSelf());
}

TEST_F(PopupStackTest, APushDuringADismissalLetsTheDismissalFinish) {
    MakeMainLayer();
    Open<PopupA>();
    RunSeconds(0.5);
    Take();
    // A is the only popup, so its animated dismissal starts the layer's fade too. B is pushed in
    // the same frame and must neither cut the dismissal short nor be faded out with it.
    a->Dismiss(true, 0.2f);
    Open<PopupB>();
    RunSeconds(0.5);
    EXPECT_EQ(Take(), (Hooks{"A.BeginDismiss", "ctl.BeginDismiss:A", "B.BeginShow", "ctl.BeginShow:B", "A.Dismissed",
                             "ctl.Dismissed:A", "B.Shown", "ctl.Shown:B"}))
        << "A is not paused by the push: its dismissal completes";
    EXPECT_EQ(container->Popups(), (std::vector<Popup*>{b}));
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "B's show reset the fade A's dismissal had started";
}

TEST_F(PopupStackTest, DismissAllClosesTheStackTopFirstAndLeavesTheOthersAlone) {
    MakeMainLayer();
    Open<PopupA>();
    Open<PopupB>();
    // B is already open, so this opens a copy, and the stack holds A, B and the copy.
    PopupB* copy = Open<PopupB>();
    RunSeconds(0.5);
    Take();
    const Engine::Ref<PopupB> held(copy);
    // The controller goes through its registered popups. A and B are open and get closed, C and D
    // were not shown and hear nothing, and the copy is not registered and so stays open.
    main->DismissAll(false);
    RunFrames(2);
    const Hooks journal = Take();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C.BeginDismiss"), 0) << "never shown, no hooks";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Dismissed"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Dismissed"), 1);
    ASSERT_TRUE(held) << "the copy is no entry of the list";
    EXPECT_EQ(container->Popups(), (std::vector<Popup*>{copy}));

    Open<PopupA>();
    // Now the stack is, from the bottom, the copy of B, then A, then a copy of A. That gives the
    // next call both copies and a registered popup to close.
    PopupA* another = Open<PopupA>();
    const Engine::Ref<PopupA> heldCopy(another);
    RunSeconds(0.5);
    Take();
    // The container closes what is on its own stack, copies included, from the top down. On this
    // path the controller's BeginDismiss event comes before the popup's hook, the reverse of a
    // single Dismiss, and no popup is resumed on the way.
    container->DismissAllPopups();
    RunFrames(2);
    EXPECT_EQ(Take(), (Hooks{"ctl.BeginDismiss:A(Instance)", "A(Instance).BeginDismiss", "A(Instance).Dismissed",
                             "ctl.Dismissed:A(Instance)", "ctl.BeginDismiss:A", "A.BeginDismiss", "A.Dismissed",
                             "ctl.Dismissed:A", "ctl.BeginDismiss:B(Instance)", "B(Instance).BeginDismiss",
                             "B(Instance).Dismissed", "ctl.Dismissed:B(Instance)"}));
    EXPECT_FALSE(heldCopy) << "a copy closed by DismissAllPopups is destroyed";
    EXPECT_FALSE(held);
    EXPECT_EQ(container->PopupCount(), 0);
    EXPECT_FALSE(dim->enabled());
}

TEST_F(PopupStackTest, TemplatesAreCopiedOntoTheLayerEarlyOrOnFirstShow) {
    Engine::SceneObject* early = MakeTemplate("Early");
    auto* earlyTemplate = early->AddComponent<PopupA>();
    Engine::SceneObject* late = MakeTemplate("Late");
    auto* lateTemplate = late->AddComponent<PopupB>();

    auto* eager = MakeLayer<PopupController>("Eager");
    // The list holds a template and not a popup on the layer. When the layer wakes, the controller
    // makes a copy under itself, switched off, and registers that copy in place of the template.
    eager->popups = {earlyTemplate};
    eager->sceneObject()->SetActive(true);
    Popup* made = eager->Registered(typeid(PopupA));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, earlyTemplate);
    EXPECT_EQ(made->name(), "Early (Template)");
    EXPECT_TRUE(made->transform()->IsChildOf(eager->transform()));
    EXPECT_FALSE(made->sceneObject()->activeSelf());
    EXPECT_EQ(Take(), Hooks{"Early (Template).Instantiate"});

    auto* lazy = MakeLayer<TopPopupController>("Lazy");
    // With early copying off, the template itself stays registered until the first show. That show
    // makes the copy, registers it for the class and opens it.
    lazy->earlyPopupInstantiation = false;
    lazy->popups = {lateTemplate};
    lazy->sceneObject()->SetActive(true);
    EXPECT_EQ(lazy->Registered(typeid(PopupB)), lateTemplate);
    auto* shown = lazy->Show<PopupB>(true, Engine::Any(), false, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, lateTemplate);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "TopPopupController instantiate Late"));
    EXPECT_EQ(lazy->Registered(typeid(PopupB)), shown);
    EXPECT_EQ(Take(), Hooks{"Late (Template).BeginShow"}) << "no OnInstantiate on the lazy path";
    EXPECT_EQ(AbstractPopupController::AnyController(), lazy);
}

// The back key, through the propagator with [top, main, last].
struct BackKeyCase {
    const char* name;
    // The five flags from here to topClosesByKey set up the layers. The two about closing by key
    // matter only when a popup is opened on that layer.
    bool mainAnswers;
    bool openOnMain;
    bool mainTopClosesByKey;
    bool openOnTop;
    bool topClosesByKey;
    // From here on the flags give the expected outcome of one press.
    bool quitOpens;
    bool mainTopCloses;
    bool topCloses;
    bool lastAsked;
};

class BackKeyTest : public PopupStackTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, TheKeyGoesToTheFirstLayerThatTakesIt) {
    const BackKeyCase& row = GetParam();
    MakeMainLayer();
    main->dismissPopupByBackey = row.mainAnswers;
    // Building the second layer overwrites the fixture's container, so the main layer's one is
    // kept for the final count.
    PopupContainer* mainContainer = container;
    auto* top = MakeLayer<TopPopupController>("Top Popups");
    Engine::SceneObject* vipObject = MakeObject("Vip", top->sceneObject());
    vipObject->SetActive(false);
    auto* vip = vipObject->AddComponent<VipPopup>();
    vip->dismissByBackey = row.topClosesByKey;
    top->popups = {vip};
    top->sceneObject()->SetActive(true);
    auto* last = MakeObjectWith<LastResponder>("Last");
    auto* propagator = MakeObjectWith<EscapePropagator>("Escape");
    // The order is the order of asking: the top layer before the main one, and the counting
    // responder after both.
    propagator->responders = {Engine::Ref<Engine::Component>(top), Engine::Ref<Engine::Component>(main),
                              Engine::Ref<Engine::Component>(last)};
    if (row.openOnMain) {
        a->dismissByBackey = row.mainTopClosesByKey;
        main->Show<PopupA>(true, Engine::Any(), false, true);
    }
    if (row.openOnTop) top->ShowVipPopUp();
    RunSeconds(0.5);

    // The key is held for one frame and then released, so it counts as a single press. The time
    // after it lets a closing or opening popup settle before the checks.
    Engine::Input::InjectKey(Engine::Input::BackKey, true);
    Step();
    Engine::Input::InjectKey(Engine::Input::BackKey, false);
    RunSeconds(0.5);
    EXPECT_EQ(quit->IsShown(), row.quitOpens);
    // Checked only when the popup was opened: one that was not also reads as not shown, and would
    // pass for closed in a row that expects false.
    if (row.openOnMain) {
        EXPECT_EQ(!a->IsShown(), row.mainTopCloses);
    }
    if (row.openOnTop) {
        EXPECT_EQ(!vip->IsShown(), row.topCloses);
    }
    EXPECT_EQ(last->asked, row.lastAsked ? 1 : 0);
    // The main layer holds A if it stayed open, plus the quit popup if it opened. For empty layers
    // that is 0 + 1 = 1, for a key-proof A it is 1 + 0 = 1, and after A has closed it is 0.
    EXPECT_EQ(mainContainer->PopupCount(), (row.openOnMain && !row.mainTopCloses ? 1 : 0) + (row.quitOpens ? 1 : 0));
}

// The two key-proof rows differ on purpose. A popup on the main layer that ignores the key lets it
// pass on to the last responder, while a VIP popup that ignores it keeps it, so neither the quit
// popup nor the last responder hears of it.
INSTANTIATE_TEST_SUITE_P(
    Escape, BackKeyTest,
    ::testing::Values(
        //           name                       main   onMain byKey  onTop  topKey quit   mClose tClose last
        BackKeyCase{"EmptyLayersOpenTheQuitPopup", true, false, false, false, false, true, false, false, false},
        BackKeyCase{"AClosableTopCloses", true, true, true, false, false, false, true, false, false},
        BackKeyCase{"AKeyProofTopPassesTheKeyOn", true, true, false, false, false, false, false, false, true},
        BackKeyCase{"AMainLayerDeafToTheKeyPassesItOn", false, false, false, false, false, false, false, false, true},
        BackKeyCase{"AClosableVipPopupClosesFirst", true, true, true, true, true, false, false, true, false},
        BackKeyCase{"AKeyProofVipPopupKeepsTheKeyFromTheQuitPopup", true, false, false, true, false, false, false,
                    false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupStackTest, ANonResponderIsReportedAndTheOthersAreStillAsked) {
    MakeMainLayer();
    auto* last = MakeObjectWith<LastResponder>("Last");
    auto* propagator = MakeObjectWith<EscapePropagator>("Escape");
    // The dim image is a component but no escape responder. It stands first, so the responder
    // after it is reached only if the propagator goes on past the error.
    propagator->responders = {Engine::Ref<Engine::Component>(dim), Engine::Ref<Engine::Component>(last)};
    propagator->Propagate();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "is not a IEscapeResponder"));
    EXPECT_EQ(last->asked, 1);
}

TEST_F(PopupStackTest, TheVipPopupOpensOnceAndTheOfflinePopupIsReplaced) {
    auto* top = MakeLayer<TopPopupController>("Top Popups");
    Engine::SceneObject* vipObject = MakeObject("Vip", top->sceneObject());
    vipObject->SetActive(false);
    auto* vip = vipObject->AddComponent<VipPopup>();
    Engine::SceneObject* rewardObject = MakeObject("Vip Reward", top->sceneObject());
    rewardObject->SetActive(false);
    auto* reward = rewardObject->AddComponent<VipRewardPopup>();
    top->sceneObject()->SetActive(true);
    EXPECT_EQ(TopPopupController::Instance(), top);
    // Both calls return the same popup and the count stays 1, where a plain Show of an open class
    // would have opened a copy.
    EXPECT_EQ(top->ShowVipPopUp(), vip);
    EXPECT_EQ(top->ShowVipPopUp(), vip);
    EXPECT_EQ(top->Container()->PopupCount(), 1) << "no copy of an open VIP popup";
    top->Register(*reward);
    EXPECT_EQ(top->ShowVipRewardPopUp(), reward) << "the other class opens over it";
    EXPECT_EQ(top->ShowVipRewardPopUp(), reward);
    EXPECT_EQ(top->Container()->PopupCount(), 2) << "no copy of an open reward popup";
    EXPECT_EQ(top->Container()->Current(), reward);

    // From here container means the main layer's one, so the closing checks are about that layer
    // and not the VIP one.
    MakeMainLayer();
    Engine::SceneObject* offlineObject = MakeObject("Offline", main->sceneObject());
    offlineObject->SetActive(false);
    auto* offline = offlineObject->AddComponent<OfflineCashPopup>();
    main->ShowOffline(Vesk::SecuredDouble(10.0));
    RunSeconds(0.5);
    // The amount read at the end is 25 and not 35: the new offer replaces the first one and is not
    // added to it.
    main->ShowOffline(Vesk::SecuredDouble(25.0));
    EXPECT_EQ(container->PopupCount(), 1) << "the first one closed at once, not animated";
    EXPECT_EQ(container->Current(), offline);
    EXPECT_DOUBLE_EQ(offline->Amount().Value(), 25.0);
}

TEST_F(PopupStackTest, TheCachedControllerIsLookedUpAgainOnceDestroyed) {
    MakeMainLayer();
    EXPECT_EQ(PopupController::Instance(), main);
    Engine::Object::DestroyImmediate(main->sceneObject());
    // Asking while no controller exists checks that the destroyed one is not handed out, and that
    // this empty answer does not stick once a new layer is built.
    EXPECT_EQ(PopupController::Instance(), nullptr);
    MakeMainLayer();
    EXPECT_EQ(PopupController::Instance(), main);
}

// A blur on a camera, bound to the layers' show and dismiss events as the scene binds it.
CameraBlur* MakeBlur(Engine::SceneObject* cameraObject, std::initializer_list<AbstractPopupController*> layers) {
    cameraObject->AddComponent<Engine::Camera>();
    auto* blur = cameraObject->AddComponent<CameraBlur>();
    blur->blurShader = Engine::Render::Shader::Register("Hidden/TestBlur", {});
    blur->blurWidth = 6.0f;
    for (AbstractPopupController* layer : layers) {
        // The handlers are bound by name as text, so renaming either method on CameraBlur needs
        // the same change here.
        layer->events.onBeginShow.Bind(blur, "OnPopupBeginShow");
        layer->events.onBeginDismiss.Bind(blur, "OnPopupBeginDismiss");
    }
    return blur;
}

TEST_F(PopupStackTest, TheBlurComesWithTheFirstPopupOfAnyLayerAndGoesWithTheLastOnUnscaledTime) {
    MakeMainLayer();
    auto* top = MakeLayer<TopPopupController>("Top Popups");
    auto* vip = AddPopup<VipPopup>(*top, "Vip");
    top->sceneObject()->SetActive(true);
    // Both layers report to the same blur, so it has to reckon with the popups of the two
    // together.
    CameraBlur* blur = MakeBlur(MakeObject("Camera"), {main, top});
    auto* camera = blur->sceneObject()->GetComponent<Engine::Camera>();
    EXPECT_FALSE(blur->enabled()) << "off once awake";
    EXPECT_FALSE(camera->onRenderImage);

    Open<PopupA>();
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(camera->onRenderImage) << "frames go through the material";
    // After 0.05 seconds the width is between 0 and the full 6, and 0.1 seconds later it has
    // arrived.
    Step(0.05);
    EXPECT_GT(blur->Width(), 0.0f);
    EXPECT_LT(blur->Width(), 6.0f);
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(blur->Width(), 6.0f) << "the game is stopped: the blur still widens";

    // The VIP popup is opened and closed while A stays open on the other layer. The dismiss event
    // it raises must not start the narrowing.
    top->Show<VipPopup>(true, Engine::Any(), false, true);
    vip->Dismiss(true, 0.2f);
    RunSeconds(0.5);
    EXPECT_TRUE(blur->enabled()) << "the main layer still holds a popup";
    EXPECT_FLOAT_EQ(blur->Width(), 6.0f);

    a->Dismiss(true, 0.2f);
    // The blur has to stay enabled while it narrows, because the frames still go through it. Only
    // at width 0 does it switch off and let go of the camera's render hook.
    Step(0.05);
    EXPECT_TRUE(blur->enabled()) << "narrowing first";
    EXPECT_LT(blur->Width(), 6.0f);
    RunSeconds(0.2);
    EXPECT_FALSE(blur->enabled());
    EXPECT_FLOAT_EQ(blur->Width(), 0.0f);
    EXPECT_FALSE(camera->onRenderImage);
}

TEST_F(PopupStackTest, ABlurAskedForWhileItsRoomIsHiddenIsOnWhenTheRoomShows) {
    MakeMainLayer();
    Engine::SceneObject* room = MakeObject("Room");
    // The room is off before the camera is put in it, so the blur has not woken yet when the
    // popup's event reaches it.
    room->SetActive(false);
    CameraBlur* blur = MakeBlur(MakeObject("Room Camera", room), {main});
    Open<PopupA>();
    // These 0.2 seconds pass while the room is hidden. No frame is stepped after it shows, so the
    // full width of 6 has to be there at once, not after a fresh widening.
    RunSeconds(0.2);
    room->SetActive(true);
    EXPECT_TRUE(blur->enabled()) << "waking does not switch off a blur a popup asked for";
    EXPECT_FLOAT_EQ(blur->Width(), 6.0f);
    EXPECT_TRUE(blur->sceneObject()->GetComponent<Engine::Camera>()->onRenderImage);
}

}  // namespace
