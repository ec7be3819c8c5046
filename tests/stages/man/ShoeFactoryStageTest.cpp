/*
 * Checks a shoe factory stage: products ride a line past workers and a machine that colours the
 * shoes, while an assistant walks in to talk with the boss. `SetUp` wires everything under an
 * inactive object, with the assistant's wait set so long that he stays out of the line's tests.
 * Tests add workers or change ranges first, then activate the object and step time. Progress is
 * read from the stage's list of active products, the marks each product keeps of who worked on it,
 * and the times of speech bubbles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/time/Time.h"
#include "stages/man/ShoeFactoryStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using Worker = ShoeFactoryWorker::WorkerStage;

// A 10 long line along +x, products riding it at 2 per second; the machine spans x 5..6.
class ShoeFactoryStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Factory", Room()->sceneObject());
        // Inactive while it is being wired, so nothing spawns or starts until a test has set its
        // intervals, workers and draws.
        env->SetActive(false);
        stage = env->AddComponent<ShoeFactoryStageController>();
        BindTimeScale(stage);
        stage->productParent = MakeObject("Products", env)->transform();
        stage->productPath = MakePath("Line", {{0, 0, 0}, {10, 0, 0}}, env);
        stage->productPrefab = Product();
        Engine::SceneObject* machine = MakeObject("Machine", env);
        machine->transform()->SetPosition({5.5f, 0, 0});
        stage->machineCol = machine->AddComponent<Engine::Physics::BoxCollider>();

        Engine::SceneObject* bossObject = MakeObject("Boss", env);
        boss = bossObject->AddComponent<ShoeFactoryBoss>();
        boss->animator = MakeAnimator(bossObject, {Trigger("talk"), Trigger("idle")});
        stage->boss = boss;
        stage->bossEmoji = MakeSpawner("Boss Bubble", bossObject, "Talk");
        Engine::SceneObject* assistantObject = MakeObject("Assistant", env);
        assistant = assistantObject->AddComponent<ShoeFactoryAssistant>();
        assistant->animator = MakeAnimator(assistantObject, {Trigger("talk"), Trigger("walk")});
        assistant->mover = assistantObject->AddComponent<SimplePathMover>();
        // His way in is 4 units long, so a walk takes 2 s in either direction.
        assistant->mover->moveSpeed = 2.0f;
        stage->assistant = assistant;
        stage->assistantEmoji = MakeSpawner("Assistant Bubble", assistantObject, "Talk");
        stage->assistantPath = MakePath("Way In", {{0, 0, 5}, {4, 0, 5}}, env);
        // The assistant stays away unless a test wants him.
        stage->waitTimeRange = {1000.0f, 1000.0f};
    }

    // Builds two templates, the shoes and the product that carries them, and keeps both materials
    // in the fixture for the tests to compare with.
    ShoeFactoryProduct* Product() {
        // Both materials come from the same shader and differ only as objects, which is enough
        // because the tests compare pointers.
        grey = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
        coloured = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
        Engine::SceneObject* shoeObject = MakeTemplate("Shoes");
        auto* shoes = shoeObject->AddComponent<ShoeFactoryShoe>();
        shoes->left = MakeObjectWith<Engine::Render::MeshRenderer>("Left", shoeObject);
        shoes->right = MakeObjectWith<Engine::Render::MeshRenderer>("Right", shoeObject);
        // Sets the four anchors through member pointers: the two down positions at height 0, the
        // two up positions at 0.3. The height tells later whether the shoes were set upright.
        for (auto [field, y] : {std::pair{&ShoeFactoryShoe::leftLocDown, 0.0f}, std::pair{&ShoeFactoryShoe::rightLocDown, 0.0f},
                                std::pair{&ShoeFactoryShoe::leftLocUp, 0.3f}, std::pair{&ShoeFactoryShoe::rightLocUp, 0.3f}}) {
            Engine::SceneObject* loc = MakeObject("Loc", shoeObject);
            loc->transform()->SetLocalPosition({0, y, 0});
            shoes->*field = loc->transform();
        }
        Engine::SceneObject* object = MakeTemplate("Product");
        auto* product = object->AddComponent<ShoeFactoryProduct>();
        product->mover = object->AddComponent<SimplePathMover>();
        product->mover->moveSpeed = 2.0f;
        product->box = MakeObjectWith<Engine::Render::MeshRenderer>("Box", object);
        product->shoeParent = MakeObject("Shoe Parent", object)->transform();
        product->twinkle = MakeObject("Twinkle", object);
        product->shoePrefabs.emplace_back(shoes);
        product->shoeGreyMat = grey;
        product->shoeColorMat = coloured;
        return product;
    }

    // Workers differ only in kind and in place along the line; the tests add them before the stage
    // is activated.
    ShoeFactoryWorker* AddWorker(Worker kind, float x) {
        Engine::SceneObject* object = MakeObject("Worker", env);
        object->transform()->SetPosition({x, 0, 0});
        auto* worker = object->AddComponent<ShoeFactoryWorker>();
        worker->stage = kind;
        // Half a unit, so that the workers at x 7 and x 8 do not reach over each other's place.
        worker->alertRadius = 0.5f;
        worker->animator = MakeAnimator(object, {Trigger("work"), Trigger("idle")});
        worker->workParticles = object->AddComponent<Engine::Render::ParticleSystem>();
        return worker;
    }

    // Judges by the left shoe alone. False also when the product has no shoe yet, so a test first
    // checks for true before it waits for the change.
    static bool Grey(const ShoeFactoryProduct* p) {
        return p->shoe && p->shoe->left->sharedMaterials().size() == 1 && p->shoe->left->sharedMaterials()[0] == p->shoeGreyMat;
    }

    Engine::SceneObject* env = nullptr;
    ShoeFactoryStageController* stage = nullptr;
    ShoeFactoryBoss* boss = nullptr;
    ShoeFactoryAssistant* assistant = nullptr;
    Engine::Render::MaterialPtr grey;
    Engine::Render::MaterialPtr coloured;
};

// Spawn times over two seconds of the line at both speeds: about 0.35 s of stage time apart.
TEST_F(ShoeFactoryStageTest, ProductsLeaveEvery035SecondsOfStageTime) {
    struct Case {
        double speed;
        double spacing;
    };
    for (const Case& c : {Case{1.0, 0.35}, Case{2.0, 0.175}}) {
        SCOPED_TRACE(c.speed);
        SetRoomSpeed(c.speed);
        // The spawn interval is not set here, so the spacing of 0.35 s is the stage's own default,
        // halved at speed 2.
        env->SetActive(true);
        std::vector<float> spawned;
        std::size_t seen = 0;
        // Finer than a normal frame, so rounding to whole steps stays small against the tolerance
        // of 0.01 s.
        const double dt = 0.005;
        for (double t = 0.0; t < 2.0; t += dt) {
            const std::size_t now = stage->activeProducts.size();
            // A spawn shows as growth of the list. That works because a product needs 5 s for the
            // 10 units, or 2.5 s if the speed doubles its ride, so none leaves during these 2 s
            // and hides a spawn.
            if (now > seen) spawned.push_back(Engine::Time::time());
            seen = now;
            Step(dt);
        }
        ASSERT_GE(spawned.size(), 4u);
        // The first and last spawn enclose one interval fewer than there are spawns: times 0, 0.35
        // and 0.7 give 0.7 / 2 = 0.35.
        const double mean = (spawned.back() - spawned.front()) / static_cast<double>(spawned.size() - 1);
        EXPECT_NEAR(mean, c.spacing, 0.01);
        env->SetActive(false);
        // Walks a copy of the list, because returning products to the pool takes them out of the
        // original.
        for (auto& p : std::vector(stage->activeProducts)) stage->DespawnProduct(p.Get());
        // The scene is reused for the second speed, so a wait left over from the first must not
        // delay its first product.
        stage->spawnWaiting = 0.0f;
    }
}

// Reach before the machine: A sets the shoes upright while they are still grey; the machine then
// colours them; B and C work each product once, never twice, whatever the hides in between.
TEST_F(ShoeFactoryStageTest, WorkersWorkOnceAndShoesStayGreyBeforeTheMachine) {
    ShoeFactoryWorker* a = AddWorker(Worker::A, 2.0f);
    ShoeFactoryWorker* b = AddWorker(Worker::B, 7.0f);
    ShoeFactoryWorker* c = AddWorker(Worker::C, 8.0f);
    // Only the product that comes on activation is out during this test, which keeps the checks on
    // a single one.
    stage->spawnInterval = 100.0f;
    env->SetActive(true);
    ASSERT_EQ(stage->activeProducts.size(), 1u);
    ShoeFactoryProduct* product = stage->activeProducts[0].Get();
    EXPECT_TRUE(Grey(product));
    ASSERT_TRUE(RunUntil([&] { return product->WasWorkedBy(a); }, 3.0));
    EXPECT_TRUE(Grey(product));
    EXPECT_GT(product->shoe->left->transform()->localPosition().y, 0.2f);
    ASSERT_TRUE(RunUntil([&] { return !Grey(product); }, 3.0));
    // The near face of the machine is at x 5; the colour must not change noticeably before it.
    EXPECT_GE(product->transform()->position().x, 4.9f);
    EXPECT_EQ(product->shoe->left->sharedMaterials()[0], coloured);
    // Caught while B is busy with the product, so the hide interrupts his work and the show must
    // neither lose it nor do it twice.
    ASSERT_TRUE(RunUntil([&] { return b->CurrentProduct.Get() == product; }, 3.0));
    HideRoom();
    RunSeconds(1.0);
    ShowRoom();
    ASSERT_TRUE(RunUntil([&] { return product->WasWorkedBy(c); }, 3.0));
    EXPECT_TRUE(product->WasWorkedBy(b));
    // C's step ends the packing: the twinkle and the box are on, and the shoes are hidden.
    EXPECT_TRUE(product->twinkle->activeSelf());
    EXPECT_TRUE(product->box->sceneObject()->activeSelf());
    EXPECT_FALSE(product->shoeParent->sceneObject()->activeSelf());
    // Each worker's "work" came once for this product.
    const std::size_t marks = product->workedBy.size();
    EXPECT_EQ(marks, 4u);  // the machine and three workers
    RunSeconds(0.5);
    EXPECT_EQ(product->workedBy.size(), marks);
    // At the end of the line it goes back to the pool.
    ASSERT_TRUE(RunUntil([&] { return stage->activeProducts.empty(); }, 5.0));
    EXPECT_EQ(SpawnedCopies("Product"), 0);
}

// The cue table: the boss's bubble comes t after the assistant's, t drawn in 1 .. max(T - 1, 1).
TEST_F(ShoeFactoryStageTest, TheBossCueIsOneSecondForShortTalksAndInsideLongOnes) {
    struct Case {
        float talk;
        float cueDraw;
        float expectedCue;
    };
    stage->productPrefab = nullptr;  // no products, so the forced draws are the talk's two
    // Created once first (away), so that the anchors exist before a talk starts on an enable.
    env->SetActive(true);
    env->SetActive(false);
    // The upper limits are max(1, 1) = 1 for a talk of 2 s, max(0.5, 1) = 1 for 1.5 s and max(4,
    // 1) = 4 for 5 s. So the draw has no effect on short talks, while for 5 s a draw of 0.5 gives
    // 1 + 0.5 × 3 = 2.5.
    for (const Case& c : {Case{2.0f, 0.7f, 1.0f}, Case{1.5f, 0.3f, 1.0f}, Case{5.0f, 0.0f, 1.0f}, Case{5.0f, 1.0f, 4.0f},
                          Case{5.0f, 0.5f, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << c.talk << " " << c.cueDraw);
        stage->talkTimeRange = {c.talk, c.talk};
        // Put into the talk by hand, so that activation starts it without a walk in first.
        assistant->CurrentState = ShoeFactoryAssistant::State::Talk;
        ClearBubbles();
        // The first draw is for the length of the talk, whose range is a single value; the second
        // sets the cue.
        ForceDraws({0.0f, c.cueDraw});
        env->SetActive(true);
        // Small steps keep the measured cue within the tolerance of 0.02 s.
        ASSERT_TRUE(RunUntil([&] { return BubblesOf("Boss Bubble").size() == 1; }, 6.0, 0.005));
        ASSERT_EQ(BubblesOf("Assistant Bubble").size(), 1u);
        const float cue = BubblesOf("Boss Bubble")[0].time - BubblesOf("Assistant Bubble")[0].time;
        EXPECT_NEAR(cue, c.expectedCue, 0.02f);
        env->SetActive(false);
    }
}

// Hidden while the assistant walks in: the same walk finishes when shown (no second walk from
// the start), then the conversation follows.
TEST_F(ShoeFactoryStageTest, AHiddenWalkResumesAndTheTalkFollows) {
    stage->waitTimeRange = {0.5f, 0.5f};
    stage->talkTimeRange = {3.0f, 3.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return assistant->CurrentState == ShoeFactoryAssistant::State::WalkIn; }, 2.0));
    // Half of the 2 s walk, so he is near x 2 when the room is hidden.
    RunSeconds(1.0);
    const float x = MoverPosition(assistant->mover.Get()).x;
    ASSERT_GT(x, 1.0f);
    HideRoom();
    // Longer than the whole walk, so time spent hidden would show if it counted.
    RunSeconds(5.0);
    ShowRoom();
    RunFrames(2);
    // A walk begun again would have him near x 0 after two frames.
    EXPECT_GE(MoverPosition(assistant->mover.Get()).x, x);
    ASSERT_TRUE(RunUntil([&] { return assistant->CurrentState == ShoeFactoryAssistant::State::Talk; }, 2.0));
    EXPECT_NEAR(MoverPosition(assistant->mover.Get()).x, 4.0f, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return BubblesOf("Assistant Bubble").size() == 1; }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return assistant->CurrentState == ShoeFactoryAssistant::State::WalkOut; }, 4.0));
    // His state returns to `None` when the walk out is over, and he is back where he came from.
    ASSERT_TRUE(RunUntil([&] { return assistant->CurrentState == ShoeFactoryAssistant::State::None; }, 4.0));
    EXPECT_NEAR(MoverPosition(assistant->mover.Get()).x, 0.0f, 1e-3f);
    EXPECT_TRUE(assistant->animator->GetBool("walk"));
}

}  // namespace
