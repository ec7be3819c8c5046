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
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "presentation/stage/SimplePath.h"
#include "stages/woman/FashionManagerStage.h"
#include "stages/woman/PenthouseStage.h"
#include "stages/woman/WomanCEOStage.h"
#include "stages/woman/WomanLiving1Stage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

// The tests look up room templates by path and inspect them as built. No room is activated and no
// frame is stepped in the test bodies, so a failure points at the scene content rather than at
// play.
class WomanStagesContentTest : public TestSupport::GameSceneFixture {};

// Works in two passes over the stage's activities: the first checks each one on its own and
// gathers the types, the second asks the stage for a path between each pair of differing types.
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
    // The set holds addresses, so an activity must point at the very item object in this
    // environment's list. An equal-looking item from another room would fail.
    std::set<const LivingItem*> own;
    for (const auto& item : living->items) own.insert(item.Get());

    std::set<ActivityType> types;
    bool alwaysOpen = false;
    for (const ActivityData& a : stage->activities) {
        SCOPED_TRACE(std::string(ActivityTypeName(a.type)));
        types.insert(a.type);
        EXPECT_TRUE(a.locator);
        EXPECT_TRUE(a.emojiSpawner);
        // An activity without a required item counts as open. One such activity is enough to set
        // the flag, and the others must name an item from the set above.
        if (!a.requireItem) {
            alwaysOpen = true;
        } else {
            EXPECT_TRUE(own.count(a.requireItem.Get())) << "reads an item of the room";
        }
    }
    // Counts distinct types, not activities: two activities of one type add a single entry, so the
    // list may be longer than three.
    EXPECT_EQ(types.size(), 3u);
    EXPECT_TRUE(alwaysOpen) << "one pastime is open whatever is selected";
    // Any two pastimes of different types may follow each other once their furniture is selected.
    for (const ActivityData& a : stage->activities) {
        // Both loops run over the whole list, so each pair is tried in both orders. Three types
        // give 3 * 2 = 6 ordered type pairs, and a path must be found for each of them.
        for (const ActivityData& b : stage->activities) {
            if (a.type == b.type) continue;
            // Has to be passed to FindPath but is not checked, so one path may serve both
            // directions of a pair.
            bool backwards = false;
            const ConnectedPath* path = stage->FindPath(a.type, b.type, backwards);
            // Fatal because the next line dereferences the path. The two type names tell which
            // pair has no connection.
            ASSERT_NE(path, nullptr) << ActivityTypeName(a.type) << " to " << ActivityTypeName(b.type);
            EXPECT_TRUE(path->path);
        }
    }
}

// Checks the penthouse in three steps: the furniture behind each state, the three paths of the TV
// and book groups, and the emoji loops of all five pastimes.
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
    // States are kept as plain numbers, the same form a failed item check prints.
    std::set<int> states;
    for (const auto& entry : stage->stateProperties) {
        states.insert(static_cast<int>(entry.state));
        // An empty list would let the item loop below pass without checking anything, so it is
        // ruled out first.
        ASSERT_FALSE(entry.data.empty());
        for (const auto& item : entry.data) EXPECT_TRUE(own.count(item.Get())) << static_cast<int>(entry.state);
    }
    // Entries repeating a state collapse in the set. Five entries covering only four states would
    // therefore fail here.
    EXPECT_EQ(states.size(), 5u) << "every pastime waits for its furniture";
    // Two groups with three paths each make six paths, and each must exist before its parent can
    // be looked at.
    for (const auto* group : {&stage->tvGroup, &stage->bookGroup}) {
        EXPECT_TRUE(group->point);
        for (SimplePath* path : {group->drawPath.Get(), group->pianoPath.Get(), group->telescopePath.Get()}) {
            ASSERT_NE(path, nullptr);
            // A path hung directly under the environment root fails. It needs a parent of its own,
            // because that parent carries the position of the pastime.
            EXPECT_NE(path->transform()->parent(), env->transform()) << "a path's parent marks its pastime's place";
        }
    }
    for (const auto* loop : {stage->tvEmoji.Get(), stage->bookEmoji.Get(), stage->drawEmoji.Get(), stage->pianoEmoji.Get(),
                             stage->telescopeEmoji.Get()}) {
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->emoji);
    }
}

// The parameters an animator's controller declares, by name.
std::set<std::string> ParametersOf(const Engine::Animation::Animator* animator) {
    std::set<std::string> names;
    // A missing animator or controller gives an empty set, so a caller's count() check fails as an
    // ordinary expectation and the test goes on instead of crashing.
    if (!animator || !animator->runtimeAnimatorController()) return names;
    for (const auto& p : animator->runtimeAnimatorController()->parameters) names.insert(p.name);
    return names;
}

// Keeps the position and drops the direction that GetPathStart also fills in. The path is
// dereferenced unchecked, so callers assert it first.
Engine::Vector3 StartOf(SimplePath* path) {
    Engine::Vector3 at;
    Engine::Vector3 forward;
    path->GetPathStart(true, at, forward);
    return at;
}
// Counterpart of StartOf for the far end, with the same first argument, so the two results can be
// compared with each other.
Engine::Vector3 EndOf(SimplePath* path) {
    Engine::Vector3 at;
    Engine::Vector3 forward;
    path->GetPathEnd(true, at, forward);
    return at;
}
// Positions match when they are less than 0.001 units apart, which absorbs float rounding: a gap
// of 0.0005 counts as the same place, a gap of 0.002 does not.
bool Same(const Engine::Vector3& a, const Engine::Vector3& b) { return (a - b).magnitude() < 1e-3f; }

