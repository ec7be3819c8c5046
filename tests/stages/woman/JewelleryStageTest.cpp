/*
 * Plays a jewellery shop stage frame by frame and checks whole visits, the dressing of customers,
 * hiding and showing, and the sparkle of the display case. The fixture builds the stage, its staff
 * and its templates under an inactive object, so a test can still change speeds, routes or prefabs
 * before Open switches it on. A visit then passes from the customer to the saleswoman, to the
 * employee who fetches and wraps a piece, and back to the customer who wears it. Tests follow it
 * through the flags on those components and through the pool, which tells who and what is still
 * out.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/pool/Pool.h"
#include "platform/render/ParticleSystem.h"
#include "stages/woman/JewelleryStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// Two routes from x = 10 to the counter spot at x = 2 (and back out), the saleswoman's spots at
// x = 0, the employee's path from the back room at x = -8 to the counter at x = -1.
class JewelleryStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Jewellery", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<JewelleryStageController>();
        // The stage follows the room's speed through this binding; the sparkle test depends on it
        // when it calls SetRoomSpeed.
        BindTimeScale(stage);
        stage->talkInterval = 0.25f;
        stage->specialEmoji.name = "Default";
        for (int i = 0; i < 2; ++i) {
            // The route's index is its z, so the two routes run side by side one unit apart and
            // share their x values.
            const float z = static_cast<float>(i);
            CustomerProperty route;
            route.inPath = MakePath("In", {{10, 0, z}, {2, 0, z}}, env);
            route.outPath = MakePath("Out", {{2, 0, z}, {10, 0, z}}, env);
            route.employeePath = MakePath("Employee", {{-8, 0, z}, {-1, 0, z}}, env);
            route.itemPosition = Locator("Item", {1, 1, z});
            route.mainPosition = Locator("Main", {0, 0, z});
            route.companyIn = MakePath("Company In", {{11, 0, z}, {3, 0, z}}, env);
            route.companyOut = MakePath("Company Out", {{3, 0, z}, {11, 0, z}}, env);
            // The particle system sits below the item position, not in a field of the route, so it
            // belongs to that spot in the hierarchy.
            Engine::SceneObject* glow = MakeObject("Glow", route.itemPosition->sceneObject());
            glow->AddComponent<Engine::Render::ParticleSystem>()->playOnAwake = false;
            stage->properties.push_back(route);
        }

        Engine::SceneObject* womanObject = MakeObject("Saleswoman", env);
        woman = womanObject->AddComponent<JewelleryMainWoman>();
        woman->mover = womanObject->AddComponent<SimplePathMover>();
        // At 10 units a second the 8 units of a route take about 0.8 s and the employee's 7 units
        // about 0.7 s, well inside the 3 s limits the tests wait for.
        woman->mover->moveSpeed = 10.0f;
        woman->animator = MakeAnimator(womanObject, {Bool("talk"), Bool("walk")});
        woman->emoji = MakeSpawner("Saleswoman Bubble", womanObject, "Talk", 0.5f);
        stage->woman = woman;

        Engine::SceneObject* employeeObject = MakeObject("Employee", env);
        // This is the back room end of the first employee path; the visit test measures the
        // employee's return against the same point.
        employeeObject->transform()->SetPosition({-8, 0, 0});
        employee = employeeObject->AddComponent<JewelleryEmployee>();
        employee->mover = employeeObject->AddComponent<SimplePathMover>();
        employee->mover->moveSpeed = 10.0f;
        employee->animator = MakeAnimator(employeeObject, {Bool("walk")});
        employee->item = MakeObject("Holder", employeeObject)->transform();
        employee->pad = MakeObject("Pad", employeeObject);
        for (JewelleryType type : {JewelleryType::Earring, JewelleryType::Necklace, JewelleryType::Bracelet,
                                   JewelleryType::NotWearable})
            pieces[type] = Piece(type);
        // With the necklace as the one prefab, the fetched piece is known in advance: the visit
        // test can expect it at the customer's neck.
        employee->itemPrefabs.emplace_back(pieces[JewelleryType::Necklace]);
        stage->employee = employee;

        stage->customers.emplace_back(Customer());
        Engine::SceneObject* side = MakeTemplate("Companion");
        auto* companion = side->AddComponent<JewellerySideCustomer>();
        companion->mover = side->AddComponent<SimplePathMover>();
        companion->mover->moveSpeed = 10.0f;
        companion->animator = MakeAnimator(side, {Bool("walk")});
        stage->sideCustomers.emplace_back(companion);

        Engine::SceneObject* caseObject = MakeObject("Case", env);
        display = caseObject->AddComponent<JewelleryDisplayItem>();
        auto* sparkle = MakeObject("Sparkle", caseObject)->AddComponent<Engine::Render::ParticleSystem>();
        sparkle->playOnAwake = false;
        display->particles.emplace_back(sparkle);
        stage->displayItems.emplace_back(display);
    }

    JewelleryItem* Piece(JewelleryType type) {
        // The name carries the enum's number, and the test that counts copies of "Piece 1" relies
        // on the necklace having the value 1.
        Engine::SceneObject* object = MakeTemplate("Piece " + std::to_string(static_cast<int>(type)));
        auto* piece = object->AddComponent<JewelleryItem>();
        piece->jewelleryType = type;
        // A NotWearable piece leaves wearObject unset, while every piece gets a displayObject. A
        // test that reads wearObject must therefore use one of the wearable types.
        if (type != JewelleryType::NotWearable) piece->wearObject = MakeObject("Worn", object);
        piece->displayObject = MakeObject("Shown", object);
        return piece;
    }

    JewelleryCustomer* Customer() {
        Engine::SceneObject* object = MakeTemplate("Customer");
        auto* customer = object->AddComponent<JewelleryCustomer>();
        customer->mover = object->AddComponent<SimplePathMover>();
        customer->mover->moveSpeed = 10.0f;
        customer->animator = MakeAnimator(object, {Bool("talk"), Bool("walk")});
        customer->emoji = MakeSpawner("Customer Bubble", object, "Talk", 0.5f, false);
        customer->earring = MakeObject("Ear", object)->transform();
        customer->necklace = MakeObject("Neck", object)->transform();
        customer->bracelet = MakeObject("Wrist", object)->transform();
        customer->bag = MakeObject("Bag", object);
        return customer;
    }

    Engine::Transform* Locator(const std::string& name, const Vector3& at) {
        Engine::SceneObject* object = MakeObject(name, env);
        object->transform()->SetPosition(at);
        return object->transform();
    }

    // Call it after the last change to the setup. The extra frame lets the stage start, so with
    // routes present a customer is already on the way in when it returns.
    void Open() {
        env->SetActive(true);
        Step();
    }

    // A customer from the pool wearing a piece of `worn`, not walking.
    JewelleryCustomer* Wearing(JewelleryType worn) {
        // Cutting the list to one prefab takes chance out of the piece the customer starts with.
        // The change stays after the call, so a later SpawnItem yields the same type until the
        // list is set again.
        employee->itemPrefabs = {Engine::Ref<JewelleryItem>(pieces[worn])};
        // Spawned at x = 20, z = 5, away from both routes, and given no path, so the customer
        // stands still while a test dresses it.
        auto* customer = Engine::Pool::Spawn(*stage->customers[0], Vector3{20, 0, 5}, Engine::Quaternion::identity(),
                                             env->transform());
        customer->StageController = stage;
        // Once Init returns the customer has its CurrentItem; the necklace test reads it without
        // stepping a frame.
        customer->Init();
        return customer;
    }
    JewelleryItem* NewPiece(JewelleryType type) {
        employee->itemPrefabs = {Engine::Ref<JewelleryItem>(pieces[type])};
        return employee->SpawnItem();
    }
    std::vector<JewelleryItem*> WornBy(JewelleryCustomer* customer) {
        // Searching the hierarchy, inactive objects included, finds a piece that was merely hidden
        // as well as one that is shown, so a replaced piece has to leave the customer to drop out
        // of the result.
        return customer->sceneObject()->GetComponentsInChildren<JewelleryItem>(true);
    }

    Engine::SceneObject* env = nullptr;
    JewelleryStageController* stage = nullptr;
    JewelleryMainWoman* woman = nullptr;
    JewelleryEmployee* employee = nullptr;
    JewelleryDisplayItem* display = nullptr;
    std::map<JewelleryType, JewelleryItem*> pieces;
};

// The companion comes when companyChance is at least a draw of 0..100.
TEST_F(JewelleryStageTest, CompanyChanceZeroOnlyOnADrawOfZeroAndHundredAlways) {
    stage->properties.clear();  // no customer of its own
    Open();
    struct Case {
        float chance;
        float unit;
        bool comes;
    };
    // The draw is the unit value times 100. Chance 0 against 0 still passes because equality
    // counts, 0.001 gives 0.1 and fails, 1.0 gives 100 and passes at chance 100, and 0.51 gives
    // 51, just over a chance of 50.
    for (const Case& c : {Case{0.0f, 0.0f, true}, Case{0.0f, 0.001f, false}, Case{100.0f, 1.0f, true},
                          Case{100.0f, 0.5f, true}, Case{50.0f, 0.51f, false}}) {
        stage->properties.push_back(CustomerProperty{});
        stage->properties.back().companyIn = MakePath("Company", {{11, 0, 0}, {3, 0, 0}}, env);
        JewelleryCustomer* customer = Wearing(JewelleryType::Earring);
        stage->companyChance = c.chance;
        // Forced after Wearing, so that nothing drawn while making the customer can use these
        // values up. The first one decides whether the companion comes.
        ForceDraws({c.unit, 0.0f});
        stage->SpawnSideCustomer(0, customer);
        EXPECT_EQ(static_cast<bool>(customer->SideMan), c.comes) << c.chance << " " << c.unit;
        // Emptying the list makes the next case's route index 0 again, the index handed to
        // SpawnSideCustomer.
        stage->properties.clear();
    }
}

// A piece of a type already worn replaces it; another type adds; a NotWearable piece is hidden
// by its looks, the bag shows, and the pool takes it back.
TEST_F(JewelleryStageTest, NecklaceReplacesNecklaceEarringAddsNotWearableHides) {
    stage->properties.clear();
    Open();
    JewelleryCustomer* customer = Wearing(JewelleryType::Necklace);
    EXPECT_FALSE(customer->bag->activeSelf()) << "comes in without a bag";
    JewelleryItem* first = customer->CurrentItem.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), customer->necklace.Get());

    JewelleryItem* second = NewPiece(JewelleryType::Necklace);
    customer->WearJewellery(second);
    EXPECT_FALSE(Engine::Pool::IsSpawned(first->sceneObject()));
    // Comparing the whole list shows that the first necklace left the customer's hierarchy and was
    // not just switched off under the new one.
    EXPECT_EQ(WornBy(customer), std::vector<JewelleryItem*>{second});
    EXPECT_TRUE(customer->bag->activeSelf());

    JewelleryItem* earring = NewPiece(JewelleryType::Earring);
    // Wear comes before the hand-over here, and the checks below expect the worn model on, at full
    // scale, under the ear.
    earring->Wear();
    customer->WearJewellery(earring);
    EXPECT_EQ(WornBy(customer).size(), 2u);
    EXPECT_EQ(earring->transform()->parent(), customer->earring.Get());
    EXPECT_EQ(earring->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(earring->wearObject->activeSelf());

    JewelleryItem* box = NewPiece(JewelleryType::NotWearable);
    customer->WearJewellery(box);
    EXPECT_EQ(box->transform()->parent(), customer->transform());
    EXPECT_FALSE(box->displayObject->activeSelf());
    // The piece's own object stays active under the customer's root with just its display model
    // off, so it remains spawned until DespawnItem returns it.
    EXPECT_TRUE(box->sceneObject()->activeSelf());
    EXPECT_TRUE(customer->bag->activeSelf());
    employee->DespawnItem(box);
    EXPECT_FALSE(Engine::Pool::IsSpawned(box->sceneObject()));
}

// One visit: in, the saleswoman at her spot and the chat, the employee with the piece (the chat
// stops at once), 2 s of wrapping, the special bubble and the piece worn with the bag, and out
// while the next customer already walks in; no second spawn while one walks in.
TEST_F(JewelleryStageTest, AVisitEndsWithTheNextCustomerWalkingInWhileTheLastWalksOut) {
    Open();
    ASSERT_TRUE(stage->IsSpawning);
    // Open has already started a customer, so this call has to leave the count at one.
    stage->SpawnCustomer();
    EXPECT_EQ(SpawnedCopies("Customer"), 1) << "a second spawn waits for the arrival";
    ASSERT_TRUE(RunUntil([&] { return stage->talkRoutineStarted; }, 3.0));
    JewelleryCustomer* first = woman->CurrentCustomer.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(stage->IsSpawning);
    EXPECT_TRUE(woman->animator->GetBool("talk"));
    ASSERT_TRUE(RunUntil([&] { return stage->HasEmployeeArrived; }, 3.0));
    // One frame is enough for the chat to notice the employee, although talkInterval is 0.25 s:
    // the stop does not wait for the next turn of talk.
    Step();
    EXPECT_FALSE(stage->talkRoutineStarted);
    EXPECT_FALSE(woman->animator->GetBool("talk"));
    JewelleryItem* bought = employee->CurrentItem.Get();
    ASSERT_NE(bought, nullptr);
    // Either of the two routes may have been picked, so the expected spot is looked up through
    // CurrentProperty.
    EXPECT_EQ(bought->transform()->parent(), stage->properties[static_cast<std::size_t>(stage->CurrentProperty)].itemPosition.Get());
    EXPECT_FALSE(employee->HasDonePackaging);
    // The 1.9 s here and the 0.3 s limit below enclose the 2 s of wrapping: not done just before,
    // done soon after.
    RunSeconds(1.9);
    EXPECT_FALSE(employee->HasDonePackaging) << "2 s of wrapping";
    WatchBubbles(first->emoji.Get(), "Customer");
    ASSERT_TRUE(RunUntil([&] { return first->HasCompletedShopping; }, 0.3));
    EXPECT_EQ(first->CurrentItem.Get(), bought);
    EXPECT_EQ(bought->transform()->parent(), first->necklace.Get());
    EXPECT_TRUE(first->bag->activeSelf());
    RunFrames(2);
    ASSERT_FALSE(BubblesOf("Customer").empty());
    EXPECT_EQ(BubblesOf("Customer").back().category, "Default");
    EXPECT_EQ(SpawnedCopies("Customer"), 2) << "the next one comes while the first leaves";
    EXPECT_TRUE(first->mover->isMoving());
    EXPECT_TRUE(stage->IsSpawning);
    EXPECT_FALSE(woman->HasCustomer);
    // The way out is 8 units, about 0.8 s. The bought piece has to go back to the pool with her,
    // or it would stay attached to a customer that is used again.
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(first->sceneObject()); }, 3.0));
    EXPECT_FALSE(Engine::Pool::IsSpawned(bought->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return employee->IsAvailable; }, 3.0));
    // The second route starts at z = 1, exactly 1 unit from this point, so a limit of 1.01 accepts
    // a return on either route.
    EXPECT_LT((employee->transform()->position() - Vector3{-8, 0, 0}).magnitude(), 1.01f);
}

// Shown again while the employee wraps: the wrapping starts again for the full 2 s, and the chat
// restarted with the employee already there sets the talk poses and stops again.
TEST_F(JewelleryStageTest, ShownAgainTheWrappingRestartsAndTheChatStops) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return stage->HasEmployeeArrived; }, 5.0));
    // 1.5 s of the 2 s are used up before the hide. Had the wrapping merely resumed, it would end
    // 0.5 s after the show, and the check after a further 1.9 s would fail.
    RunSeconds(1.5);
    HideRoom();
    ShowRoom();
    // Both outcomes are accepted straight after the show: the talk pose is set, or the chat has
    // already ended. A frame later it must have ended.
    EXPECT_TRUE(woman->animator->GetBool("talk") || !stage->talkRoutineStarted);
    Step();
    EXPECT_FALSE(stage->talkRoutineStarted);
    RunSeconds(1.9);
    EXPECT_FALSE(employee->HasDonePackaging);
    ASSERT_TRUE(RunUntil([&] { return employee->HasDonePackaging; }, 0.3));
    ASSERT_TRUE(RunUntil([&] { return SpawnedCopies("Customer") == 2; }, 0.5)) << "the visit goes on";
}

// Hidden while the saleswoman walks to her spot: the visit still ends.
TEST_F(JewelleryStageTest, HiddenOnTheSaleswomansWayTheVisitStillEnds) {
    // From x = -3 to her spot at x = 0 takes 3 s at this speed, while the customer needs about 0.8
    // s to come in, which leaves time to hide the room in mid-walk.
    woman->mover->moveSpeed = 1.0f;
    woman->transform()->SetPosition({-3, 0, 0});
    stage->properties.resize(1);
    Open();
    ASSERT_TRUE(RunUntil([&] { return woman->HasCustomer; }, 3.0));
    // The route index stays negative until she reaches her spot, so this confirms that the hide
    // falls during her walk.
    EXPECT_LT(stage->CurrentProperty, 0);
    JewelleryCustomer* customer = woman->CurrentCustomer.Get();
    HideRoom();
    ShowRoom();
    ASSERT_TRUE(RunUntil([&] { return customer->HasCompletedShopping; }, 10.0));
    // If showing the room sent the employee out a second time, a third copy would appear here.
    EXPECT_EQ(SpawnedCopies("Piece 1"), 2) << "one fetch: the piece she came in with and the bought one";
}

// The cases sparkle exactly while the stage time scale is above 1.
TEST_F(JewelleryStageTest, DisplayCasesSparkleExactlyWhileBoosted) {
    Open();
    // SetUp listed the case in displayItems and did not set this link, so it has to come from the
    // stage's own start.
    EXPECT_EQ(display->StageController.Get(), stage);
    auto* sparkle = display->particles[0].Get();
    struct Case {
        double speed;
        bool playing;
    };
    // The speeds go up and down so that both starting and stopping are seen; 1.0 itself counts as
    // not boosted, while 1.01 does.
    for (const Case& c : {Case{1.0, false}, Case{1.01, true}, Case{1.0, false}, Case{3.0, true}, Case{0.5, false}}) {
        SetRoomSpeed(c.speed);
        RunFrames(2);
        EXPECT_EQ(display->IsPlaying, c.playing) << c.speed;
        EXPECT_EQ(sparkle->isPlaying(), c.playing) << c.speed;
    }
}

}  // namespace
