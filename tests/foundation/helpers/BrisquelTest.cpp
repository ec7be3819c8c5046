/*
 * Checks pooled spawning, random picks and small vector helpers against fixed expectations. The
 * spawn test runs on the engine fixture and carries one template through a spawn, a despawn and a
 * second spawn, so its later expectations rest on the earlier steps. The other tests need no
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/scene/Brisquel.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "tests/support/EngineFixture.h"

namespace {

class Counted : public Engine::Behaviour {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class QuickSpawnTest : public TestSupport::EngineFixture {};

TEST_F(QuickSpawnTest, SpawnsUnderTheParentAtThePoseAndRunsTheEnableStepsAgain) {
    Engine::SceneObject* tmpl = MakeTemplate("Emoji");
    tmpl->AddComponent<Counted>();
    Engine::SceneObject* stage = MakeObject("Stage");

    Engine::SceneObject* spawned =
        Brisquel::Extensions::QuickSpawn(stage->transform(), *tmpl, {1.0f, 2.0f, 3.0f}, Engine::Quaternion::identity());

    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform()->parent(), stage->transform());
    EXPECT_EQ(spawned->transform()->position(), Engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(spawned->activeInHierarchy());
    auto* counted = spawned->GetComponent<Counted>();
    // The copy is enabled, switched off and enabled again within one spawn, hence two enables and
    // one disable.
    EXPECT_EQ(counted->enables, 2);
    EXPECT_EQ(counted->disables, 1);
    EXPECT_EQ(Engine::Pool::CurrentParent(), nullptr);
    ASSERT_EQ(stage->transform()->childCount(), 2) << "the pool's container is made under the parent";
    EXPECT_EQ(stage->transform()->GetChild(0)->name(), "Emoji Pool");

    Engine::Pool::Despawn(spawned);
    // No pose is passed here, so the reused copy must lose its old position (1, 2, 3) and land at
    // zero.
    Counted* again = Brisquel::Extensions::QuickSpawn(stage->transform(), *tmpl->GetComponent<Counted>());
    EXPECT_EQ(again, counted) << "the despawned copy is reused";
    EXPECT_EQ(again->transform()->position(), Engine::Vector3::zero());
}

TEST(BrisquelTest, RandomPicksAndRanges) {
    Engine::Random::InitState(7);
    const std::vector<int> data{4, 5, 6};
    for (int i = 0; i < 50; ++i) {
        const int picked = Brisquel::Extensions::GetRandom(data);
        EXPECT_TRUE(picked >= 4 && picked <= 6);
        EXPECT_NE(Brisquel::Extensions::GetRandomExclude(data, 5), 5);
        EXPECT_EQ((Brisquel::RandomFloat{2.5f, 2.5f}.Random()), 2.5f);
        // The upper bound is exclusive: {0, 1} can give only 0.
        EXPECT_EQ((Brisquel::RandomInt{0, 1}.Random()), 0);
    }
    // Leaving out 5 from {5, 5} leaves nothing to pick, which throws.
    EXPECT_THROW(Brisquel::Extensions::GetRandomExclude(std::vector<int>{5, 5}, 5), std::invalid_argument);
}

TEST(BrisquelTest, VectorAndRotationHelpers) {
    EXPECT_EQ(Brisquel::Extensions::Flat({1.0f, 2.0f, 3.0f}), Engine::Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(Brisquel::Extensions::FlipX({1.0f, 2.0f, 3.0f}), Engine::Vector3(-1.0f, 2.0f, 3.0f));
    // The offset from the pivot, (1, 0), turns by 90 degrees to (0, 1); adding the pivot back
    // gives (1, 2).
    const Engine::Vector2 turned = Brisquel::Math::RotateAround({2.0f, 1.0f}, {1.0f, 1.0f}, 3.14159265f / 2.0f);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5f);
}

}  // namespace
