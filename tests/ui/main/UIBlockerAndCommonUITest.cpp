/*
 * Tests two shared parts of the interface: a blocker that shows its shield object while some live
 * owner has a request open, and the common effects object that replays its fireworks. Requests are
 * made through static calls and belong to no single blocker, so the fixture clears them before the
 * scene is taken down.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"
#include "ui/main/CommonUI.h"
#include "ui/main/UIBlocker.h"

namespace {

class UIBlockerTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        UIBlocker::ClearRequests();
        TestSupport::EngineFixture::TearDown();
    }
};

TEST_F(UIBlockerTest, TheBlockerShowsExactlyWhileALiveOwnerAsks) {
    auto* root = MakeObject("Blocker");
    auto* shield = MakeObject("Shield", root);
    auto* blocker = root->AddComponent<UIBlocker>();
    blocker->blocker = shield;
    // The shield is assigned after AddComponent, so the blocker is switched off and on to apply
    // the empty request set to it.
    blocker->SetEnabled(false);
    blocker->SetEnabled(true);
    EXPECT_FALSE(shield->activeSelf());

    auto* room = MakeObject("Room");
    auto* other = MakeObject("Other");
    UIBlocker::AddRequest(room);
    UIBlocker::AddRequest(room);
    EXPECT_TRUE(shield->activeSelf());
    UIBlocker::AddRequest(other);
    UIBlocker::RemoveRequest(room);
    EXPECT_TRUE(shield->activeSelf()) << "the same owner counts once, another still asks";
    UIBlocker::RemoveRequest(other);
    EXPECT_FALSE(shield->activeSelf());

    // A request made while the blocker was switched off shows up when it comes back.
    blocker->SetEnabled(false);
    UIBlocker::AddRequest(room);
    EXPECT_FALSE(shield->activeSelf());
    blocker->SetEnabled(true);
    EXPECT_TRUE(shield->activeSelf());

    Engine::Object::DestroyImmediate(room);
    EXPECT_FALSE(UIBlocker::IsBlocking()) << "a destroyed owner never keeps the interface blocked";
    UIBlocker::ClearRequests();
    EXPECT_FALSE(shield->activeSelf());
}

TEST_F(UIBlockerTest, FireworksRestartOnRequestAndStayOffWhenTheScreenGoes) {
    auto* root = MakeObject("CommonUI");
    auto* fireworks = MakeObject("Fireworks", root);
    auto* common = root->AddComponent<CommonUI>();
    common->congratzFirework = fireworks;
    Step();
    EXPECT_FALSE(fireworks->activeSelf()) << "switched off on the first frame";
    EXPECT_EQ(CommonUI::Current(), common);

    int restarts = 0;
    struct Counter : Engine::Behaviour {
        int* count = nullptr;
        void OnEnable() override { ++*count; }
    };
    // The counter joins an object that is still off, so its first OnEnable comes with the first
    // spawn. The second spawn finds the fireworks already on and must switch them off and on again
    // to bring the count to 2.
    fireworks->AddComponent<Counter>()->count = &restarts;
    common->SpawnCongratzFireworks();
    common->SpawnCongratzFireworks();
    EXPECT_EQ(restarts, 2);
    EXPECT_TRUE(fireworks->activeSelf());
    common->SetEnabled(false);
    EXPECT_FALSE(fireworks->activeSelf());
}

}  // namespace
