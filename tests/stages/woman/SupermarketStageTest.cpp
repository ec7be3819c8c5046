#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/pool/Pool.h"
#include "platform/time/Time.h"
#include "stages/woman/SupermarketStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// The counter at the origin, the spot in front of it at x = 2, the line along +x (spots at 4, 6,
// 8), the exit at x = -10.
class SupermarketStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Supermarket", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<SupermarketStageController>();
        BindTimeScale(stage);
        stage->inPoint = Locator("In", {2, 0, 0});
        stage->outPoint = Locator("Out", {-10, 0, 0});
        stage->itemPos = Locator("Item Pos", {1, 1, -1});
        stage->other = Locator("Other", {0, 0, 0});
        for (int i = 0; i < 3; ++i) stage->waitingPos.emplace_back(Locator("Spot", {4.0f + 2.0f * i, 0, 0}));
        Engine::SceneObject* bagTemplate = MakeTemplate("Bag");
        stage->bag = bagTemplate;
        item = MakeTemplate("Item");
        stage->customers.emplace_back(Customer("Customer"));

        Engine::SceneObject* cashierObject = MakeObject("Cashier", env);
        cashierObject->transform()->SetPosition({0, 0, -2});
        cashier = cashierObject->AddComponent<SupermarketMainWoman>();
        cashierAnimator = MakeAnimator(cashierObject, {Trigger("work")}, 1, {"idle", "price check", "type", "wave"});
        cashier->animator = cashierAnimator;
        cashier->emoji = MakeSpawner("Cashier Bubble", cashierObject, "Talk", 0.5f);
        cashier->keyboard = Locator("Keyboard", {-1, 1, -2});
        reader = MakeObject("Reader", cashierObject);
        cashier->barcodeReader = reader->transform();
        stage->woman = cashier;

        Engine::SceneObject* manObject = MakeObject("Trolley Man", env);
        trolleyMan = manObject->AddComponent<SupermarketTrolleyMan>();
        trolleyMan->mover = manObject->AddComponent<SimplePathMover>();
        trolleyMan->mover->moveSpeed = 2.0f;
        trolleyMan->path = MakePath("Trolley Path", {{-10, 0, 2}, {-4, 0, 2}, {-10, 0, 2}}, env);
        trolleyMan->walkChance = 100.0f;
        stage->trolleyMan = trolleyMan;
    }

    SupermarketCustomer* Customer(const std::string& name) {
        Engine::SceneObject* object = MakeTemplate(name);
        auto* customer = object->AddComponent<SupermarketCustomer>();
        customer->mover = object->AddComponent<SimplePathMover>();
        customer->mover->moveSpeed = 10.0f;
        customer->animator = MakeAnimator(object, {Float("moveBlend"), Bool("move"), Bool("talk"), Float("talkBlend")});
        customer->emoji = MakeSpawner("Customer Bubble", object, "Talk", 0.5f, false);
        Engine::SceneObject* trolleyObject = MakeObject("Trolley", object);
        customer->trolley = trolleyObject->AddComponent<SupermarketTrolley>();
        customer->trolley->mover = trolleyObject->AddComponent<SimplePathMover>();
        customer->trolley->mover->moveSpeed = 10.0f;
        customer->trolleyItem = MakeObject("Trolley Item", trolleyObject)->transform();
        customer->basketIdle = MakeObject("Basket Idle", object)->transform();
        customer->basketWrapper = MakeObject("Basket Wrapper", object)->transform();
        customer->basket = MakeObject("Basket", object);
        customer->basketItem = MakeObject("Basket Item", customer->basket.Get())->transform();
        customer->bag = MakeObject("Bag Anchor", object)->transform();
        customer->itemPrefabs.emplace_back(item);
        return customer;
    }

    Engine::Transform* Locator(const std::string& name, const Vector3& at) {
        Engine::SceneObject* object = MakeObject(name, env);
        object->transform()->SetPosition(at);
        return object->transform();
    }

    void Open() {
        env->SetActive(true);
        Step();
    }

    // The customers handed out by the pool, wherever they stand.
    std::vector<SupermarketCustomer*> LiveCustomers() {
        std::vector<SupermarketCustomer*> live;
        for (auto* c : env->GetComponentsInChildren<SupermarketCustomer>(false)) {
            if (Engine::Pool::IsSpawned(c->sceneObject())) live.push_back(c);
        }
        return live;
    }

    bool AtCounter() { return stage->currentCustomer && stage->currentCustomer->atCounter; }

    void Exit(const char* state) { cashier->OnAnimatorWaveStateExit(cashierAnimator, StateNamed(state), 0); }
    void Sale() {
        Exit("idle");
        Exit("price check");
        Exit("type");
        Exit("wave");
    }

    // Which waiting spot each standing customer of the line occupies (-1 between spots).
    std::vector<int> SpotsHeld() {
        std::vector<int> held;
        for (auto* c : LiveCustomers()) {
            if (c == stage->currentCustomer.Get() || c->leaving) continue;
            int spot = -1;
            for (std::size_t i = 0; i < stage->waitingPos.size(); ++i) {
                if ((c->transform()->position() - stage->waitingPos[i]->position()).magnitude() < 0.01f)
                    spot = static_cast<int>(i);
            }
            held.push_back(spot);
        }
        return held;
    }

    Engine::SceneObject* env = nullptr;
    Engine::SceneObject* item = nullptr;
    Engine::SceneObject* reader = nullptr;
    SupermarketStageController* stage = nullptr;
    SupermarketMainWoman* cashier = nullptr;
    Engine::Animation::Animator* cashierAnimator = nullptr;
    SupermarketTrolleyMan* trolleyMan = nullptr;
};

