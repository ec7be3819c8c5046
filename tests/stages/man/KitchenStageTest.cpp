#include <gtest/gtest.h>

#include <vector>

#include "components/scene/TransformFollower.h"
#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/man/KitchenStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// A bar of two seats along +x, the kitchen's dish spot at x = -4, the waiter's spot at z = -3.
class KitchenStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Kitchen", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<KitchenStageController>();
        chat = env->AddComponent<SushiWaiterEmojiController>();
        chat->emoji.name = "Talk";
        stage->emojiController = chat;
        stage->dishesParent = env->transform();
        Engine::SceneObject* dish = MakeTemplate("Dish");
        stage->dishesPrefab.emplace_back(dish);

        holder = MakeTemplate("Holder");
        follower = holder->AddComponent<Tolvane::TransformFollower>();
        auto* holderBubble = MakeObjectWith<EmojiSpawner>("Holder Bubble", holder);
        holderBubble->category.name = "Default";
        holderBubble->lifespan = 0.5f;

        stage->malePrefabs.emplace_back(Customer("Man"));
        stage->femalePrefabs.emplace_back(Customer("Woman"));

        Engine::SceneObject* waiterObject = MakeObject("Waiter", env);
        waiterMover = waiterObject->AddComponent<SimplePathMover>();
        waiterAnimator = MakeAnimator(waiterObject, {Float("moveBlend"), Bool("talk")}, 2);
        waiter = waiterObject->AddComponent<SushiWaiterController>();
        waiter->speed = 10.0f;
        waiter->mover = waiterMover;
        waiter->animator = waiterAnimator;
        waiter->hand = MakeObject("Hand", waiterObject)->transform();
        waiter->startLocator = Locator("Start", {0, 0, -3});
        waiter->dishLocator = Locator("Dishes", {-4, 0, 0});
        waiter->emoji = MakeSpawner("Waiter Bubble", waiterObject, "Talk", 0.5f);
        stage->waiterController = waiter;

        for (int i = 0; i < 2; ++i) seats.push_back(Seat(i));

        table = MakeObjectWith<SushiTableController>("Conveyor", env);
        table->spawn = Locator("Plates", {0, 0, 6});
        table->sushiPath = MakePath("Belt", {{0, 0, 6}, {20, 0, 6}}, env);
        table->speed = 5.0f;
        table->spawnIntervals = {1.0f, 1.0f};
        Engine::SceneObject* plate = MakeTemplate("Plate");
        table->sushiPrefabs.emplace_back(plate->AddComponent<SimplePathMover>());
        BindTimeScale(table);
    }

    SushiCustomer* Customer(const std::string& name) {
        Engine::SceneObject* object = MakeTemplate(name);
        auto* mover = object->AddComponent<SimplePathMover>();
        mover->moveSpeed = 10.0f;
        auto* animator = MakeAnimator(object, {Bool("eat"), Float("wait")});
        auto* customer = object->AddComponent<SushiCustomer>();
        customer->mover = mover;
        customer->animator = animator;
        customer->eatEmoji.name = "Eat";
        // The pooled template carries its own speed binding.
        auto* listener = object->AddComponent<RoomSpeedUpListener>();
        listener->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(customer), "timeScale");
        return customer;
    }

    Engine::Transform* Locator(const std::string& name, const Vector3& at) {
        Engine::SceneObject* object = MakeObject(name, env);
        object->transform()->SetPosition(at);
        return object->transform();
    }

    SushiCustomerController* Seat(int i) {
        const float x = 4.0f + 3.0f * static_cast<float>(i);
        auto* seat = MakeObjectWith<SushiCustomerController>("Seat " + std::to_string(i), env);
        seat->tableFoodLocator = Locator("Food", {x, 0, 2});
        seat->waiterServeLocator = Locator("Serve", {x, 0, 1});
        seat->chair = Locator("Chair", {x, 0, 3});
        seat->inPath = MakePath("In", {{20, 0, 3}, {x, 0, 3}}, env);
        seat->outPath = MakePath("Out", {{x, 0, 3}, {20, 0, 3}}, env);
        seat->eatingTime = {2.0f, 2.0f};
        seat->waitingTime = {1.0f, 1.0f};
        seat->spawnerPrefab = follower;
        BindTimeScale(seat);
        stage->customerControllers.emplace_back(seat);
        return seat;
    }

    void Open() { env->SetActive(true); }

    Engine::SceneObject* env = nullptr;
    Engine::SceneObject* holder = nullptr;
    Tolvane::TransformFollower* follower = nullptr;
    KitchenStageController* stage = nullptr;
    SushiWaiterEmojiController* chat = nullptr;
    SushiWaiterController* waiter = nullptr;
    SimplePathMover* waiterMover = nullptr;
    Engine::Animation::Animator* waiterAnimator = nullptr;
    std::vector<SushiCustomerController*> seats;
    SushiTableController* table = nullptr;
};

