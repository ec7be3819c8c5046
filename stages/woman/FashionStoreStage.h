#pragma once
// The fashion store: up to four customers walk in on free routes, browse, and then take the one
// checkout (when it is free and their route leads there), where the assistant shows a shirt and
// they leave with a bought bag, or walk straight out. A second employee walks his path, freezes
// while a customer is close in front of him, and at its end chats with the owner before walking
// back. The owner waves now and then, on unscaled time.
//
// - FashionStoreStageController: the spawn loop (a scaled draw of spawnInterval, then a free
//   route; a pass that finds no free route spawns nothing and waits again), the browse, buy and
//   checkout routines of each customer, and the walking employee's chain (wait, walk, chat, walk
//   back). On show: every customer's buy routine again (IsMovingOut lets one move it out), the
//   checkout again with a fresh draw, a fresh spawn loop, and the employee's chain by his flags.
// - FashionStoreWalkingEmployee::DistanceCheck: each frame, but only while he walks his path (he
//   would else play the walk while standing to chat or wait); the angle uses the dot product
//   clamped to [-1, 1], so that rounding never leaves the arc cosine's domain.
// Callbacks of walks hold Refs and do nothing once their actor or stage is gone.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class FashionStoreCustomer;
class FashionStoreEmployee;
class FashionStoreWalkingEmployee;
class FashionStoreWoman;

// One customer route.
struct CustomerProperties {
    bool Occupied = false;
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
    Engine::Ref<SimplePath> checkoutPath;
};

class FashionStoreStageController : public Engine::Behaviour {
public:
    Tolvane::RangeFloat shopInterval;
    Tolvane::RangeFloat spawnInterval;
    Tolvane::RangeFloat employeeTalkInterval;
    Tolvane::RangeFloat employeeWaitInterval;
    Engine::Ref<FashionStoreWoman> woman;
    float talkInterval = 2.0f;
    std::vector<Engine::Ref<FashionStoreCustomer>> customers;
    std::vector<CustomerProperties> properties;
    Engine::Ref<FashionStoreEmployee> employee;
    Engine::Ref<FashionStoreWalkingEmployee> walkingEmployee;
    Engine::Ref<SimplePath> checkoutCompletePath;
    bool IsCheckoutOccupied = false;
    float timeScale = 1.0f;
    std::vector<Engine::Ref<FashionStoreCustomer>> CurrentCustomers;
    Engine::Ref<FashionStoreCustomer> CurrentCheckoutCustomer;
    int spawnAmount = 4;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    FashionStoreCustomer* Spawn(int route);
    void DespawnCustomer(FashionStoreCustomer* customer, int route);
    static Engine::Routine SpawnRoutine(FashionStoreStageController* self);
    static Engine::Routine BuyRoutine(FashionStoreStageController* self, Engine::Ref<FashionStoreCustomer> customer, int route);
    static Engine::Routine CheckoutRoutine(FashionStoreStageController* self, Engine::Ref<FashionStoreCustomer> customer, int route);
    static Engine::Routine WalkingEmpWalkRoutine(FashionStoreStageController* self);
    static Engine::Routine WalkingEmpMoveOutRoutine(FashionStoreStageController* self);
    static Engine::Routine MainTalkRoutine(FashionStoreStageController* self);
    static Engine::Routine WomanTalkRoutine(FashionStoreStageController* self);
    CustomerProperties* Route(int route);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnArrivedInShop(FashionStoreCustomer* customer, int route);
};

class FashionStoreCustomer : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::SceneObject> inStoreBag;
    Engine::Ref<Engine::SceneObject> buyBag;
    Engine::Ref<Engine::SceneObject> shopBag;
    Engine::Ref<FashionStoreStageController> StageController;
    // Index into the stage's routes; -1 before the stage gives one.
    int Property = -1;
    bool IsShopping = false;
    bool IsMovingOut = false;
    float time = 0.0f;
    // Counts the visits of this pooled copy: a routine of an earlier visit leaves a reused copy alone.
    int visit = 0;

    void Init();
    static Engine::Routine ShopRoutine(FashionStoreCustomer* self, float time, bool checkOut);
    void Shop(bool shop, bool checkOut);
    void Checkout();
    void Purchase();

protected:
    void OnEnable() override;
};

class FashionStoreEmployee : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    std::vector<Engine::Ref<Engine::SceneObject>> shirts;

    void DisplayShirt();
    void HideShirt();
};

class FashionStoreWalkingEmployee : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePath> path;
    Engine::Ref<EmojiSpawner> emoji;
    float maxAngle = 45.0f;
    float maxDistance = 1.5f;
    bool IsWaiting = true;
    bool IsMoving = true;
    bool IsTalking = false;
    Engine::Ref<FashionStoreStageController> StageController;
    // Set while he walks his path, either way.
    bool IsWalkingPath = false;

    void DistanceCheck();

protected:
    void Update() override;
};

class FashionStoreWoman : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    Tolvane::RangeFloat waveInterval;
    float waveTime = 0.0f;

    void Talk(bool talk);
    void OnAnimationStateExit(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);

protected:
    void Start() override;
    void Update() override;
};