// The line at start and after each sale; the last spot's replacement keeps the line's count as
// its index, so after the first sale the middle spot stays empty and no spot ever holds two.
TEST_F(SupermarketStageTest, ThreeSpotsGiveThreeCustomersAndTheLineStepsUp) {
    Open();
    EXPECT_EQ(LiveCustomers().size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return AtCounter(); }, 3.0));
    RunSeconds(0.5);
    std::vector<int> held = SpotsHeld();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<int>{0, 1}));
    SupermarketCustomer* first = stage->currentCustomer.Get();

    Sale();
    ASSERT_TRUE(RunUntil([&] { return AtCounter() && stage->currentCustomer.Get() != first; }, 3.0));
    ASSERT_TRUE(RunUntil([&] { return LiveCustomers().size() == 3u && SpotsHeld().size() == 2u; }, 3.0));
    RunSeconds(0.5);
    held = SpotsHeld();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<int>{0, 2}));
    // The newcomer on spot 2 holds index 1: it goes to spot 0 next, the middle spot stays empty.
    for (auto* c : LiveCustomers()) {
        if ((c->transform()->position() - stage->waitingPos[2]->position()).magnitude() < 0.01f) {
            EXPECT_EQ(c->WaitingIndex, 1);
        }
    }
    for (int sale = 0; sale < 4; ++sale) {
        SupermarketCustomer* serving = stage->currentCustomer.Get();
        Sale();
        ASSERT_TRUE(RunUntil([&] { return AtCounter() && stage->currentCustomer.Get() != serving; }, 3.0));
        for (double t = 0; t < 1.0; t += kFrame) {
            Step();
            std::vector<int> spots = SpotsHeld();
            for (int s = 0; s < 3; ++s) EXPECT_LE(std::count(spots.begin(), spots.end(), s), 1) << sale;
        }
        EXPECT_EQ(LiveCustomers().size(), 3u);
    }
}

