// The woman world's living and character stages as the game scene builds them: the scene values
// the stages rely on (paths between the pastimes that may follow each other, pastimes that read
// the environment's own furniture, one always open).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/stage/SimplePath.h"
#include "stages/woman/PenthouseStage.h"
#include "stages/woman/WomanLiving1Stage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

class WomanStagesContentTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MainGameTabs::ResetForTests();
        TestSupport::StartGameSceneWithoutLauncher();
    }
    void TearDown() override {
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        UniverseController::ResetForTests();
        Configuration::ResetForTests();
        Vesk::Settings::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(WomanStagesContentTest, TheLivingRoomsPastimesFollowEachOtherAlongPathsOnItsOwnFurniture) {
    Engine::SceneObject* env = RoomTemplates::Find("Woman/Living/LivingRoom/Environment");
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<WomanLiving1Stage>(true);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->woman);
    EXPECT_TRUE(stage->woman->mover);
    ASSERT_NE(env->GetComponentInChildren<WomanLiving1Cat2>(true), nullptr);
    const LivingEnv* living = env->GetComponent<LivingRoomEnvironment>()->env.Get();
    ASSERT_NE(living, nullptr);
    std::set<const LivingItem*> own;
    for (const auto& item : living->items) own.insert(item.Get());

    std::set<ActivityType> types;
    bool alwaysOpen = false;
    for (const ActivityData& a : stage->activities) {
        SCOPED_TRACE(std::string(ActivityTypeName(a.type)));
        types.insert(a.type);
        EXPECT_TRUE(a.locator);
        EXPECT_TRUE(a.emojiSpawner);
        if (!a.requireItem) {
            alwaysOpen = true;
        } else {
            EXPECT_TRUE(own.count(a.requireItem.Get())) << "reads an item of the room";
        }
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_TRUE(alwaysOpen) << "one pastime is open whatever is selected";
    // Any two pastimes of different types may follow each other once their furniture is selected.
    for (const ActivityData& a : stage->activities) {
        for (const ActivityData& b : stage->activities) {
            if (a.type == b.type) continue;
            bool backwards = false;
            const ConnectedPath* path = stage->FindPath(a.type, b.type, backwards);
            ASSERT_NE(path, nullptr) << ActivityTypeName(a.type) << " to " << ActivityTypeName(b.type);
            EXPECT_TRUE(path->path);
        }
    }
}

TEST_F(WomanStagesContentTest, ThePenthousesPastimesReadItsFurnitureAndEveryGroupHoldsItsPaths) {
    Engine::SceneObject* env = RoomTemplates::Find("Woman/Living/Penthouse/Environment");
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<PenthouseMainCharacterController>(true);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->mover);
    EXPECT_TRUE(stage->mainCharacter);
    const LivingEnv* living = env->GetComponent<LivingRoomEnvironment>()->env.Get();
    ASSERT_NE(living, nullptr);
    std::set<const LivingItem*> own;
    for (const auto& item : living->items) own.insert(item.Get());
    std::set<int> states;
    for (const auto& entry : stage->stateProperties) {
        states.insert(static_cast<int>(entry.state));
        ASSERT_FALSE(entry.data.empty());
        for (const auto& item : entry.data) EXPECT_TRUE(own.count(item.Get())) << static_cast<int>(entry.state);
    }
    EXPECT_EQ(states.size(), 5u) << "every pastime waits for its furniture";
    for (const auto* group : {&stage->tvGroup, &stage->bookGroup}) {
        EXPECT_TRUE(group->point);
        for (SimplePath* path : {group->drawPath.Get(), group->pianoPath.Get(), group->telescopePath.Get()}) {
            ASSERT_NE(path, nullptr);
            EXPECT_NE(path->transform()->parent(), env->transform()) << "a path's parent marks its pastime's place";
        }
    }
    for (const auto* loop : {stage->tvEmoji.Get(), stage->bookEmoji.Get(), stage->drawEmoji.Get(), stage->pianoEmoji.Get(),
                             stage->telescopeEmoji.Get()}) {
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->emoji);
    }
}

}  // namespace
