// The main screen's small wiring components: room and tab activators, the alpha channels and
// the layout broadcasters.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/main/CanvasGroupAlpha.h"
#include "ui/main/MainScreenActivators.h"
#include "ui/main/RebuildBroadcasters.h"
#include "tests/support/ReflectAtLoad.h"

namespace MainScreenTests {
namespace {

using TT = MainGameTabs::TabType;

// Counts its own OnEnable calls. A restart switches a behaviour off and on within one call and
// leaves enabled() true, so this count is how a test can see that it happened.
class EnableCounter : public Engine::Behaviour {
public:
    int enables = 0;
protected:
    void OnEnable() override { ++enables; }
};

class ActivatorsTest : public MainScreenFixture {
protected:

    // The object is inactive before the activator is added, so the activator's first enable waits
    // until the caller has set its room or tab and switches the object on. The listener is
    // attached in that gap too, so the report made on enabling is heard. The lambda keeps a
    // reference to heard, not a copy: each report lands in the caller's own vector, in order.
    template <class A>
    A* MakeActivator(const std::string& name, std::vector<bool>& heard) {
        Engine::SceneObject* object = MakeObject(name);
        object->SetActive(false);
        auto* activator = object->AddComponent<A>();
        activator->target = MakeObject(name + " Target");
        activator->onChanged.AddListener(Engine::Delegate<void(bool)>(this, name, [&heard](bool on) { heard.push_back(on); }));
        return activator;
    }
};

// Runs two activators on the same room, one inverted, through three states: before a universe
// exists, with the game started, and after a change of room. At each stage their targets must be
// opposites.
TEST_F(ActivatorsTest, RoomActivatorsFollowTheRoomAndInvertIncludingNoRoomAtAll) {
    std::vector<bool> living;
    std::vector<bool> notLiving;
    auto* plain = MakeActivator<RoomBasedActivator>("Plain", living);
    plain->roomType = RoomType::Living;
    auto* inverted = MakeActivator<RoomBasedActivator>("Inverted", notLiving);
    inverted->roomType = RoomType::Living;
    inverted->invert = true;
    plain->sceneObject()->SetActive(true);
    inverted->sceneObject()->SetActive(true);
    // Comparing the whole vector also fixes the number of reports: enabling raises onChanged once,
    // and it does so for false as well, so listeners get a starting value.
    EXPECT_EQ(living, std::vector<bool>{false}) << "no universe controller: no room";
    EXPECT_EQ(notLiving, std::vector<bool>{true});
    EXPECT_TRUE(inverted->target->activeSelf());

    BuildPanel();
    StartGame();
    // Both activators were enabled before the game existed, when there was no room to follow.
    // Switching them off and on runs their enabling again, this time with a controller present,
    // and the starting room is the Living one.
    plain->sceneObject()->SetActive(false);
    plain->sceneObject()->SetActive(true);
    inverted->sceneObject()->SetActive(false);
    inverted->sceneObject()->SetActive(true);
    EXPECT_TRUE(plain->target->activeSelf());
    EXPECT_FALSE(inverted->target->activeSelf());
    rooms->SelectRoom(RoomType::Health, true);
    EXPECT_FALSE(plain->target->activeSelf());
    EXPECT_TRUE(inverted->target->activeSelf());
    EXPECT_EQ(living.back(), false);
    EXPECT_EQ(notLiving.back(), true);

    plain->sceneObject()->SetActive(false);
    // The count is taken after the disable, so a report raised by the disabling itself would not
    // matter. The next selection would turn the plain activator on, so if it were still listening
    // the vector would grow.
    const std::size_t heard = living.size();
    rooms->SelectRoom(RoomType::Living, true);
    EXPECT_EQ(living.size(), heard) << "a disabled activator no longer follows";
}

TEST_F(ActivatorsTest, TabActivatorsFollowTheSelectedButton) {
    BuildPanel();
    StartGame();
    std::vector<bool> heard;
    // Made after the game has started, so its first enable already finds the tabs and no
    // off-and-on cycle is needed.
    auto* upgrade = MakeActivator<TabBasedActivator>("Upgrade", heard);
    upgrade->tabType = TT::Upgrade;
    upgrade->sceneObject()->SetActive(true);
    EXPECT_EQ(heard, std::vector<bool>{false});
    panel->SelectTab(Tab(TT::Upgrade));
    EXPECT_TRUE(upgrade->target->activeSelf());
    panel->SelectTab(Tab(TT::Health));
    EXPECT_FALSE(upgrade->target->activeSelf());
    // The full history shows one report for the enable and one for each of the two tab changes,
    // with no repeats in between.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
}

// Follows one channel from unset to 0, 0.5, 0.49 and 1 through four objects: an affectee present
// from the start, one enabled later, one left on the default channel and one affector that writes
// the values.
TEST_F(ActivatorsTest, AffecteesTakeTheirChannelsAlphaAndThreshold) {
    auto* affector = MakeObjectWith<CanvasGroupAlphaAffector>("Affector");
    affector->channel = CanvasGroupAlphaChannel::HiddenByLockedTab;
    auto* early = MakeObjectWith<Engine::UI::CanvasGroup, CanvasGroupAlphaAffectee>("Early");
    early->channel = CanvasGroupAlphaChannel::HiddenByLockedTab;
    // MakeObjectWith hands the affectee over already active, with its default channel still in
    // place. The channel is assigned afterwards, so the new one has to be read by hand here.
    early->UpdateAlpha();
    auto* earlyGroup = early->GetComponent<Engine::UI::CanvasGroup>();
    EXPECT_FLOAT_EQ(earlyGroup->alpha(), 1.0f) << "a channel never set reads 1";

    affector->Affect(0.0f);
    EXPECT_FLOAT_EQ(earlyGroup->alpha(), 0.0f);
    EXPECT_FALSE(earlyGroup->interactable());
    EXPECT_FALSE(earlyGroup->blocksRaycasts());

    Engine::SceneObject* lateObject = MakeObject("Late");
    // Inactive until its channel is set, so that enabling it reads the value the affector has
    // already written. This shows that the channel keeps its last value for those that join late.
    lateObject->SetActive(false);
    auto* lateGroup = lateObject->AddComponent<Engine::UI::CanvasGroup>();
    lateObject->AddComponent<CanvasGroupAlphaAffectee>()->channel = CanvasGroupAlphaChannel::HiddenByLockedTab;
    auto* otherChannel = MakeObjectWith<Engine::UI::CanvasGroup, CanvasGroupAlphaAffectee>("Other");
    lateObject->SetActive(true);
    EXPECT_FLOAT_EQ(lateGroup->alpha(), 0.0f) << "enabled later, it starts hidden";
    EXPECT_FALSE(lateGroup->interactable());

    // The threshold is inclusive: at 0.5 the group takes input again, and at 0.49 it does not,
    // although its alpha is still far from 0.
    affector->Affect(0.5f);
    EXPECT_TRUE(lateGroup->interactable()) << "0.5 reaches the threshold";
    EXPECT_TRUE(earlyGroup->blocksRaycasts());
    affector->Affect(0.49f);
    EXPECT_FALSE(lateGroup->interactable());
    EXPECT_FLOAT_EQ(otherChannel->GetComponent<Engine::UI::CanvasGroup>()->alpha(), 1.0f) << "channel None is untouched";

    early->SetEnabled(false);
    affector->Affect(1.0f);
    // 0.49 is the last value received before the disable; the later 1 must not reach it.
    EXPECT_FLOAT_EQ(earlyGroup->alpha(), 0.49f) << "a disabled affectee no longer follows";
}

TEST_F(ActivatorsTest, BroadcastersRebuildOnTheFirstAndLaterSetsAsConfigured) {
    // A column laid out by a vertical group: a growing first child, then the broadcaster's row.
    // The row moves down only when a broadcast rebuilt the group's layout at once.
    Engine::SceneObject* column = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Column");
    RectOf(column)->SetSizeDelta({100.0f, 500.0f});
    auto* group = column->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // With height control off, the group leaves the children at the heights given here and uses
    // those heights to place them, so a taller first child pushes the row down.
    group->SetChildControlHeight(false);
    Engine::SceneObject* first = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("First", column->transform());
    Engine::SceneObject* rowObject = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Row", column->transform());
    RectOf(rowObject)->SetSizeDelta({100.0f, 30.0f});
    auto* broadcaster = rowObject->AddComponent<LayoutRebuildBroadcaster>();
    struct Case { const char* what; bool onFirst; bool onEvery; std::vector<int> values; std::vector<bool> rebuilt; };
    // Each case lists the values sent and whether each send must rebuild. With neither flag, 5 is
    // silent as the first set, the second 5 is no change, and 6 is a change and rebuilds. With
    // onEveryLaterSet, a repeated 5 rebuilds as well, but the first set stays silent even though
    // the case before ended on 6.
    const std::vector<Case> cases = {
        {"first set silent", false, false, {5, 5, 6}, {false, false, true}},
        {"first set broadcasts", true, false, {5, 5, 6}, {true, false, true}},
        {"every later set", false, true, {5, 5, 5}, {false, true, true}},
    };
    // Never reset between cases. Each set must find the first child taller than before, since an
    // unchanged height would leave the row in place even after a rebuild and read as no broadcast.
    float firstHeight = 10.0f;
    for (const Case& c : cases) {
        // Clearing firstSet makes the one broadcaster treat the next value as its first, so the
        // cases can share the column.
        broadcaster->firstSet = false;
        broadcaster->onFirstSet = c.onFirst;
        broadcaster->onEveryLaterSet = c.onEvery;
        std::vector<bool> rebuilt;
        for (int v : c.values) {
            firstHeight += 10.0f;
            RectOf(first)->SetSizeDelta({100.0f, firstHeight});
            const float before = RectOf(rowObject)->GetAnchoredPosition().y;
            broadcaster->Set(Engine::Any(v));
            // No frame passes between the two readings, so a move can only come from a rebuild
            // made inside Set. Growth left over from a silent set is still pending, and the next
            // rebuild takes it in as well.
            rebuilt.push_back(RectOf(rowObject)->GetAnchoredPosition().y != before);
        }
        EXPECT_EQ(rebuilt, c.rebuilt) << c.what;
    }
}

TEST_F(ActivatorsTest, SubMeshBroadcasterRestartsTheMeshOnlyForNewValues) {
    auto* mesh = MakeObjectWith<EnableCounter>("Mesh");
    auto* broadcaster = mesh->sceneObject()->AddComponent<SubMeshRebuildBroadcaster>();
    broadcaster->mesh = Engine::Ref<Engine::Behaviour>(mesh);
    // Creating the mesh already enabled it, so the count is taken relative to this point.
    const int start = mesh->enables;
    for (const char* value : {"a", "a", "b", "b", "a"}) broadcaster->Broadcast(Engine::Any(std::string(value)));
    // Of a, a, b, b, a, the first, third and fifth differ from the value before them, which gives
    // three restarts. The last a counts again, because values are compared with the previous one
    // and not with all those seen.
    EXPECT_EQ(mesh->enables - start, 3);
    EXPECT_TRUE(mesh->enabled());
}

}  // namespace
}  // namespace MainScreenTests

TEST_REFLECT(MainScreenTests::EnableCounter) { reflect.Base<Engine::Behaviour>(); }