// About half of the customers push a trolley; its trolley rolls off when the item is on the
// counter, calls the collector at the exit and comes back to its customer at the customer's exit.
TEST_F(SupermarketStageTest, BasketOrTrolleyEvenChanceAndTheTrolleyRollsOff) {
    stage->waitingPos.resize(2);
    Open();
    int trolleys = 0;
    for (int i = 0; i < 400; ++i) {
        SupermarketCustomer* c = stage->SpawnCustomer({20, 0, 0});
        ASSERT_NE(c, nullptr);
        trolleys += c->state;
        EXPECT_EQ(c->trolley->sceneObject()->activeSelf(), c->state == 1);
        EXPECT_EQ(c->basket->activeSelf(), c->state == 0);
        ASSERT_TRUE(c->item);
        EXPECT_EQ(c->item->transform()->parent(), c->state == 0 ? c->basketItem.Get() : c->trolleyItem.Get());
        EXPECT_EQ(c->animator->GetFloat("moveBlend"), static_cast<float>(c->state));
        stage->customerQueue.pop_back();
        stage->DespawnCustomer(c);
    }
    EXPECT_GT(trolleys, 160);
    EXPECT_LT(trolleys, 240);

    // Sales until a trolley customer stands at the counter.
    ASSERT_TRUE(RunUntil([&] { return AtCounter(); }, 3.0));
    SupermarketCustomer* c = stage->currentCustomer.Get();
    for (int sale = 0; sale < 30 && c->state != 1; ++sale) {
        Sale();
        ASSERT_TRUE(RunUntil([&] { return AtCounter() && stage->currentCustomer.Get() != c; }, 3.0));
        c = stage->currentCustomer.Get();
    }
    ASSERT_EQ(c->state, 1);
    SupermarketTrolley* trolley = c->trolley.Get();
    EXPECT_EQ(trolley->transform()->parent(), stage->other.Get());
    EXPECT_EQ(c->item->transform()->parent(), stage->other.Get());
    EXPECT_LT((c->item->transform()->position() - stage->itemPos->position()).magnitude(), 0.01f);
    ASSERT_TRUE(RunUntil([&] { return !trolleyMan->available; }, 3.0)) << "the collector goes";
    EXPECT_LT((trolley->transform()->position() - stage->outPoint->position()).magnitude(), 0.01f);
    Sale();
    ASSERT_TRUE(RunUntil([&] { return trolley->transform()->parent() != stage->other.Get(); }, 3.0));
    EXPECT_EQ(trolley->transform()->parent(), c->transform());
    EXPECT_EQ(trolley->transform()->localPosition(), Vector3::zero());
}

// The collector's draw is 0..100 with both ends, compared with "at most"; a walk under way
// refuses another.
TEST_F(SupermarketStageTest, TrolleyManWalksByChanceAndNeverTwice) {
    struct Case {
        float chance;
        float unit;
        bool walks;
    };
    const Case cases[] = {{100.0f, 1.0f, true}, {0.0f, 0.0f, true}, {0.0f, 0.01f, false},
                          {50.0f, 50.5f / 101.0f, true}, {50.0f, 51.5f / 101.0f, false}, {-1.0f, 0.0f, false}};
    for (const Case& c : cases) {
        trolleyMan->available = true;
        trolleyMan->mover->Stop();
        trolleyMan->walkChance = c.chance;
        ForceDraws({c.unit});
        trolleyMan->Move();
        EXPECT_EQ(!trolleyMan->available, c.walks) << c.chance << " " << c.unit;
        EXPECT_EQ(trolleyMan->mover->isMoving(), c.walks) << c.chance << " " << c.unit;
    }
    trolleyMan->mover->Stop();
    trolleyMan->available = true;
    trolleyMan->walkChance = 100.0f;
    trolleyMan->Move();
    RunSeconds(1.0);
    const float travelled = trolleyMan->mover->currentDistance();
    trolleyMan->Move();
    Step();
    EXPECT_GT(trolleyMan->mover->currentDistance(), travelled) << "a second walk would start over";
    ASSERT_TRUE(RunUntil([&] { return trolleyMan->available; }, 10.0));
    trolleyMan->walkChance = -1.0f;
    for (int i = 0; i < 50; ++i) trolleyMan->Move();
    EXPECT_TRUE(trolleyMan->available);
}

