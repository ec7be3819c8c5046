// The woman world's leisure stages as the game scene builds them, played in their Social room:
// the scene values they rely on are there and the stages run on them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/woman/BarStage.h"
#include "stages/woman/BeachWalkStage.h"
#include "stages/woman/RedCarpetStage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

// The game scene fixture brings the game up, SetUp moves it to the woman's world, and each test
// calls ShowSocial with the level whose stage it wants: 2 for the beach walk, 3 for the bar, 5 for
// the red carpet.
class WomanLeisureStagesContentTest : public TestSupport::GameSceneFixture {
protected:
    // The base must come first, since the switch needs a running universe controller. A frame
    // passes before and after the switch, so the tests start in a world that has already been
    // stepped.
    void SetUp() override {
        GameSceneFixture::SetUp();
        Step();
        UniverseController::Current()->SwitchWorld();
        Step();
    }

    // The Social room of the woman world shown at `level`.
    AspectRoomEnvironment* ShowSocial(int level) {
        // World() is asked for here and not kept from earlier, because SetUp has switched the
        // world in the meantime.
        Aspect* aspect = Universe::Instance()->World()->GetAspect(AspectType::Social);
        if (!aspect) return nullptr;
        RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
        for (AbstractRoom* candidate : rooms->AllRooms()) {
            // The rooms come as AbstractRoom, and not each of them has to be an AspectRoom. The
            // cast gives null for the others, which are skipped before aspectType is read.
            auto* room = dynamic_cast<AspectRoom*>(candidate);
            if (!room || room->aspectType != AspectType::Social) continue;
            // The room is shown first, as the player reaches a new level in the room he looks at.
            rooms->ActivateRoom(room);
            Step();
            // The new level gets a frame before the environment is read, so the room can react to
            // it. Read at once, the environment could still be that of the level before.
            aspect->VisualLevel().SetValue(level);
            Step();
            return room->CurrentEnvironment();
        }
        // Reached when no room shows the Social aspect. The tests assert on the result before they
        // use it.
        return nullptr;
    }
};

TEST_F(WomanLeisureStagesContentTest, TheBarServesItsGuestsAndTheGiftGiverCourtsHer) {
    AspectRoomEnvironment* env = ShowSocial(3);
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<BarStage>();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(env->GetComponentInChildren<PlayerAvatar>(), nullptr);
    ASSERT_TRUE(stage->woman && stage->bartender && stage->giftGuy && stage->guitarGuy && stage->heartFX);
    EXPECT_NE(stage->woman->GetComponent<PlayerAvatar>(), nullptr) << "the player's figure is the woman at the bar";
    ASSERT_GE(stage->sittersAtBar.size(), 2u);
    ASSERT_GE(stage->sittersOffBar.size(), 1u);
    // The list holds pointers to the stage's own lists, so nothing is copied and one set of checks
    // covers both.
    for (const auto* list : {&stage->maleAvatars, &stage->femaleAvatars}) {
        ASSERT_FALSE(list->empty());
        for (const auto& guest : *list) {
            ASSERT_TRUE(guest);
            EXPECT_NE(guest->mover(), nullptr);
            EXPECT_NE(guest->animator(), nullptr);
            EXPECT_NE(guest->drinkLoc(), nullptr);
            EXPECT_NE(guest->giftLoc(), nullptr);
        }
    }

    // Each flag stays true once it is set. The four things happen at different moments and need
    // not be seen in the same frame.
    bool counterServed = false;
    bool offServed = false;
    bool courted = false;
    bool cleaned = false;
    // At most 1500 frames, which is 25 seconds at 60 frames a second, but the loop ends as soon as
    // all four have been seen.
    for (int i = 0; i < 60 * 25 && !(counterServed && offServed && courted && cleaned); ++i) {
        Step();
        for (const auto& seat : stage->sittersAtBar) counterServed = counterServed || seat->HasStartedDrinking;
        for (const auto& seat : stage->sittersOffBar) offServed = offServed || seat->HasStartedDrinking;
        courted = courted || stage->woman->IsCourted();
        // The cloth may be unset, so it is tested before activeSelf is called on it.
        cleaned = cleaned || (stage->bartender->cloth && stage->bartender->cloth->activeSelf());
    }
    EXPECT_TRUE(counterServed) << "the bartender served a counter guest";
    EXPECT_TRUE(offServed) << "a guest at the table drank";
    EXPECT_TRUE(courted) << "the gift giver's clip raised giftBegin";
    EXPECT_TRUE(cleaned) << "the bartender cleaned between serves";

    // Boosted, the guitar player comes in and plays.
    stage->SetTimeScale(2.0f);
    // The boost is set only after the loop above, so the serving, courting and cleaning were
    // watched at the normal speed. The player then has up to 600 frames.
    bool played = false;
    for (int i = 0; i < 60 * 10 && !played; ++i) {
        Step();
        played = stage->guitarGuy->CurrentState == BarGuyGuitar::State::Guitar;
    }
    EXPECT_TRUE(played);
}

