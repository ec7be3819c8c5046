/*
 * Checks how popups open, stack, close and fade a shared background, and how a transition overlay
 * runs its phases. The popup fixture builds an inactive tree with a background and four popups,
 * attaches the manager, then activates the tree, so the manager starts on a finished scene. Tests
 * drive popups through the manager, let simulated time pass and read back the hook calls that the
 * popup doubles recorded. The overlay tests work the same way: a subclass replaces both phases
 * with timed coroutines that log their beginning and end, so the order of phases can be compared
 * as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/popups/PopupBase.h"
#include "components/popups/PopupManager.h"
#include "components/popups/TransitionOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::LogLevel;
using Tolvane::PopupBase;
using Tolvane::PopupManager;

// Records the lifecycle hooks in call order, so a test can compare the whole sequence and notice a
// missing, repeated or misplaced call.
class TestPopup : public PopupBase {
public:
    std::vector<std::string> calls;
    void OnShowing() override { calls.push_back("showing"); }
    void OnShown() override { calls.push_back("shown"); }
    void OnHiding() override { calls.push_back("hiding"); }
    void OnHidden() override { calls.push_back("hidden"); }
};
// Also a TestPopup, so a search for the base type could match it; the search for this type has to
// skip A, B and C.
class OtherPopup : public TestPopup {};

class PopupsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        Engine::SceneObject* root = MakeObject("Popups");
        // Keeps the components added below dormant. The manager must not start before its
        // background is assigned and the popups exist.
        root->SetActive(false);
        Engine::SceneObject* bg = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Background", root->transform());
        image = bg->AddComponent<Engine::UI::Image>();
        // The alpha set here is what the manager takes over as bgAlpha, and what the background
        // later fades up to.
        image->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
        for (const char* name : {"A", "B", "C"}) {
            popups.push_back(MakeObject(name, root)->AddComponent<TestPopup>());
        }
        other = MakeObject("Other", root)->AddComponent<OtherPopup>();
        manager = root->AddComponent<PopupManager>();
        manager->background = image;
        root->SetActive(true);
    }

    void Show(PopupBase* popup, bool expected = true) {
        // Starts as the opposite of the expected answer, so a ShowPopup that leaves the flag
        // untouched fails the check.
        bool opening = !expected;
        manager->ShowPopup(popup, opening);
        EXPECT_EQ(opening, expected) << popup->name();
    }

    Engine::UI::Image* image = nullptr;
    std::vector<TestPopup*> popups;
    OtherPopup* other = nullptr;
    PopupManager* manager = nullptr;
};

TEST_F(PopupsTest, BecomingTheSingletonClosesEverythingAndFindsPopupsByType) {
    ASSERT_EQ(PopupManager::Current(), manager);
    EXPECT_FLOAT_EQ(manager->bgAlpha, 0.6f);
    EXPECT_EQ(manager->cachedPopups.size(), 4u);
    for (TestPopup* p : popups) EXPECT_FALSE(p->IsActive());
    EXPECT_FALSE(image->sceneObject()->activeSelf());
    EXPECT_TRUE(popups[0]->calls.empty());

    EXPECT_EQ(manager->FindPopup<TestPopup>(), popups[0]);
    EXPECT_EQ(manager->FindPopup<OtherPopup>(), other);
    EXPECT_EQ(manager->FindPopup<TestPopup>([](TestPopup* p) { return p && p->name() == "C"; }), popups[2]);
    bool opening = false;
    EXPECT_EQ(manager->ShowPopup<OtherPopup>(opening), other);
    EXPECT_TRUE(opening);
}

TEST_F(PopupsTest, OpeningAnimatesTheScaleAndAShownPopupReportsFalse) {
    Show(popups[0]);
    EXPECT_TRUE(popups[0]->IsActive());
    // The popup is active at once but starts at 0.85 of its size; "shown" follows only when the
    // scale has reached 1.
    EXPECT_FLOAT_EQ(popups[0]->transform()->localScale().x, 0.85f);
    EXPECT_EQ(popups[0]->calls, (std::vector<std::string>{"showing"}));
    RunSeconds(0.15);
    EXPECT_FLOAT_EQ(popups[0]->transform()->localScale().x, 1.0f);
    EXPECT_EQ(popups[0]->calls, (std::vector<std::string>{"showing", "shown"}));

    // Neither a popup that is already shown nor a null one may grow the stack or call a hook
    // again.
    Show(popups[0], false);
    Show(nullptr, false);
    EXPECT_EQ(manager->shownPopups.size(), 1u);
    EXPECT_EQ(popups[0]->calls.size(), 2u);
}

TEST_F(PopupsTest, ClosingTheTopBringsTheOneBelowBackButClosingALowerOneDoesNot) {
    for (TestPopup* p : popups) Show(p);
    RunSeconds(0.2);
    // Popups covered by a later one are deactivated but stay in the stack, which is why closing
    // the top can bring one back.
    EXPECT_FALSE(popups[0]->IsActive());
    EXPECT_FALSE(popups[1]->IsActive());
    EXPECT_EQ(manager->CurrentPopup(), popups[2]);
    // Drops the opening calls, so the lists below hold only what closing causes.
    for (TestPopup* p : popups) p->calls.clear();

    popups[2]->Close();
    RunSeconds(0.15);
    EXPECT_FALSE(popups[2]->IsActive());
    EXPECT_EQ(popups[2]->calls, (std::vector<std::string>{"hiding", "hidden"}));
    EXPECT_TRUE(popups[1]->IsActive());
    // A popup that returns from below gets "shown" without a new "showing".
    EXPECT_EQ(popups[1]->calls, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(manager->CurrentPopup(), popups[1]);

    // The first popup lies below the top: it leaves the stack and nothing comes back.
    popups[0]->Close();
    RunSeconds(0.15);
    EXPECT_EQ(manager->shownPopups.size(), 1u);
    EXPECT_EQ(manager->CurrentPopup(), popups[1]);
    // The popup was already inactive under the others, yet closing it still ends with "hidden".
    EXPECT_TRUE(popups[0]->calls.size() == 2 && popups[0]->calls.back() == "hidden");
    EXPECT_EQ(popups[1]->calls, (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(image->sceneObject()->activeSelf());
}

TEST_F(PopupsTest, TheBackgroundFadesInWithTheFirstAndHidesAtOnceWithTheLast) {
    Show(popups[0]);
    EXPECT_TRUE(image->sceneObject()->activeSelf());
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    RunSeconds(0.1);
    // Strict bounds on both sides prove a gradual fade: after 0.1 s the alpha is neither at its
    // start nor at its target.
    EXPECT_GT(image->color().a, 0.05f);
    EXPECT_LT(image->color().a, 0.6f);
    RunSeconds(0.15);
    EXPECT_FLOAT_EQ(image->color().a, 0.6f);
    Show(popups[1]);
    EXPECT_FLOAT_EQ(image->color().a, 0.6f);  // already shown: no new fade

    // Calls the manager's close notification directly, with no time passing, so the background's
    // reaction is seen without a closing animation.
    manager->OnPopupClosed(popups[1]);
    EXPECT_TRUE(image->sceneObject()->activeSelf());
    manager->OnPopupClosed(popups[0]);
    EXPECT_FALSE(image->sceneObject()->activeSelf());
}

TEST_F(PopupsTest, WaitUntilClosedEndsOnceThePopupIsInactive) {
    Show(popups[0]);
    auto wait = popups[0]->WaitUntilClosed();
    EXPECT_TRUE(wait.keepWaiting());
    // Deactivates the popup without a frame in between, so the wait object can be polled directly
    // instead of being run by a routine.
    popups[0]->InitClose();
    EXPECT_FALSE(wait.keepWaiting());
}

class TestOverlay : public Tolvane::TransitionOverlay {
public:
    std::vector<std::string> calls;
    void OnStartTransition() override { calls.push_back("start"); }
    void OnEndTransition() override { calls.push_back("end"); }
    Engine::Routine TransitionIn(float time, bool /*realtime*/) override { return Phase(this, "in", time); }
    Engine::Routine TransitionOut(float time, bool /*realtime*/) override { return Phase(this, "out", time); }