TEST_F(KitchenStageTest, AMaleAtTheBarMakesTheNextFemaleElseEvenChance) {
    seats[0]->waitingTime = seats[1]->waitingTime = {100.0f, 100.0f};
    Open();
    struct Case {
        float u;
        const char* expected;
    };
    for (const Case& c : {Case{0.0f, "Woman"}, Case{0.49f, "Woman"}, Case{0.5f, "Man"}, Case{1.0f, "Man"}}) {
        ForceDraws({c.u});
        EXPECT_EQ(stage->RandomCustomer()->name(), c.expected) << c.u;
    }
    ForceDraws({1.0f, 0.0f});
    SushiCustomer* man = stage->GetSushiCustomer();
    ASSERT_TRUE(man->IsMale);
    // With a man present there is no gender draw: the one draw picks within the women.
    ForceDraws({1.0f});
    EXPECT_FALSE(stage->RandomCustomer()->IsMale);
    EXPECT_EQ(Engine::Random::ForcedDrawsLeft(), 0);
    ForceDraws({1.0f, 1.0f});
    stage->customers.clear();
    EXPECT_TRUE(stage->RandomCustomer()->IsMale);
}

// Two orders in one frame: the first seat gets its dish first, and the waiter goes from the first
// table straight back to the kitchen without first reaching his idle spot.
TEST_F(KitchenStageTest, TwoSeatsAreServedInOrderWithoutTheWalkBack) {
    seats[0]->waitingTime = seats[1]->waitingTime = {100.0f, 100.0f};
    Open();
    Step();
    stage->OnCustomerArrived(seats[0]);
    stage->OnCustomerArrived(seats[1]);
    EXPECT_TRUE(waiter->IsServing);
    EXPECT_EQ(stage->foodQueuedControllers.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(seats[0]->_currentDish); }, 5.0));
    EXPECT_FALSE(seats[1]->_currentDish);
    float nearestToStart = 1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
            nearestToStart = std::min(nearestToStart, (MoverPosition(waiterMover) - Vector3{0, 0, -3}).magnitude());
            return static_cast<bool>(seats[1]->_currentDish);
        },
        5.0));
    EXPECT_GT(nearestToStart, 1.0f);
    EXPECT_EQ(SpawnedCopies("Dish"), 2);
    // After the last dish he walks back to his spot.
    ASSERT_TRUE(RunUntil([&] { return !MoverMoving(waiterMover); }, 5.0));
    EXPECT_LT((MoverPosition(waiterMover) - Vector3{0, 0, -3}).magnitude(), 0.01f);
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Error, "ALREADY SERVING"));
}

TEST_F(KitchenStageTest, ASecondServeWhileServingIsRefused) {
    seats[0]->waitingTime = seats[1]->waitingTime = {100.0f, 100.0f};
    Open();
    waiter->Serve(seats[0], nullptr);
    waiter->Serve(seats[1], nullptr);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error, "ALREADY SERVING"), 1u);
    EXPECT_EQ(waiter->currentCustomerController.Get(), seats[0]);
}