// The clips pose an actor through its "Body" (sitting lowers it, cleaning sways it): the drawn
// figure has to go along, or the guests sit in the air.
TEST_F(WomanLeisureStagesContentTest, TheDrawnFiguresFollowTheBodyTheirClipsPose) {
    AspectRoomEnvironment* env = ShowSocial(3);
    ASSERT_NE(env, nullptr);
    // Holds Refs and not plain pointers because a guest can leave while the test runs. The start
    // position and the offset are taken once, when the figure is first seen, and are the measure
    // for every later frame.
    struct Figure {
        Engine::Ref<Engine::Transform> body;
        Engine::Ref<Engine::Transform> person;
        Engine::Vector3 bodyAtStart;
        Engine::Vector3 offset;  // the person in the body's own space
        bool posed = false;
    };
    // Guests come and go, so the figures are gathered again as the stage runs.
    std::map<const Engine::Transform*, Figure> figures;
    // The ASSERT inside leaves only this lambda and not the test. The main loop notices it through
    // HasFailure and stops.
    const auto gather = [&] {
        for (auto* sprite : env->GetComponentsInChildren<Engine::Render::SpriteRenderer>()) {
            Engine::Transform* person = sprite->transform();
            // A figure already in the map is skipped, or its start position would be overwritten
            // by a later pose and neither movement nor drift could be measured against the
            // beginning.
            if (person->name() != "Person" || figures.count(person)) continue;
            // Climbs until an ancestor has a child named "Body", so it does not matter how many
            // objects lie between the person and the actor.
            Engine::Transform* actor = person->parent();
            while (actor && !actor->Find("Body")) actor = actor->parent();
            ASSERT_NE(actor, nullptr) << "a drawn person without a body";
            Engine::Transform* body = actor->Find("Body");
            figures[person] = {Engine::Ref<Engine::Transform>(body), Engine::Ref<Engine::Transform>(person),
                               body->localPosition(), body->InverseTransformPoint(person->position())};
        }
    };
    // Stops at the first failure. Otherwise a figure that lost its body would print the same
    // message for the rest of the 1500 frames.
    for (int i = 0; i < 60 * 25 && !HasFailure(); ++i) {
        // Twice a second is enough to catch new guests, and i = 0 gathers the staff before the
        // first step moves anybody.
        if (i % 30 == 0) gather();
        Step();
        for (auto& [key, f] : figures) {
            Engine::Transform* body = f.body.Get();
            Engine::Transform* person = f.person.Get();
            // Figures that are gone or hidden are not measured, but they stay in the map and count
            // in the totals at the end.
            if (!body || !person || !body->sceneObject()->activeInHierarchy()) continue;
            // Set once the body is more than 0.05 away from its start. This shows that the
            // comparison below was made on moving bodies: if no clip moved anything, the offsets
            // would match trivially.
            f.posed = f.posed || (body->localPosition() - f.bodyAtStart).magnitude() > 0.05f;
            // Where the figure stands as the body sees it: the same in every pose, turned ones too.
            EXPECT_NEAR((body->InverseTransformPoint(person->position()) - f.offset).magnitude(), 0.0f, 1e-3f)
                << person->parent()->name() << " left its body behind";
        }
    }
    int posed = 0;
    for (const auto& [key, f] : figures) posed += f.posed ? 1 : 0;
    EXPECT_GE(figures.size(), 5u) << "the staff and some guests";
    EXPECT_GT(posed, 0) << "some clip moved a body";
}