private:
    // The name is taken by value because the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first suspension. The overlay is held as a
    // plain pointer and must outlive the routine.
    static Engine::Routine Phase(TestOverlay* self, std::string name, float time) {
        self->calls.push_back(name + " begins");
        co_await Engine::WaitForSeconds(time);
        self->calls.push_back(name + " ends");
    }
};

class TransitionTest : public TestSupport::EngineFixture {};

TEST_F(TransitionTest, RunsInThenCoveredThenOutAndRefusesASecondTransition) {
    MakeScene();
    auto* overlay = MakeObjectWith<TestOverlay>("Overlay");
    overlay->Transition(nullptr, 0.5f, 0.5f);
    EXPECT_TRUE(overlay->Transitioning());
    EXPECT_EQ(overlay->calls, (std::vector<std::string>{"start", "in begins"}));

    // Refused with an info log. The two calls already recorded stay as they are, and the first
    // transition keeps its own times.
    overlay->Transition(nullptr, 0.1f, 0.1f);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=#FF0000>GAME: </color>Already transitioning"));
    EXPECT_EQ(overlay->calls.size(), 2u);

    // The phases take 0.5 s each, so 1.2 s covers both with room for frame rounding.
    RunSeconds(1.2);
    EXPECT_FALSE(overlay->Transitioning());
    EXPECT_EQ(overlay->calls,
              (std::vector<std::string>{"start", "in begins", "in ends", "out begins", "out ends", "end"}));
}

TEST_F(TransitionTest, TheCoveredPhaseWaitsBetweenInAndOut) {
    MakeScene();
    auto* overlay = MakeObjectWith<TestOverlay>("Overlay");
    bool released = false;
    static bool* releasedFlag = nullptr;
    // The flag is reached through a static pointer so that the coroutine lambda needs no captures.
    // Captures live in the closure, not in the coroutine frame, and could be gone when the routine
    // resumes.
    releasedFlag = &released;
    overlay->Transition([]() -> Engine::Routine { co_await Engine::WaitUntil([] { return *releasedFlag; }); }, 0.1f,
                        0.1f, 0.2f, 0.0f);
    RunSeconds(1.0);
    // A full second has passed and "out" has still not begun: only the covered routine holds it
    // back.
    EXPECT_EQ(overlay->calls.back(), "in ends");
    released = true;
    RunSeconds(0.5);
    EXPECT_EQ(overlay->calls.back(), "end");

    // A transition cut short by deactivation does not block the next one.
    overlay->Transition(nullptr, 1.0f, 1.0f);
    overlay->sceneObject()->SetActive(false);
    overlay->sceneObject()->SetActive(true);
    EXPECT_FALSE(overlay->Transitioning());
}

}  // namespace