// Her walks start where she stands, the team can be told apart from her speech point, and the
// animators have the parameters the stage writes.
TEST_F(WomanStagesContentTest, TheFashionManagersWaysStartAtHerSpotAndHerTeamHasItsPoses) {
    Engine::SceneObject* env = RoomTemplates::Find("Woman/Career/Env6");
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<FashionManagerStageController>(true);
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(stage->talkComplete.Value(), nullptr) << "the talk-complete bubble names a category";
    // Checking the lower bound is enough to rule out a talk interval of zero or less.
    EXPECT_GT(stage->talkInterval.Min(), 0.0f);
    FashionManagerWoman* woman = stage->woman.Get();
    ASSERT_NE(woman, nullptr);
    EXPECT_NE(woman->GetComponent<PlayerAvatar>(), nullptr) << "the player's figure is the manager";
    EXPECT_TRUE(woman->mover);
    EXPECT_TRUE(woman->speechForward);
    EXPECT_TRUE(woman->emoji);
    // Fatal, since the next line reads a field of the spawner.
    ASSERT_TRUE(woman->autoSpawner);
    EXPECT_FALSE(woman->autoSpawner->playOnEnable) << "her speech loop starts with a speech only";
    EXPECT_TRUE(ParametersOf(woman->animator.Get()).count("speech"));
    EXPECT_TRUE(ParametersOf(woman->animator.Get()).count("talk"));
    // At least two employees are required, which also keeps the loop below from passing on an
    // empty list.
    ASSERT_GE(woman->employeeProperties.size(), 2u);
    // Her position is read once and serves as the reference point for each employee's path.
    const Engine::Vector3 spot = woman->transform()->position();
    for (const auto& property : woman->employeeProperties) {
        ASSERT_TRUE(property.employee);
        ASSERT_TRUE(property.path);
        EXPECT_TRUE(Same(StartOf(property.path.Get()), spot)) << property.path->label;
        // A path whose end falls back on her own spot would leave her no way to go, so start and
        // end must differ.
        EXPECT_FALSE(Same(EndOf(property.path.Get()), spot)) << property.path->label;
        // The employee was asserted above, while the animator may be null here: ParametersOf then
        // returns an empty set and the next check reports it with the path's label.
        const auto params = ParametersOf(property.employee->animator.Get());
        EXPECT_TRUE(params.count("talk") && params.count("state")) << property.path->label;
        EXPECT_TRUE(property.employee->emoji);
    }
}

// The visitors' walks join up (the queue's end is where every way in starts, each way out starts
// where its way in ends), one place on each side, and every template carries what she shows.
TEST_F(WomanStagesContentTest, TheWomanCEOsWaysJoinUpAndHerVisitorsCarryTheirProps) {
    Engine::SceneObject* env = RoomTemplates::Find("Woman/Career/Env9");
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<WomanCEOStageController>(true);
    ASSERT_NE(stage, nullptr);
    EXPECT_GT(stage->talkTime.Min(), 0.0f);
    ASSERT_TRUE(stage->woman);
    EXPECT_NE(stage->woman->GetComponent<PlayerAvatar>(), nullptr) << "the player's figure is the CEO";
    // Both parameters are looked up in one set, so the expectation fails if either is missing.
    const auto ceoParams = ParametersOf(stage->woman->animator.Get());
    EXPECT_TRUE(ceoParams.count("talkBlend") && ceoParams.count("talk"));
    WomanCEOEmployeeController* queue = stage->employeeController.Get();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(queue->queuePath);
    ASSERT_TRUE(queue->outPath);
    ASSERT_GE(queue->mainPath.size(), 2u);
    // A set of bool holds at most two values, so a size of two proves that both a right-hand place
    // and one that is not right-hand occur.
    std::set<bool> sides;
    for (const auto& place : queue->mainPath) {
        ASSERT_TRUE(place.inPath);
        ASSERT_TRUE(place.outPath);
        sides.insert(place.right);
        // Together with the next check this chains the walk: the queue path's end is the way in's
        // start, and the way in's end is the way out's start. A gap at either joint would make a
        // visitor jump.
        EXPECT_TRUE(Same(StartOf(place.inPath.Get()), EndOf(queue->queuePath.Get()))) << place.inPath->label;
        EXPECT_TRUE(Same(StartOf(place.outPath.Get()), EndOf(place.inPath.Get()))) << place.outPath->label;
    }
    EXPECT_EQ(sides.size(), 2u) << "a place on each side";
    // Guards the loop below against an empty list and asks for at least two different entries to
    // draw visitors from.
    ASSERT_GE(queue->employeePrefabs.size(), 2u);
    for (const auto& visitor : queue->employeePrefabs) {
        ASSERT_TRUE(visitor);
        // Adds the visitor's object name to each failure in this round, since the checks below do
        // not name it themselves.
        SCOPED_TRACE(visitor->sceneObject()->name());
        EXPECT_TRUE(visitor->mover);
        const auto params = ParametersOf(visitor->animator.Get());
        EXPECT_TRUE(params.count("moveBlend") && params.count("movetypeBlend") && params.count("talk"));
        // Both suitcase objects must be set, and the next line asks the same of the three iPad
        // objects. A failure tells the group, not which member is missing.
        EXPECT_TRUE(visitor->suitcaseGroup.suitcase && visitor->suitcaseGroup.suitcaseGround);
        EXPECT_TRUE(visitor->ipadGroup.ipad && visitor->ipadGroup.ipadMove && visitor->ipadGroup.ipadIdle);
        ASSERT_TRUE(visitor->autoSpawner);
        EXPECT_TRUE(visitor->autoSpawner->emoji);
        EXPECT_FALSE(visitor->autoSpawner->playOnEnable) << "her bubbles start with her conversation only";
    }
}

}  // namespace