TEST_F(WomanLeisureStagesContentTest, TheBeachWalkRunsPastSandAndSeaAndJumpsBackWithTheCamera) {
    // The modules are drawn at random; a fixed draw puts a shell on the walk within the 12 s
    // watched here (an unlucky draw had none about one run in three).
    Engine::Random::InitState(5);
    // The stage must be built after the random state is set above, because its modules come from
    // those draws.
    AspectRoomEnvironment* env = ShowSocial(2);
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<BeachWalkStage>();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->woman);
    EXPECT_NE(stage->woman->GetComponent<PlayerAvatar>(), nullptr) << "the player's figure walks the beach";
    // ASSERT, because the loop below reads moduleGroups[1].
    ASSERT_EQ(stage->moduleGroups.size(), 2u);
    for (const BeachWalkModuleGroup& group : stage->moduleGroups) {
        ASSERT_FALSE(group.modulePrefabs.empty());
        for (const auto& t : group.modulePrefabs) {
            EXPECT_GT(t->width, 0.0f);
            EXPECT_GT(t->weight, 0.0f);
        }
        EXPECT_FALSE(group.modules.empty());
    }
    int jumps = 0;
    int gleams = 0;
    // Taken before the first step, so even a jump in the first frame is noticed.
    float last = stage->CurrentDistance();
    for (int i = 0; i < 60 * 12; ++i) {
        Step();
        // The distance grows as she walks and drops only when the stage jumps back, so each drop
        // is one jump: 9.8, 9.9, 0.1 counts one.
        if (stage->CurrentDistance() < last) ++jumps;
        last = stage->CurrentDistance();
        // Counts frames and not shells: a trigger that stays marked for ten frames adds ten. Only
        // zero or more than zero has a meaning here. The modules are read anew each frame because
        // the walk may change them.
        for (const auto& m : stage->moduleGroups[1].modules)
            for (const auto& t : m->Triggers()) gleams += t->IsTriggered() ? 1 : 0;
    }
    EXPECT_GE(jumps, 2);
    EXPECT_GT(gleams, 0) << "a shell's trigger was marked by its scene handler";
    // Covers the whole test, the start of the scene included, and prints the messages themselves
    // when there are any.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u) << ::testing::PrintToString(Logs().Messages(Engine::LogLevel::Error));
}

TEST_F(WomanLeisureStagesContentTest, TheRedCarpetsFansGetTheirAutographsAndFireworksBurst) {
    AspectRoomEnvironment* env = ShowSocial(5);
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<RedCarpetStage>();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->main);
    EXPECT_NE(stage->main->GetComponent<PlayerAvatar>(), nullptr) << "the player's figure is the star";
    ASSERT_FALSE(stage->fanPrefabs.empty());
    // Exactly two props. The loop below wants both active in every frame in which she signs.
    ASSERT_EQ(stage->signObjects.size(), 2u);
    bool signedInHer = false;
    bool burst = false;
    int fans = 0;
    bool hadFan = false;
    // Runs all 1800 frames with no early end, because the fans are counted over the whole 30
    // seconds.
    for (int i = 0; i < 60 * 30; ++i) {
        Step();
        // Counts the change from no fan to a fan and not the frames with one: none, A, A, none, B
        // gives 2. For this hadFan must be updated after the test and not before it.
        if (stage->CurrentFan && !hadFan) ++fans;
        hadFan = static_cast<bool>(stage->CurrentFan);
        // The props are looked at only while the animator's "sign" is set, as that is when they
        // have to be out. One frame with a prop below her own transform is enough for signedInHer.
        if (stage->main->animator->GetBool("sign")) {
            for (const auto& prop : stage->signObjects) {
                ASSERT_TRUE(prop->sceneObject()->activeSelf());
                signedInHer = signedInHer || prop->transform()->IsChildOf(stage->main->transform());
            }
        }
        // Particles die again, so a burst is remembered once it has been seen.
        for (const auto& fx : stage->fireworkFXs) burst = burst || fx->particleCount() > 0;
    }
    EXPECT_TRUE(signedInHer) << "the props went to her \"Sign Hand\"";
    EXPECT_TRUE(burst);
    EXPECT_GE(fans, 2);
}

}  // namespace
