/*
 * Steps a stage frame by frame and checks the pace and order of what its screens, presenter,
 * screen employee and audience do. The fixture keeps the environment object inactive while a test
 * adds components and fills their fields; SetActive(true) then starts them. Tests poll through
 * Step or RunUntil and compare elapsed engine time, counts or the names of the slides seen.
 * Intervals have equal ends, so a random draw has one possible outcome and durations can be stated
 * in advance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Texture.h"
#include "stages/woman/WomanHighTechStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using Engine::Render::Sprite;
using Engine::Render::SpriteRenderer;

class WomanHighTechStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("HighTech", Room()->sceneObject());
        env->SetActive(false);
    }

    // Adds a new controller on every call, so a test that needs a second one must destroy the
    // first. Binding its time scale is what lets SetRoomSpeed reach it.
    WomanHighTechStageController* Stage() {
        auto* stage = env->AddComponent<WomanHighTechStageController>();
        BindTimeScale(stage);
        return stage;
    }

    static std::shared_ptr<Sprite> MakeSlide(const std::string& name) {
        auto slide = Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
        slide->name = name;
        return slide;
    }

    WomanHighTechScreen* Screen(int slides) {
        Engine::SceneObject* object = MakeObject("Screen", env);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        auto* screen = object->AddComponent<WomanHighTechScreen>();
        screen->sprite = renderer;
        for (int i = 0; i < slides; ++i) screen->sprites.push_back(MakeSlide("Slide " + std::to_string(i)));
        if (slides > 0) renderer->SetSprite(screen->sprites.front());
        // Starts fully transparent with the first slide already in place, so the first fade in
        // begins from alpha 0 and can be timed from activation.
        renderer->SetColor(Engine::Color(1, 1, 1, 0));
        screen->changeInterval = {1.0f, 1.0f};
        return screen;
    }

    std::string Shown(const WomanHighTechScreen* screen) const {
        const auto& s = screen->sprite->sprite();
        return s ? s->name : std::string("none");
    }

    Engine::SceneObject* env = nullptr;
};

TEST_F(WomanHighTechStageTest, OneSlideFadesOutAndStaysEmptyTwoSlidesAlternate) {
    struct Case {
        int slides;
        std::vector<std::string> sequence;
    };
    // Each round: 0.25 s in, 1 s shown, 0.25 s out; 5 s hold three changes of slide.
    for (const Case& c : {Case{1, {"Slide 0", "none"}}, Case{2, {"Slide 0", "Slide 1", "Slide 0", "Slide 1"}}}) {
        SCOPED_TRACE(c.slides);
        WomanHighTechScreen* screen = Screen(c.slides);
        env->SetActive(true);
        // A round lasts 1.5 s, so with two slides the name changes at about 1.5, 3 and 4.5 s and
        // gives four entries; the change due at 6 s falls outside the loop. A single slide changes
        // once, to nothing, and a later return would add a third entry.
        std::vector<std::string> seen{Shown(screen)};
        for (double t = 0; t < 5.0; t += kFrame) {
            Step();
            if (Shown(screen) != seen.back()) seen.push_back(Shown(screen));
        }
        EXPECT_EQ(seen, c.sequence);
        env->SetActive(false);
        // The next case builds its own screen under the same env, so this one has to go first or
        // both would run.
        Engine::Object::DestroyImmediate(screen->sceneObject());
    }
}

TEST_F(WomanHighTechStageTest, FadesTakeAQuarterSecondWhateverTheScreensSpeed) {
    for (float speed : {1.0f, 4.0f}) {
        SCOPED_TRACE(speed);
        WomanHighTechScreen* screen = Screen(2);
        // The speed is set on the screen itself, with no stage involved. At 4 the 1 s hold shrinks
        // to 0.25 s while both fades stay at 0.25 s.
        screen->timeScale = speed;
        env->SetActive(true);
        const double start = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return screen->sprite->color().a >= 1.0f; }, 2.0));
        EXPECT_NEAR(Engine::Time::time() - start, 0.25, 0.07);
        // The slide holds 1 s at the screen's speed, then fades out in 0.25 s.
        const double shown = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return screen->sprite->color().a < 1.0f; }, 2.0));
        EXPECT_NEAR(Engine::Time::time() - shown, 1.0 / speed, 0.07);
        const double fading = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return screen->sprite->color().a <= 0.0f; }, 2.0));
        EXPECT_NEAR(Engine::Time::time() - fading, 0.25, 0.07);
        env->SetActive(false);
        Engine::Object::DestroyImmediate(screen->sceneObject());
    }
}

TEST_F(WomanHighTechStageTest, TwiceTheStageSpeedPressesTheRemoteTwiceAsOften) {
    auto presses = [this](double speed) {
        Engine::SceneObject* object = MakeObject("Presenter", env);
        auto* presenter = object->AddComponent<WomanHighTechMainCharacter>();
        presenter->animator = MakeAnimator(object, {Trigger("remote")});
        presenter->talkInterval = {1.0f, 1.0f};
        WomanHighTechStageController* stage = Stage();
        stage->mainCharacter = presenter;
        SetRoomSpeed(speed);
        env->SetActive(true);
        int count = 0;
        for (double t = 0; t < 10.0; t += kFrame) {
            Step();
            if (presenter->animator->GetBool("remote")) {
                ++count;
                // Lowers the trigger once counted, so a press that stays raised is not counted
                // again on the next frame.
                presenter->animator->ResetTrigger("remote");
            }
        }
        env->SetActive(false);
        Engine::Object::DestroyImmediate(object);
        // Removes the controller but keeps env, so the second run does not have two controllers
        // bound to the room speed.
        Engine::Object::DestroyImmediate(stage);
        return count;
    };
    const int normal = presses(1.0);
    const int doubled = presses(2.0);
    EXPECT_NEAR(normal, 10, 1);
    // Compared with the measured count rather than a fixed 20, with 2 to spare for presses near
    // the ends of the ten seconds.
    EXPECT_NEAR(doubled, 2 * normal, 2);
}

TEST_F(WomanHighTechStageTest, AScreenEmployeeWithOneSpotWalksThereOnceThenWorks) {
    Engine::SceneObject* object = MakeObject("Helper", env);
    auto* helper = object->AddComponent<WomanHighTechScreenEmployee>();
    helper->mover = object->AddComponent<SimplePathMover>();
    helper->mover->moveSpeed = 4.0f;
    helper->animator = MakeAnimator(object, {Bool("work")});
    // Work lasts half a second and the walk of 2 units at speed 4 another half, so 8 s leave room
    // for many more walks if she did not stay at her single spot.
    helper->workInterval = {0.5f, 0.5f};
    ScreenProperty spot;
    spot.destination = MakeObject("Spot", env)->transform();
    spot.destination->SetPosition({2, 0, 0});
    spot.forward = MakeObject("Facing", env)->transform();
    spot.forward->SetPosition({2, 0, 3});
    helper->screenProperties.push_back(spot);
    Stage()->screenEmployee = helper;
    env->SetActive(true);
    int walks = 0;
    bool wasMoving = false;
    for (double t = 0; t < 8.0; t += kFrame) {
        Step();
        const bool moving = helper->mover->isMoving();
        if (moving && !wasMoving) ++walks;
        wasMoving = moving;
    }
    EXPECT_EQ(walks, 1);
    EXPECT_TRUE(helper->animator->GetBool("work"));
    EXPECT_NEAR(MoverPosition(helper->mover.Get()).x, 2.0f, 1e-3f);
    // Turns the forward axis by her rotation. From the spot at z = 0 to the target at z = 3 the
    // direction is +z, and a z part over 0.9 allows about 25 degrees of error.
    const Vector3 facing = helper->transform()->rotation() * Vector3::forward();
    EXPECT_GT(facing.z, 0.9f) << "she faces the screen";
}

TEST_F(WomanHighTechStageTest, TheAudienceWaitsForItsStageAndNotesVanishWhenTheStateEnds) {
    Engine::SceneObject* object = MakeObject("Member", env);
    auto* member = object->AddComponent<WomanHighTechAudience>();
    member->animator = MakeAnimator(object, {Float("random"), Trigger("idle"), Float("actionBlend")});
    member->emoji = MakeSpawner("Member Bubble", object, "Default", 0.3f);
    member->actionInterval = {0.5f, 0.5f};
    member->penPaper.emplace_back(MakeObject("Paper", object));
    member->penPaper.front()->SetActive(false);
    env->SetActive(true);
    // Four action intervals pass here, enough for bubbles to appear if the member did not wait for
    // a stage.
    RunSeconds(2.0);
    EXPECT_TRUE(Bubbles().empty()) << "no stage yet";
    member->StageController = Stage();
    ASSERT_TRUE(RunUntil([&] { return !Bubbles().empty(); }, 1.0));
    // Action 0 (one time in two) takes the notes out.
    ASSERT_TRUE(RunUntil([&] { return member->penPaper.front()->activeSelf(); }, 30.0));
    EXPECT_FLOAT_EQ(member->animator->GetFloat("actionBlend"), 0.0f);
    EXPECT_TRUE(Bubbles().front().positive);
    member->OnAnimStateExit(member->animator.Get(), StateNamed("notes"), 0);
    EXPECT_FALSE(member->penPaper.front()->activeSelf());
}

}  // namespace
