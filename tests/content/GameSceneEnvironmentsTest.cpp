// The game scene's stages, generator visuals and living environments as the app builds them:
// the room templates keep the content's rules, and buying a stage's generator swaps the stage
// in the shown room, where actors walk, talk in bubbles and hurry with the room.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/pool/Pool.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "platform/tween/Tweens.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/GeneratorVisual.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomResources.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/man/HomeOfficeStageController.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/content/ContentCheck.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

// Starts the game scene through the shared fixture and checks that its rooms follow the economy.
// Tests select a room with the controller cached in SetUp, buy or choose something in the economy
// model, then read back what the room shows. Frames pass only through Step and RunSeconds, so a
// check placed straight after a purchase or a selection proves that the change happened inside
// that call. The template tests play no frames: they run the content check over registered
// templates, once as shipped and once after damaging them.
class GameSceneEnvironmentsTest : public TestSupport::GameSceneFixture {
protected:
    void BeforeGameScene() override {
        // A player past the first tutorial hint, which would move to the Health room.
        TutorialUI::SetStepDone(TutorialUI::TutorialStep::UnlockSquat, true);
    }
    void SetUp() override {
        // The base set-up comes first because the controller read below belongs to the running
        // scene. A failed ASSERT in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        GameSceneFixture::SetUp();
        controller = UniverseController::Current();
        ASSERT_NE(controller, nullptr);
        rooms = controller->visualWorld()->rooms();
        ASSERT_NE(rooms, nullptr);
    }

    static Vesk::World* Current() { return Universe::Instance()->World(); }
    // Index 1 is the Career room. The room is looked up on every call, and at() throws on a short
    // list instead of reading past its end.
    AspectRoom* Career() const { return rooms->aspectRooms.at(1).Get(); }

    // Borrowed pointers, filled in SetUp; the fixture never deletes them.
    UniverseController* controller = nullptr;
    RoomController* rooms = nullptr;
};

TEST_F(GameSceneEnvironmentsTest, ShippedRoomTemplatesKeepTheirRules) {
    // Goes through all worlds, not just the current one, and the trace puts the world's name into
    // a failure.
    for (const auto& worldRef : Universe::Instance()->allWorlds) {
        Vesk::World* world = worldRef.Get();
        ASSERT_NE(world, nullptr);
        SCOPED_TRACE(world->name());
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the messages themselves.
        EXPECT_EQ(ContentCheck::CheckRoomTemplates(*world), std::vector<std::string>{});
    }
}

TEST_F(GameSceneEnvironmentsTest, BrokenTemplatesAreReported) {
    Vesk::World* world = Current();
    const RoomResources* resources = world->RoomResources();
    ASSERT_NE(resources, nullptr);
    // The first Career stage that walks somebody along a path (a stage without walks has none).
    Engine::SceneObject* original = nullptr;
    // Index 1 is Career here too, matching the order of the aspect rooms.
    for (const auto& env : resources->aspectRoomEnvs.at(1).envs) {
        Engine::SceneObject* candidate = RoomTemplates::Find(env.name);
        if (candidate && candidate->GetComponentInChildren<SimplePath>(true) &&
            candidate->GetComponentInChildren<SimplePathMover>(true)) {
            original = candidate;
            break;
        }
    }
    ASSERT_NE(original, nullptr);
    // The edits go to the registered template itself, which is what the check looks up by name. A
    // path cut to one point cannot have two distinct positions.
    original->GetComponentInChildren<SimplePath>(true)->path.points.resize(1);
    original->GetComponentInChildren<SimplePathMover>(true)->moveSpeed = 0.0f;
    const std::string living = resources->livingRoomEnvs.at(0).name;
    // Registering null under an existing name makes the lookup for this living environment come
    // back empty. This is the third fault, next to the short path and the zero speed.
    RoomTemplates::Register(living, nullptr);
    const std::vector<std::string> errors = ContentCheck::CheckRoomTemplates(*world);
    // Exactly three: one message per fault, so a fault that set off a second message would fail
    // here. The ASSERT also guards the indexing below, which relies on the aspect room messages
    // coming before the living room one.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("needs two distinct positions"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("has moveSpeed 0"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("no living template"), std::string::npos) << errors[2];
}