// The sale by state exits: the reader shows on "idle", the item goes back to the pool and a bag
// comes on "price check", the customer gets it on "type"; the chat ends at the next check after
// "type" (a customer turn already begun is finished) and the customer leaves with its own bag.
TEST_F(SupermarketStageTest, SaleFollowsTheStateExitsAndTheChatEndsAfterType) {
    stage->talkInterval = 0.25f;
    stage->waitingPos.resize(1);
    reader->SetActive(false);
    Open();
    ASSERT_TRUE(RunUntil([&] { return AtCounter(); }, 3.0));
    SupermarketCustomer* customer = stage->currentCustomer.Get();
    WatchBubbles(customer->emoji.Get(), "Customer");
    EXPECT_TRUE(cashier->HasCustomer);
    EXPECT_EQ(cashier->currentCustomer.Get(), customer);
    EXPECT_TRUE(customer->animator->GetBool("talk"));
    Engine::SceneObject* carried = customer->item.Get();
    ASSERT_NE(carried, nullptr);

    Exit("idle");
    EXPECT_TRUE(reader->activeSelf());
    Exit("price check");
    EXPECT_FALSE(reader->activeSelf());
    EXPECT_FALSE(Engine::Pool::IsSpawned(carried));
    ASSERT_TRUE(cashier->bag);
    Engine::SceneObject* bag = cashier->bag.Get();

    // Her turn 0.5 s and a pause 0.25 s, then the customer's turn at 0.75 s; "type" in that turn.
    ClearBubbles();
    RunSeconds(0.05);
    ASSERT_TRUE(RunUntil([&] { return !BubblesOf("Customer").empty(); }, 1.5));
    Exit("type");
    EXPECT_EQ(bag->transform()->parent(), customer->bag.Get());
    EXPECT_FALSE(cashier->HasCustomer);
    Step();
    EXPECT_TRUE(customer->leaving);
    // The customer's turn and pause end within 0.75 s; its walk out lasts 1.2 s.
    RunSeconds(1.0);
    EXPECT_EQ(BubblesOf("Customer").size(), 1u);
    EXPECT_TRUE(BubblesOf("Cashier Bubble").empty()) << "no turn after the check";
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(bag); }, 1.0)) << "its own bag goes back with it";
    // The line was empty when the counter came free: the newcomer walks there at once.
    ASSERT_TRUE(RunUntil([&] { return AtCounter(); }, 2.0));
    EXPECT_TRUE(cashier->HasCustomer);
}

// A show restarts the chat with the cashier's turn; a sale that ended while hidden still sends the
// customer off.
TEST_F(SupermarketStageTest, ShownAgainTheSaleGoesOn) {
    stage->waitingPos.resize(2);
    Open();
    ASSERT_TRUE(RunUntil([&] { return AtCounter(); }, 3.0));
    SupermarketCustomer* customer = stage->currentCustomer.Get();
    RunSeconds(0.7);
    HideRoom();
    ClearBubbles();
    ShowRoom();
    Step();
    ASSERT_FALSE(BubblesOf("Cashier Bubble").empty());
    EXPECT_EQ(cashier->emoji->CurrentEmoji.Get() != nullptr, true);
    Exit("idle");
    Exit("price check");
    HideRoom();
    Exit("type");
    ShowRoom();
    Step();
    EXPECT_TRUE(customer->leaving);
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(cashier->bag.Get()); }, 3.0));
    // The cashier listens once, however often she is wired again.
    HideRoom();
    ShowRoom();
    ASSERT_TRUE(RunUntil([&] { return AtCounter(); }, 3.0));
    EXPECT_EQ(cashier->currentCustomer.Get(), stage->currentCustomer.Get());
    EXPECT_EQ(stage->onCustomerArrive.Count(), 1u);
}

// The sign stays at scale 0 at exactly 1, pops up at any scale above 1 over 0.25 s of unscaled
// time (the engine's time scale at 0.5 here) and goes back as long when the boost ends.
TEST_F(SupermarketStageTest, SignPopsOnlyAboveOneOverAQuarterSecondUnscaled) {
    Engine::SceneObject* signObject = MakeObject("Sign", env);
    Engine::SceneObject* board = MakeObject("Board", signObject);
    Engine::SceneObject* fx = MakeObject("Fx", signObject);
    auto* sign = signObject->AddComponent<SupermarketSign>();
    sign->sign = board->transform();
    sign->fx = fx;
    // The sign's property is spelt with a capital.
    Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(sign), "TimeScale");
    Open();
    Engine::Time::SetTimeScale(0.5f);
    SetRoomSpeed(1.0);
    RunSeconds(0.5);
    EXPECT_EQ(board->transform()->localScale(), Vector3::zero());
    EXPECT_FALSE(fx->activeSelf());
    SetRoomSpeed(1.001);
    EXPECT_FLOAT_EQ(sign->TimeScale(), 1.001f);
    EXPECT_TRUE(fx->activeSelf());
    RunFrames(6);  // 0.1 s unscaled
    EXPECT_NEAR(sign->currScale, 0.4f, 1e-3f);
    RunFrames(9);  // 0.25 s
    EXPECT_NEAR(sign->currScale, 1.0f, 1e-4f);
    EXPECT_NEAR(board->transform()->localScale().x, 1.0f, 1e-4f);
    SetRoomSpeed(1.0);
    EXPECT_FALSE(fx->activeSelf());
    RunFrames(15);
    EXPECT_NEAR(sign->currScale, 0.0f, 1e-4f);
    Engine::Time::SetTimeScale(1.0f);
}

}  // namespace