// The chat of the waiter and an eating customer alternates bubbles and ends the moment that
// customer has finished eating; the chance compares the draw with "greater than".
TEST_F(KitchenStageTest, ChatEndsWhenEatingEndsAndTheChanceIsInclusive) {
    seats[1]->waitingTime = {100.0f, 100.0f};
    seats[0]->waitingTime = {0.0f, 0.0f};
    seats[0]->eatingTime = {100.0f, 100.0f};
    waiter->talkingChance = 0.0f;
    Open();
    ASSERT_TRUE(RunUntil([&] { return seats[0]->CurrentCustomer && seats[0]->CurrentCustomer->HasFood; }, 10.0));
    SushiCustomer* customer = seats[0]->CurrentCustomer.Get();
    WatchBubbles(customer->Emoji.Get(), "Customer");
    ASSERT_TRUE(RunUntil([&] { return !MoverMoving(waiterMover); }, 5.0));
    // Chance 0 and a draw of 0.01: no chat.
    ForceDraws({0.01f});
    waiter->StartTalking(seats[0]);
    EXPECT_FALSE(waiterAnimator->GetBool("talk"));
    // Chance 0 and a draw of exactly 0: a chat, as written.
    ForceDraws({0.0f});
    waiter->StartTalking(seats[0]);
    EXPECT_TRUE(waiterAnimator->GetBool("talk"));
    ClearBubbles();
    RunSeconds(1.1);
    const auto said = BubblesOf("Waiter Bubble");
    const auto answered = BubblesOf("Customer");
    ASSERT_EQ(said.size(), 2u);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(said[0].category, "Talk");
    EXPECT_EQ(answered[0].category, "Talk");
    EXPECT_TRUE(said[0].positive && answered[0].positive);
    EXPECT_LT(said[0].time, answered[0].time);
    EXPECT_LT(answered[0].time, said[1].time);
    // Mid-bubble the customer finishes: the chat stops at once.
    RunSeconds(0.2);
    customer->HasFinishedEating = true;
    RunFrames(2);
    EXPECT_FALSE(waiterAnimator->GetBool("talk"));
    ClearBubbles();
    RunSeconds(1.5);
    EXPECT_TRUE(BubblesOf("Waiter Bubble").empty());
}

TEST_F(KitchenStageTest, ConveyorWithoutWarmUpStartsEmptyAndSendsOnePlateOnShow) {
    table->warmUpAmount = 0;
    auto* warm = MakeObjectWith<SushiTableController>("Warm Conveyor", env);
    warm->spawn = table->spawn;
    warm->sushiPath = table->sushiPath;
    warm->sushiPrefabs = table->sushiPrefabs;
    warm->speed = 5.0f;
    warm->spawnIntervals = {1.0f, 1.0f};
    warm->warmUpAmount = 3;
    Open();
    EXPECT_EQ(table->activePool.size(), 1u);
    EXPECT_EQ(warm->activePool.size(), 1u);
    Step();
    EXPECT_EQ(table->activePool.size(), 1u);
    EXPECT_EQ(warm->activePool.size(), 4u);
    // The plate rides the 20 long belt at 5 per second and goes back to the queue.
    RunSeconds(4.1);
    EXPECT_GE(table->inactivePool.size(), 1u);
    EXPECT_FALSE(table->inactivePool.front()->sceneObject()->activeSelf());
}

