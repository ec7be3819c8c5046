#pragma once
// The shopping trip: the group gathers at the waiting places, then visits the shops of a route
// drawn for the trip in rising or falling circular order; at each shop the woman waits for her
// companions, pays (her paying clip raises "pay", when the goods appear in their hands with a
// sparkle and a shower of cash, and "payDone"), and moves on, until every hand is full or the
// route is done; then the companions walk off and come back as new people.
//
// Every phase is a plain per-frame condition wait, re-entered from the current state whenever she
// is shown again. A visit hidden while she pays waits for "payDone" again without drawing a new
// "watch": her animator keeps its state over hiding, so the clip she was playing finishes. A
// route is planned for the companions' capacity; with no capacity at all it is empty and she
// stays in Shopping without a target.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/time/Routine.h"
#include "stages/woman/ShoppingStage.h"

class ShoppingShopClerk : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;

    // The same greeting whether she arrives or leaves.
    void Greet(bool bye);
};

class ShoppingShop : public Engine::Behaviour {
public:
    int circularIndex = 0;
    Engine::Ref<Engine::Transform> mainLoc;
    std::vector<Engine::Ref<Engine::Transform>> sideLocs;
    std::vector<Engine::Ref<Engine::SceneObject>> items;

    const std::vector<Engine::Ref<ShoppingShopClerk>>& Clerks();
    void OnMainEnter();
    void OnMainExit();

private:
    std::vector<Engine::Ref<ShoppingShopClerk>> clerks_;
    bool clerksFound_ = false;
};

struct ShoppingRoute {
    bool isValid = false;
    Engine::OrderedMap<Engine::Ref<ShoppingShop>, int> shops;
};

class ShoppingMain : public ShoppingStageSub {
public:
    enum class CycleState : std::int32_t { None = 0, WaitingIn = 1, Shopping = 2, WaitingOut = 3 };
    enum class ShopState : std::int32_t { WalkingTo = 0, Waiting = 1, Paying = 2 };

    Engine::Ref<Engine::Navigation::NavMeshAgent> navAgent;
    Engine::Ref<Engine::Animation::Animator> animator;
    float defaultSidesDelay = 0.5f;
    Engine::Ref<Engine::Render::ParticleSystem> cashFX;
    ShoppingAgentPace pace;
    bool donePaying = false;
    std::vector<Engine::Ref<ShoppingSide>> Sides;
    ShoppingRoute Route;
    Engine::Ref<Engine::Transform> CurrentLocator;
    CycleState CurrentCycleState = CycleState::None;
    Engine::Ref<ShoppingShop> CurrentShopTarget;
    ShopState CurrentShopState = ShopState::WalkingTo;

    int BoughtCount() const;
    void SetBoughtCount(int n);
    int MaxBoughtCount() const;
    bool IsAtLocator() const;

    void UpdateTimeScale();
    void OnAnimationEvent(const std::string& text);
    void OnAnimationStateEnter(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);
    void AnimateWatching(int i);
    void AnimateIdle();
    void SetLocator(Engine::Transform* locator);
    void NewRoute();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool Everyone(bool includingHer) const;
    void CreateSides();
    void NewSidesAvatar();
    void SendToWaitingPlaces();
    void TargetNextShop(float delay);
    void OnTargetShopFinished();
    void Pay();
    static Engine::Routine BeginByState(ShoppingMain* self);

    bool sidesCreated_ = false;
    Engine::RoutineHandle dispatch_;
};
