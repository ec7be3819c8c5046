/*
 * Builds the street while its parent object is off and switches it on in one go, so the stage
 * meets a finished scene in its first frame. SetUp makes the room, the stage and the floor;
 * BuildStreet hangs the shops, the templates and the shopper on the stage; Open turns the parent
 * on and runs one step. A test that needs the street calls BuildStreet before Open and changes
 * settings between the two. Tests about a single agent or object can leave BuildStreet out.
 */
#pragma once
// A small shopping street for the shopping stage tests: a floor 30 x 10 (NavSource box, top at
// y = 0) under the stage, three shops at x = -8, 0 and 8 (circular index 0, 1, 2) with their
// counters at z = 2 and two companion spots each, the waiting places at z = -3 and the way out
// at x = -12. Companions are copies of a template with two holders of `slots` items; their
// bodies come from one pooled figure with two hands.
#include <string>
#include <vector>

#include "components/scene/NavSource.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "stages/woman/ShoppingStage.h"
#include "stages/woman/ShoppingTrip.h"
#include "tests/support/StageHarness.h"

namespace ShoppingTests {

using Engine::Vector3;

class ShoppingStageFixture : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Shopping", Room()->sceneObject());
        // Off before the stage is added: what is made below this object stays inactive in the
        // hierarchy, so references can be filled in any order.
        env->SetActive(false);
        stage = MakeObject("Stage", env)->AddComponent<ShoppingStage>();
        Engine::SceneObject* floor = MakeObject("Floor", stage->sceneObject());
        // The box is 0.2 thick and its centre lies 0.1 below zero, so the upper face comes to -0.1
        // + 0.1 = 0, the height of the locators.
        floor->transform()->SetPosition({0.0f, -0.1f, 0.0f});
        floor->AddComponent<Engine::Physics::BoxCollider>()->size = {30.0f, 0.2f, 10.0f};
        floor->AddComponent<Tolvane::NavSource>();
        // Bound by name, so a test that changes the room's speed also changes the stage's time
        // scale.
        Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(stage), "TimeScale");
    }

    // The position is in world coordinates, so the parent only decides what the spot is switched
    // on and off with. Without a parent it hangs on the stage.
    Engine::Transform* Spot(const std::string& name, Vector3 at, Engine::SceneObject* parent = nullptr) {
        Engine::Transform* t = MakeObject(name, parent ? parent : stage->sceneObject())->transform();
        t->SetPosition(at);
        return t;
    }

    // The arrival test depends on the stopping distance of 0.3 (its limit is twice that) and the
    // time scale test on the speeds 10 and 360. The 8 units between neighbouring counters take a
    // little over 0.8 s at this speed, which keeps trips inside the time limits of the tests.
    static Engine::Navigation::NavMeshAgent* Agent(Engine::SceneObject* object, float speed = 10.0f) {
        auto* agent = object->AddComponent<Engine::Navigation::NavMeshAgent>();
        agent->speed = speed;
        agent->angularSpeed = 360.0f;
        agent->acceleration = 100.0f;
        agent->stoppingDistance = 0.3f;
        agent->radius = 0.3f;
        return agent;
    }

    // A holder with `slots` items, all off.
    ShoppingSideBoughts* Holder(Engine::SceneObject* parent, const std::string& name, int slots) {
        auto* holder = MakeObject(name, parent)->AddComponent<ShoppingSideBoughts>();
        for (int i = 0; i < slots; ++i) {
            Engine::SceneObject* item = MakeObject(name + " Item " + std::to_string(i), holder->sceneObject());
            item->SetActive(false);
            holder->items.emplace_back(item);
        }
        return holder;
    }

    // The whole street: shops with `goods` items each, a companion template with holders of
    // `slots` items, the main shopper; everything still off until Open().
    void BuildStreet(int goods = 6, int slots = 2) {
        stage->outsideLocator = Spot("Outside", {-12.0f, 0.0f, 0.0f});
        stage->mainWaitLocator = Spot("Main Wait", {0.0f, 0.0f, -3.0f});
        stage->sideWaitLocators = {Engine::Ref<Engine::Transform>(Spot("Side Wait 0", {2.0f, 0.0f, -3.0f})),
                                   Engine::Ref<Engine::Transform>(Spot("Side Wait 1", {4.0f, 0.0f, -3.0f}))};
        for (int i = 0; i < 3; ++i) {
            // Gives -8, 0 and 8. The outer companion spot of the last shop is then at 8 + 3 = 11,
            // still inside the floor's edge at 15.
            const float x = -8.0f + 8.0f * static_cast<float>(i);
            auto* shop = MakeObject("Shop " + std::to_string(i), stage->sceneObject())->AddComponent<ShoppingShop>();
            shop->circularIndex = i;
            shop->mainLoc = Spot("Counter " + std::to_string(i), {x, 0.0f, 2.0f}, shop->sceneObject());
            shop->sideLocs = {Engine::Ref<Engine::Transform>(Spot("Side Spot A", {x + 1.5f, 0.0f, 2.0f}, shop->sceneObject())),
                              Engine::Ref<Engine::Transform>(Spot("Side Spot B", {x + 3.0f, 0.0f, 2.0f}, shop->sceneObject()))};
            for (int g = 0; g < goods; ++g) shop->items.emplace_back(MakeObject("Goods", shop->sceneObject()));
            Engine::SceneObject* clerkObject = MakeObject("Clerk " + std::to_string(i), shop->sceneObject());
            auto* clerk = clerkObject->AddComponent<ShoppingShopClerk>();
            clerk->animator = MakeAnimator(clerkObject, {Param{"greetid", Engine::Animation::AnimatorControllerParameterType::Int},
                                                         Trigger("greet")});
            shops.push_back(shop);
        }

        Engine::SceneObject* sideTemplate = MakeTemplate("Companion");
        auto* side = sideTemplate->AddComponent<ShoppingSide>();
        side->navAgent = Agent(sideTemplate);
        side->boughts = {Engine::Ref<ShoppingSideBoughts>(Holder(sideTemplate, "Left Bag", slots)),
                         Engine::Ref<ShoppingSideBoughts>(Holder(sideTemplate, "Right Bag", slots))};
        stage->sidePrefab = side;

        Engine::SceneObject* bodyTemplate = MakeTemplate("Companion Body");
        auto* body = bodyTemplate->AddComponent<ShoppingSideAvatar>();
        MakeAnimator(bodyTemplate, {Bool("holding")}, 2);
        // Left before right: the first holder of a companion is expected at the first hand, the
        // second at the second.
        MakeObject("Left Hand", bodyTemplate)->AddComponent<ShoppingSideHandLoc>();
        MakeObject("Right Hand", bodyTemplate)->AddComponent<ShoppingSideHandLoc>();
        stage->avatarPrefabs = {Engine::Ref<ShoppingSideAvatar>(body)};

        Engine::SceneObject* shopperObject = MakeObject("Shopper", stage->sceneObject());
        // The same point as Main Wait, so she begins the trip at her waiting place.
        shopperObject->transform()->SetPosition({0.0f, 0.0f, -3.0f});
        shopper = shopperObject->AddComponent<ShoppingMain>();
        shopper->navAgent = Agent(shopperObject);
        shopper->animator = MakeAnimator(shopperObject, {Param{"watch", Engine::Animation::AnimatorControllerParameterType::Int},
                                                         Trigger("idle")},
                                         2, {"idle", "watch1", "watch2"});
        stage->main = shopper;
    }

    void Open() {
        env->SetActive(true);
        Step();
    }

    // Raises the event a clip would send. "pay" hands over the goods and "payDone" ends the visit;
    // until the second one comes she stays in Paying, however long the test runs.
    void Pay(const char* text) { shopper->animator->RaiseClipEvent("OnAnimationEvent", std::string(text)); }

    Engine::SceneObject* env = nullptr;
    ShoppingStage* stage = nullptr;
    ShoppingMain* shopper = nullptr;
    std::vector<ShoppingShop*> shops;
};

}  // namespace ShoppingTests