// At stage time scale 2 the pause before a customer and the eating time halve; the waiter's
// 0.5 s blend and 0.2 s carrying-layer tweens do not.
TEST_F(KitchenStageTest, BoostHalvesTheScaledWaitsButNotTheTweens) {
    seats[1]->waitingTime = {100.0f, 100.0f};
    seats[0]->waitingTime = {2.0f, 2.0f};
    SetRoomSpeed(2.0);
    Open();
    EXPECT_FLOAT_EQ(seats[0]->timeScale, 2.0f);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(seats[0]->CurrentCustomer); }, 3.0));
    EXPECT_NEAR(Engine::Time::time(), 1.0f, 0.05f);
    SushiCustomer* customer = seats[0]->CurrentCustomer.Get();
    EXPECT_FLOAT_EQ(customer->timeScale, 2.0f);
    // The order starts the waiter's blend: 0.25 s later it is half way, not done.
    ASSERT_TRUE(RunUntil([&] { return waiter->IsServing; }, 3.0));
    RunSeconds(0.25);
    EXPECT_NEAR(waiterAnimator->GetFloat("moveBlend"), 0.5f, 0.06f);
    ASSERT_TRUE(RunUntil([&] { return customer->HasFood; }, 5.0));
    const float served = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return customer->HasFinishedEating; }, 5.0));
    EXPECT_NEAR(Engine::Time::time() - served, 1.0f, 0.06f);
}

// Hidden while walking in, the customer finishes the same walk when shown and orders once.
TEST_F(KitchenStageTest, HideWhileWalkingInOrdersOnce) {
    seats[1]->waitingTime = {100.0f, 100.0f};
    seats[0]->waitingTime = {0.0f, 0.0f};
    seats[0]->eatingTime = {100.0f, 100.0f};
    Open();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(seats[0]->CurrentCustomer); }, 1.0));
    SushiCustomer* customer = seats[0]->CurrentCustomer.Get();
    RunSeconds(0.5);
    ASSERT_TRUE(MoverMoving(customer->mover.Get()));
    const Vector3 where = MoverPosition(customer->mover.Get());
    HideRoom();
    RunSeconds(2.0);
    ShowRoom();
    EXPECT_LT((MoverPosition(customer->mover.Get()) - where).magnitude(), 1e-4f);
    EXPECT_EQ(customer->state, SushiCustomer::State::Arrived);
    ASSERT_TRUE(RunUntil([&] { return customer->HasFood; }, 5.0));
    HideRoom();
    ShowRoom();
    RunSeconds(3.0);
    EXPECT_EQ(SpawnedCopies("Dish"), 1);
    EXPECT_TRUE(stage->foodQueuedControllers.empty());
    EXPECT_FALSE(waiter->IsServing);
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Error, "ALREADY SERVING"));
    // Shown again, the eating step starts over with a new draw; then rating, walking out and back
    // to the pool, dish included.
    seats[0]->eatingTime = {0.5f, 0.5f};
    seats[0]->waitingTime = {100.0f, 100.0f};
    HideRoom();
    ShowRoom();
    ASSERT_TRUE(RunUntil([&] { return SpawnedCopies("Man") + SpawnedCopies("Woman") == 0; }, 10.0));
    EXPECT_EQ(SpawnedCopies("Dish"), 0);
    EXPECT_TRUE(stage->customers.empty());
}

}  // namespace

namespace {

// The environment replaced mid-action (as a visual-level change does): nothing of the old stage
// runs on. Its routines end with it, its tweens and walks die or end without touching it, and no
// callback reaches it afterwards (the sanitizer build checks the memory side).
TEST_F(KitchenStageTest, AnEnvironmentReplacedMidActionLeavesNothingRunning) {
    seats[0]->waitingTime = seats[1]->waitingTime = {0.2f, 0.2f};
    seats[0]->eatingTime = seats[1]->eatingTime = {0.5f, 0.5f};
    waiter->talkingChance = 1.0f;
    table->warmUpAmount = 2;
    Open();
    ASSERT_TRUE(RunUntil([&] { return waiter->IsServing && MoverMoving(waiterMover); }, 5.0));
    Engine::Object::DestroyImmediate(env);
    RunSeconds(0.1);
    const std::size_t errors = Logs().Count(Engine::LogLevel::Error);
    RunSeconds(10.0);
    EXPECT_EQ(Engine::Tween::Tweens::ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), errors);
    EXPECT_EQ(SpawnedCopies("Man") + SpawnedCopies("Woman"), 0);
}

}  // namespace