TEST_F(GameSceneEnvironmentsTest, BuyingAStageSwapsItWhereThePlayerLooks) {
    rooms->SelectRoom(RoomType::Career, true);
    Step();
    ::Aspect* career = Current()->AspectCareer();
    ASSERT_NE(Career()->CurrentEnvironment(), nullptr);
    EXPECT_EQ(career->VisualLevel().value(), 0);
    EXPECT_NE(Career()->CurrentEnvironment()->sceneObject()->name().find("Env0"), std::string::npos);

    // Not every generator changes the stage; only one with evolveVisual raises the visual level,
    // so the first of those is the one to buy.
    Generator* first = nullptr;
    for (const auto& g : career->generators) {
        if (g && g->evolveVisual) {
            first = g.Get();
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    // No Step follows, so the level has to go from 0 to 1 and the stage from Env0 to Env1 within
    // the purchase itself.
    first->Upgrade();
    ASSERT_EQ(career->VisualLevel().value(), 1);
    // Fetched after the upgrade, since the purchase changes which environment is current.
    AspectRoomEnvironment* stage = Career()->CurrentEnvironment();
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(stage->sceneObject()->name().find("Env1"), std::string::npos);
    AspectRoomNews* news = stage->GetComponentInChildren<AspectRoomNews>(true);
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->sceneObject()->activeInHierarchy()) << "the banner of a new stage";

    // The first Career stage is the home office: the character's animator gets its idea value
    // at once and plays on; bubbles come from the pool; the room's speed reaches the animator.
    auto* office = stage->GetComponentInChildren<HomeOfficeStageController>(true);
    ASSERT_NE(office, nullptr);
    ASSERT_TRUE(office->animator);
    const float idea = office->animator->GetFloat("idea_val");
    EXPECT_GE(idea, -2.0f);
    EXPECT_LE(idea, 2.0f);
    bool popped = false;
    // Runs up to 480 frames and stops at the first one with a bubble, so the usual run is shorter
    // than the limit.
    for (int frame = 0; frame < 8 * 60 && !popped; ++frame) {
        Step();
        popped = office->emojiSpawner->CurrentEmoji.Get() != nullptr;
    }
    std::size_t bubbles = 0;
    // Counts pool entries whose template carries an Emoji, not the bubbles themselves: ten bubbles
    // from one template still give 1. Entries without a template count as 0.
    for (const auto& entry : Engine::Pool::Registry()) bubbles += entry.templateObject && entry.templateObject->GetComponent<Emoji>() ? 1 : 0;
    EXPECT_EQ(bubbles, 1u) << "the bubbles come from the pool";
    EXPECT_TRUE(popped) << "an idea within a few seconds";
    // Again no Step before the check: the new speed has to reach the animator as soon as the
    // parameter is set.
    Career()->AnimSpeedParameter()->SetValue(Vesk::SecuredDouble(3.0));
    EXPECT_FLOAT_EQ(office->animator->speed(), 3.0f);

    // One visual per generator, the selected one shown.
    auto* visuals = Career()->GetComponentInChildren<SelectedGeneratorVisual>(true);
    ASSERT_NE(visuals, nullptr);
    EXPECT_EQ(visuals->vizs.size(), career->generators.size());
    ASSERT_NE(visuals->ActiveVisual(), nullptr);
    EXPECT_EQ(visuals->ActiveVisual()->generator.Get(), career->SelectedGenerator().value().Get());
    int shown = 0;
    // Adding up the visible ones catches a visual that stays on beside the selected one, which the
    // check of ActiveVisual alone would miss.
    for (const auto& viz : visuals->vizs) shown += viz->isShowing() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// Where everything below a room stands and whether it is switched on, in hierarchy order (the
// room's own object is switched with the room).
struct RoomPicture {
    // One text line per object: name, on or off, local position and local rotation. Scale is not
    // recorded.
    std::vector<std::string> lines;
    bool operator==(const RoomPicture&) const = default;
};

// Walks the tree depth first, parents before children, so two pictures match only if the
// hierarchy, its order and every recorded value are the same.
RoomPicture PictureOf(Engine::SceneObject& room) {
    RoomPicture picture;
    // A std::function rather than a plain lambda, because the visitor calls itself by name.
    std::function<void(Engine::SceneObject&)> visit = [&](Engine::SceneObject& object) {
        const Engine::Vector3 p = object.transform()->localPosition();
        const Engine::Quaternion q = object.transform()->localRotation();
        // Uses the object's own switch, not activeInHierarchy, which would turn off for everything
        // when the room is hidden and make the hidden and shown pictures differ. to_string keeps
        // six decimals, so smaller movements go unnoticed.
        picture.lines.push_back(object.name() + (object.activeSelf() ? " on " : " off ") + std::to_string(p.x) + " " +
                                std::to_string(p.y) + " " + std::to_string(p.z) + " " + std::to_string(q.x) + " " +
                                std::to_string(q.y) + " " + std::to_string(q.z) + " " + std::to_string(q.w));
        for (int i = 0; i < object.transform()->childCount(); ++i) visit(*object.transform()->GetChild(i)->sceneObject());
    };
    for (int i = 0; i < room.transform()->childCount(); ++i) visit(*room.transform()->GetChild(i)->sceneObject());
    return picture;
}

// The phone shows one room at a time: the stage of a room the player left stands still (its
// walkers, bubbles and props where they were) while the economy goes on, and it plays on from
// there when the player comes back.
TEST_F(GameSceneEnvironmentsTest, AStageStandsStillWhileItsRoomIsHiddenAndPlaysOnWhenShown) {
    rooms->SelectRoom(RoomType::Career, true);
    Step();
    ::Aspect* career = Current()->AspectCareer();
    for (const auto& g : career->generators) {
        if (g && g->evolveVisual) {
            g->Upgrade();
            break;
        }
    }
    AspectRoomEnvironment* stage = Career()->CurrentEnvironment();
    ASSERT_NE(stage, nullptr);
    auto* office = stage->GetComponentInChildren<HomeOfficeStageController>(true);
    ASSERT_NE(office, nullptr);
    // Waits for a bubble before leaving, so the room is hidden in the middle of its play and not
    // in its starting pose.
    for (int frame = 0; frame < 8 * 60 && !office->emojiSpawner->CurrentEmoji.Get(); ++frame) Step();
    ASSERT_NE(office->emojiSpawner->CurrentEmoji.Get(), nullptr) << "the stage plays while shown";
    Engine::SceneObject& room = *Career()->sceneObject();
    // Bought before the room is left, so that gold has a source while Career is hidden.
    Current()->AspectHealth()->SortedGenerators().at(0)->Upgrade();  // an income

    rooms->SelectRoom(RoomType::Living, true);
    EXPECT_FALSE(room.activeInHierarchy());
    // Taken after the switch, so it records the state in which the room was hidden; both later
    // comparisons go back to it.
    const RoomPicture left = PictureOf(room);
    const double gold = Current()->Gold().Value();
    RunSeconds(20.0);
    EXPECT_GT(Current()->Gold().Value(), gold) << "the economy goes on";
    // Compares the lines instead of the pictures so that a failure can print the objects that
    // moved.
    EXPECT_EQ(PictureOf(room).lines, left.lines) << "nothing moves in the hidden room";

    rooms->SelectRoom(RoomType::Career, true);
    EXPECT_TRUE(room.activeInHierarchy());
    // Checked before any frame runs, so a difference here could only come from showing the room
    // again, for instance a stage restarting.
    EXPECT_EQ(PictureOf(room).lines, left.lines) << "shown again as it was left";
    bool moved = false;
    // One changed line is enough, and the loop allows 600 frames for it because a stage may pause
    // between movements.
    for (int frame = 0; frame < 10 * 60 && !moved; ++frame) {
        Step();
        moved = !(PictureOf(room) == left);
    }
    EXPECT_TRUE(moved) << "the stage plays on";
}

TEST_F(GameSceneEnvironmentsTest, TheLivingRoomShowsItsDefaultFurnitureUntilOneIsChosen) {
    rooms->SelectRoom(RoomType::Living, true);
    Step();
    LivingRoom* living = rooms->livingRoom.Get();
    ASSERT_NE(living, nullptr);
    LivingRoomEnvironment* env = living->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    // The room must show the environment that the economy model holds as active.
    EXPECT_EQ(env->env.Get(), living->LivingLife()->ActiveEnv().value().Get());
    LivingRoomObject* standIn = nullptr;
    LivingRoomObject* sofa = nullptr;
    for (LivingRoomObject* object : env->RoomObjects()) {
        if (!object->item && object->defaultItemGroup == LivingItemGroup::Sofa) standIn = object;
        if (object->item && object->item->itemGroup == LivingItemGroup::Sofa && !sofa) sofa = object;
    }
    ASSERT_NE(standIn, nullptr);
    ASSERT_NE(sofa, nullptr);
    EXPECT_TRUE(sofa->needCameraTilt);
    EXPECT_FLOAT_EQ(sofa->cameraTiltX, 8.0f);
    // The sofa may or may not be selected at the start, so the test only asks that its visibility
    // agrees with the model.
    const bool chosenAtStart = sofa->item->IsSelected();
    EXPECT_EQ(sofa->sceneObject()->activeSelf(), chosenAtStart);
    sofa->item->Select(true, true);
    EXPECT_TRUE(sofa->sceneObject()->activeSelf());
    EXPECT_FALSE(standIn->sceneObject()->activeSelf());
}

}  // namespace
