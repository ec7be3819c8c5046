/*
 * Drives a woman along a beach that repeats every 30 units: her distance grows frame by frame, and
 * past the end it falls back by the length of the range, with the scenery in view moved along and
 * the rest replaced from the pool. A test makes its module templates, calls Stage to build an
 * inactive stage around them, sets speeds and phase times, and calls Open. RunToTheJump then steps
 * until the distance drops, which is how the tests find that frame. Most of them fix the running
 * phase at 100 seconds so that a change to walking cannot disturb the distances they count on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/scene/TransformFollower.h"
#include "platform/core/Camera.h"
#include "platform/pool/Pool.h"
#include "platform/render/Renderer.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "stages/woman/BeachWalkStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// A room whose camera pivot is the test's (the stage reads the active pivot's moving point).
class PivotRoom : public TestSupport::HarnessAspectRoom {
public:
    // Filled in by the test after the room has been activated, since the pivot is itself created
    // under that room.
    Engine::Ref<RoomCameraPivot> pivot;
    RoomCameraPivot* ActiveCameraPivot() override { return pivot.Get(); }
};

// The stage at the origin with the default range (-20 .. 10): distance 0 at x = 10, 30 at
// x = -20. An orthographic camera sees x from -10 to 10 (distances 0 to 20).
class BeachWalkStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        Engine::SceneObject* cameraObject = MakeObject("Camera");
        cameraObject->transform()->SetPosition({0, 0, -20});
        camera = cameraObject->AddComponent<Engine::Camera>();
        // The half height is 10, and with an aspect of 1 the half width is 10 too. This decides
        // which modules count as visible at the jump.
        camera->orthographicSize = 10.0f;
        camera->SetAspect(1.0f);
        // The stage itself is not made here, because tests differ in its groups, gaps and parent,
        // and templates have to exist before it opens.
        templates = MakeTemplate("Module Templates");
    }

    // A template of `width` under the holder, drawn as a box of that width.
    BeachWalkModule* Template(const std::string& name, float width, BeachWalkStage::ModuleType type, float weight = 1.0f) {
        Engine::SceneObject* object = MakeObject(name, templates);
        auto* module = object->AddComponent<BeachWalkModule>();
        module->width = width;
        module->weight = weight;
        module->moduleType = type;
        // Lets a trigger fire up to one unit beyond its module: for a module spanning 0 to 4 the
        // range ends at 5.
        module->triggerExtraWidth = 1.0f;
        Engine::SceneObject* look = MakeObject("Look", object);
        // The mesh is one unit wide, so the scale is the width. The lower bound keeps a drawable
        // box for a module of width 0, while the width the stage reads stays 0.
        look->transform()->SetLocalScale({std::max(width, 0.01f), 1.0f, 1.0f});
        look->AddComponent<Engine::Render::MeshRenderer>();
        look->AddComponent<Engine::Render::MeshFilter>()->SetSharedMesh(Cube());
        return module;
    }

    static std::shared_ptr<Engine::Render::Mesh> Cube() {
        static const auto mesh = [] {
            auto m = std::make_shared<Engine::Render::Mesh>("Test Cube");
            m->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
            // Two opposite corners are enough: the tests need the mesh for its bounds, which come
            // out as a unit cube, and not for anything it would draw.
            m->SetTriangles({0, 1, 0});
            m->RecalculateBounds();
            return m;
        }();
        return mesh;
    }

    // The stage (inactive until Open) with one group per type given.
    BeachWalkStage* Stage(std::vector<BeachWalkStage::ModuleType> groups, Engine::SceneObject* parent = nullptr,
                          Tolvane::RangeFloat spacing = {0.0f, 0.0f}) {
        // Stores the new root in the fixture, replacing the one before. Open therefore acts on the
        // stage built last, and a test that wants the earlier one gone destroys it while env still
        // points to it.
        env = MakeObject("Beach", parent);
        env->SetActive(false);
        auto* stage = env->AddComponent<BeachWalkStage>();
        stage->modulePrefabParent = templates->transform();
        Engine::SceneObject* womanObject = MakeObject("Woman", env);
        auto* woman = womanObject->AddComponent<BeachWalkWoman>();
        woman->animator = MakeAnimator(womanObject, {Bool("walk")});
        stage->woman = woman;
        stage->womanLineLocator = MakeObject("Line", env)->transform();
        // A height and depth other than zero, so a test can see that she takes both from the line
        // and not from the stage's origin.
        stage->womanLineLocator->SetPosition({0, -3, 1});
        for (BeachWalkStage::ModuleType type : groups) {
            BeachWalkModuleGroup group;
            group.parent = MakeObject("Group", env)->transform();
            group.moduleType = type;
            group.spacingRange = spacing;
            // The group is copied into the stage, so tests reach the live one through
            // moduleGroups.
            stage->moduleGroups.push_back(group);
        }
        return stage;
    }

    void Open() { env->SetActive(true); }

    // Frames until the distance falls back (the jump), the last one included.
    bool RunToTheJump(BeachWalkStage* stage, double maxSeconds = 10.0) {
        // Stops on the frame of the jump, so callers see the state right after it. At the default
        // 10 units a second the 30-unit range takes about three seconds, well inside the limit. A
        // stage with zero scale never gets there and returns false.
        for (double t = 0.0; t < maxSeconds; t += kFrame) {
            const float before = stage->CurrentDistance();
            Step();
            if (stage->CurrentDistance() < before) return true;
        }
        return false;
    }

    // Gives the greatest far-edge distance in the group, which is the lowest x, as distance grows
    // while x falls. An empty group gives 0.
    static float Lowest(const BeachWalkModuleGroup& group, const BeachWalkStage& stage) {
        float far = 0.0f;
        for (const auto& m : group.modules) far = std::max(far, m->CalculateDistance(stage, false));
        return far;
    }

    Engine::Camera* camera = nullptr;
    Engine::SceneObject* templates = nullptr;
    Engine::SceneObject* env = nullptr;
};

TEST_F(BeachWalkStageTest, SheRunsFirstThenWalksEachPhaseAtItsSpeedOnTheStageScale) {
    // Distances and phase clocks both run on the stage scale, so the doubled round must cover
    // twice the ground and finish its phases in half the time.
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        BeachWalkStage* stage = Stage({});
        stage->runTimeRange = {8.0f, 15.0f};
        stage->SetTimeScale(scale);
        Open();
        EXPECT_FALSE(stage->IsWalking());
        EXPECT_GE(stage->StateTimeLeft(), 8.0f);
        EXPECT_LE(stage->StateTimeLeft(), 15.0f);
        // The phase length is random within its range, so it is read before the first frame and
        // used to work out the later values and the time limit.
        const float phase = stage->StateTimeLeft();
        Step(0.25);
        EXPECT_NEAR(stage->CurrentDistance(), 10.0f * 0.25f * scale, 1e-4f) << "running at 10 units a second";
        EXPECT_NEAR(stage->StateTimeLeft(), phase - 0.25f * scale, 1e-4f);
        // Her position follows the distance on the stage's x, on the line's y and z.
        const Vector3 at = stage->woman->transform()->position();
        EXPECT_NEAR(at.x, 10.0f - stage->CurrentDistance(), 1e-4f);
        EXPECT_FLOAT_EQ(at.y, -3.0f);
        EXPECT_FLOAT_EQ(at.z, 1.0f);

        ASSERT_TRUE(RunUntil([&] { return stage->IsWalking(); }, phase / scale + 0.1));
        EXPECT_TRUE(stage->woman->animator->GetBool("walk"));
        // The tolerance covers the part of the new phase already used up when the change is
        // noticed.
        EXPECT_GE(stage->StateTimeLeft(), 4.0f - 0.1f);
        EXPECT_LE(stage->StateTimeLeft(), 7.0f);
        const float before = stage->CurrentDistance();
        Step(0.2);
        const float walked = stage->CurrentDistance() - before;
        // The jump may fall within this step. Going from 29.5 to 0.5 gives a difference of -29,
        // and adding 30 restores the one unit really walked at scale 1.
        EXPECT_NEAR(walked < 0.0f ? walked + 30.0f : walked, 5.0f * 0.2f * scale, 1e-3f) << "walking at 5";
        ASSERT_TRUE(RunUntil([&] { return !stage->IsWalking(); }, 7.0 / scale + 0.1));
        EXPECT_FALSE(stage->woman->animator->GetBool("walk"));
        EXPECT_GE(stage->StateTimeLeft(), 8.0f - 0.2f);
        // The next round builds its own stage; this one must not keep running beside it.
        Engine::Object::DestroyImmediate(env);
    }
}

// The end of the range is handled by one comparison and one subtraction a frame, so a very long
// frame may leave her beyond the end until the following one.
TEST_F(BeachWalkStageTest, AFramePastTheRangeSubtractsItsLengthOnceAndComparesAgainNextFrame) {
    BeachWalkStage* stage = Stage({});
    stage->runTimeRange = {100.0f, 100.0f};
    Open();
    stage->SetTimeScale(70.0f);
    // 0.1 s x 10 units x scale 70 = 70, and 70 - 30 = 40, still past the end.
    Step(0.1);  // 70 units in one frame
    EXPECT_FLOAT_EQ(stage->CurrentDistance(), 40.0f);
    // At scale zero she does not move, yet the comparison still runs: 40 - 30 = 10.
    stage->SetTimeScale(0.0f);
    Step(0.1);
    EXPECT_FLOAT_EQ(stage->CurrentDistance(), 10.0f);
    stage->SetTimeScale(20.0f);
    // Adds 0.1 x 10 x 20 = 20 to the 10 left, which lands on the end itself and stays there.
    Step(0.1);  // exactly 30 is not past the end
    EXPECT_FLOAT_EQ(stage->CurrentDistance(), 30.0f);
}

TEST_F(BeachWalkStageTest, VisibleModulesJumpBackWithHerAndHiddenOnesAreReplaced) {
    Template("Sand A", 5.0f, BeachWalkStage::ModuleType::Sand);
    Template("Water A", 3.0f, BeachWalkStage::ModuleType::Water);
    BeachWalkStage* stage = Stage({BeachWalkStage::ModuleType::Sand, BeachWalkStage::ModuleType::Water});
    stage->runTimeRange = {100.0f, 100.0f};
    Open();
    // Sand of width 5 has far edges at 5, 10 and so on to 30 and 35, so the seventh module passes
    // 34. Water of width 3 stops with the twelfth, at 36.
    for (BeachWalkModuleGroup& group : stage->moduleGroups) {
        ASSERT_FALSE(group.modules.empty());
        for (const auto& m : group.modules) EXPECT_EQ(m->moduleType, group.moduleType) << "only its own templates";
        // Filled from 0 until a far edge passes 34, modules edge to edge (no gaps here).
        EXPECT_GT(Lowest(group, *stage), 34.0f);
        EXPECT_FLOAT_EQ(group.modules.front()->DistanceRange.Min(), 0.0f);
    }
    BeachWalkModuleGroup& sand = stage->moduleGroups[0];
    // The split is made before she sets off and still holds at the jump, because the camera does
    // not follow her in this test and modules keep their place until then.
    std::vector<std::pair<Engine::Ref<BeachWalkModule>, float>> seen, hidden;
    for (const auto& m : sand.modules) (m->GetIsVisible() ? seen : hidden).emplace_back(m, m->transform()->position().x);
    ASSERT_FALSE(seen.empty());
    ASSERT_FALSE(hidden.empty());

    ASSERT_TRUE(RunToTheJump(stage));
    ASSERT_LT(stage->CurrentDistance(), 1.0f);
    for (const auto& [module, x] : seen) {
        ASSERT_TRUE(module);
        EXPECT_NE(std::find(sand.modules.begin(), sand.modules.end(), module), sand.modules.end());
        // Her distance drops by 30, so her x rises by 30. Moving the visible modules by the same
        // amount keeps them where they were relative to her, and the viewer sees no break.
        EXPECT_NEAR(module->transform()->position().x, x + 30.0f, 1e-3f) << "30 units along the stage's x with her";
    }
    for (const auto& [module, x] : hidden) {
        // Being in the list again does not mean it stayed: the same object may have been returned
        // and handed out once more, so its position is what tells.
        const bool kept = std::find(sand.modules.begin(), sand.modules.end(), module) != sand.modules.end();
        // A hidden module went back to the pool; the pool may hand it out again as a new one.
        if (kept) {
            EXPECT_NE(module->transform()->position().x, x) << "placed anew";
        }
    }
    // The modules carried along now lie behind her at negative distances, so the ground ahead has
    // to come from newly placed ones.
    EXPECT_GT(Lowest(sand, *stage), 34.0f) << "the scenery ahead is filled again";
}

// Compares two copies of one template. The stage goes on firing while her distance is in the
// trigger's range, unless the handler marks the trigger as done.
TEST_F(BeachWalkStageTest, ATriggerWithoutHandlerFiresEveryFrameInRangeAndAHandledOneOnce) {
    BeachWalkModule* sand = Template("Sand", 4.0f, BeachWalkStage::ModuleType::Sand);
    // Put on the template, so each spawned module brings a trigger of its own.
    MakeObject("Shell", sand->sceneObject())->AddComponent<BeachWalkTrigger>();
    BeachWalkStage* stage = Stage({BeachWalkStage::ModuleType::Sand});
    stage->runTimeRange = {100.0f, 100.0f};
    // The 120 frames below cover 12 units, enough to leave both trigger ranges, at 5 and 9, and
    // well short of the jump at 30.
    stage->runSpeed = 6.0f;  // 0.1 units a frame
    Open();
    // The first module spans 0..4 with its trigger at its centre (2), fireable up to 5.
    BeachWalkModule* first = stage->moduleGroups[0].modules.front().Get();
    BeachWalkTrigger* shell = first->Triggers().front().Get();
    int fired = 0;
    shell->onTrigger.AddListener(shell, "test.count", [&fired] { ++fired; });
    // The second module's trigger (at 6, fireable up to 9) is handled: the handler marks it.
    BeachWalkTrigger* other = stage->moduleGroups[0].modules[1]->Triggers().front().Get();
    int once = 0;
    other->onTrigger.AddListener(other, "test.once", [&once, other] {
        ++once;
        // This mark is what ends the firing. Without it the second trigger would be raised in each
        // frame from 6 to 9, like the first in its own range.
        other->SetIsTriggered(true);
    });
    int framesPast = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        const float d = stage->CurrentDistance();
        // Both ends count, matching the stage's own range, so the number of calls can be compared
        // exactly.
        if (d >= 2.0f && d <= 5.0f) ++framesPast;
    }
    // Ensures that the equality below is not met by zero calls in zero frames.
    EXPECT_GT(framesPast, 20);
    EXPECT_EQ(fired, framesPast) << "from her passing it until she leaves the trigger range";
    EXPECT_EQ(once, 1);
}

TEST_F(BeachWalkStageTest, ARespawnedModulesTriggersAreResetBeforeItIsPlaced) {
    BeachWalkModule* sand = Template("Sand", 4.0f, BeachWalkStage::ModuleType::Sand);
    MakeObject("Shell", sand->sceneObject())->AddComponent<BeachWalkTrigger>();
    BeachWalkStage* stage = Stage({BeachWalkStage::ModuleType::Sand});
    stage->runTimeRange = {100.0f, 100.0f};
    Open();
    // A copy of the list, because the stage changes its own at the jump while the listeners below
    // belong to these first modules.
    std::vector<Engine::Ref<BeachWalkModule>> before = stage->moduleGroups[0].modules;
    // Marks each trigger as used, so finding them unmarked after the jump proves that the reset
    // took place.
    for (const auto& m : before) m->Triggers().front()->SetIsTriggered(true);
    // Every copy counts its resets and notes whether it had been placed at that moment.
    auto resets = std::make_shared<int>(0);
    auto placedAtReset = std::make_shared<int>(0);
    for (const auto& m : before) {
        Engine::Ref<BeachWalkModule> ref = m;
        // The listener stays on the copy while it lies in the pool, so it reports the moment that
        // copy is taken out again.
        m->Triggers().front()->onTriggerReset.AddListener(m.Get(), "test.reset", [resets, placedAtReset, ref] {
            ++*resets;
            // A local position other than zero at this moment would mean that the module had been
            // placed before its triggers were reset.
            if (ref && ref->transform()->localPosition() != Vector3::zero()) ++*placedAtReset;
        });
    }
    camera->SetEnabled(false);  // nothing is visible: every module is replaced at the jump
    ASSERT_TRUE(RunToTheJump(stage));
    // Without at least one reset the check on their order would pass without having tested
    // anything.
    EXPECT_GT(*resets, 0) << "copies handed out again raised their reset";
    EXPECT_EQ(*placedAtReset, 0) << "the reset comes before the placing";
    for (const auto& m : stage->moduleGroups[0].modules) EXPECT_FALSE(m->Triggers().front()->IsTriggered());
}

// Covers two ways in which filling cannot progress: modules that take up no room, and a group
// whose sole template can never be drawn.
TEST_F(BeachWalkStageTest, ZeroWidthsAndGapsOrNoWeightDoNotHangTheFrameAndAreReportedOnce) {
    Template("Flat Sand", 0.0f, BeachWalkStage::ModuleType::Sand);
    Template("Weightless Water", 5.0f, BeachWalkStage::ModuleType::Water, 0.0f);
    BeachWalkStage* stage = Stage({BeachWalkStage::ModuleType::Sand, BeachWalkStage::ModuleType::Water});
    stage->runTimeRange = {100.0f, 100.0f};
    Open();
    // With width and gap both zero the far edge stays at 0 and never passes 34, so the fill ends
    // at its step limit.
    EXPECT_EQ(stage->moduleGroups[0].modules.size(), static_cast<std::size_t>(BeachWalkModuleGroup::kMaxFillSteps));
    EXPECT_TRUE(stage->moduleGroups[1].modules.empty());
    // One error for each of the two groups.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2u);
    camera->SetEnabled(false);
    ASSERT_TRUE(RunToTheJump(stage));
    // Each jump fills the groups again and meets the same obstacles, so the unchanged count shows
    // that the report is not repeated.
    ASSERT_TRUE(RunToTheJump(stage));
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2u) << "each reported once";
    // A positive least gap carries the fill over zero widths.
    BeachWalkStage* gapped =
        Stage({BeachWalkStage::ModuleType::Sand}, nullptr, Tolvane::RangeFloat{1.0f, 2.0f});
    Open();
    // Each step now advances by at least one unit, so some 35 modules are enough to pass 34,
    // however the gaps are drawn.
    EXPECT_LT(gapped->moduleGroups[0].modules.size(), 40u);
}

// The camera's pivot trails the woman with a delay. If she alone were moved 30 units at the jump,
// the pivot would slide after her across the whole beach; it has to be moved with her, delay
// included.
TEST_F(BeachWalkStageTest, TheCameraPivotIsSnappedAcrossTheJumpSoItDoesNotSweep) {
    auto* room = MakeObjectWith<PivotRoom>("Room");
    // The room gets its speed parameter before it is activated, and the stage is then built
    // beneath it so that both belong to one room.
    room->speedNode = std::make_shared<Vesk::Parameter>("Speed", 1.0);
    room->ResetSpeedMultParameter();
    room->sceneObject()->SetActive(true);
    BeachWalkStage* stage = Stage({}, room->sceneObject());
    stage->runTimeRange = {100.0f, 100.0f};
    auto* pivot = MakeObjectWith<RoomCameraPivot>("Pivot", room->sceneObject());
    Engine::SceneObject* moving = MakeObject("Moving Pivot", room->sceneObject());
    auto* follower = moving->AddComponent<Tolvane::TransformFollower>();
    follower->target = stage->woman->transform();
    // The easing creates the lag this test measures. A follower that sat exactly on her would show
    // no difference.
    follower->time = 0.5f;  // eases after her
    pivot->dynamicPivot = moving->transform();
    room->pivot = pivot;
    Open();
    // Brings her to about 29 units, just before the jump, so the lag is measured as late as
    // possible and has settled.
    RunSeconds(2.9);
    const Vector3 lag = moving->transform()->position() - stage->woman->transform()->position();
    const float distance = stage->CurrentDistance();
    ASSERT_LT(distance, 30.0f);
    // About one unit is left, a tenth of a second at this speed, so the lag has little time to
    // change between the two measurements.
    ASSERT_TRUE(RunUntil([&] { return stage->CurrentDistance() < distance; }, 0.5));
    const Vector3 after = moving->transform()->position() - stage->woman->transform()->position();
    // Half a unit allows for the easing during those few frames. A pivot left behind at the jump
    // would be off by about 30.
    EXPECT_NEAR(after.x, lag.x, 0.5f) << "the pivot keeps its lag behind her instead of sweeping 30 units";
}

}  // namespace
