#pragma once
// The shopping street: the woman and her companions walk as navigation agents over a walkable
// floor that the stage builds at run time from the NavSource boxes below it. The floor exists
// only while the stage is shown (registered when enabled, removed when disabled); the stage runs
// before its actors (a lower execution order), so their destinations find it registered, and an
// agent given a destination while no floor exists keeps it and walks once the floor is back.
//
// Companions (ShoppingSide) carry their goods in holders (ShoppingSideBoughts) that follow the
// hands of their current body (ShoppingSideAvatar), a pooled figure replaced for every trip. Items
// are dealt over the holders one at a time in passes; those beyond the total capacity are dropped.
// Each purchase sparkles once at the stage's burst and leaves a glitter copy on the item, which
// removes itself when its effect has played out (or when its item is put away).
#include <optional>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"

class ShoppingMain;
class ShoppingShop;
class ShoppingStage;

// The rescaling and per-frame walking shared by the shopper and her companions.
struct ShoppingAgentPace {
    std::optional<float> agentBaseSpeed;
    std::optional<float> agentBaseAngularSpeed;

    // The agent's speeds = its own values (taken the first time) times the stage's time scale.
    void Rescale(Engine::Navigation::NavMeshAgent* agent, float timeScale);
    // Layer 1 of the animator follows the actual speed over the agent's speed; once arrived and
    // nearly still, the actor turns towards the locator's rotation at the agent's angular speed.
    static void Walk(const Engine::Navigation::NavMeshAgent* agent, Engine::Animation::Animator* animator,
                     Engine::Transform* actor, const Engine::Transform* locator, float deltaTime);
};

class ShoppingStageSub : public Engine::Behaviour {
public:
    ShoppingStage* Stage();

private:
    Engine::Ref<ShoppingStage> stage_;
};

class ShoppingSideHandLoc : public Engine::Component {};

class ShoppingSideAvatar : public Engine::Behaviour {
public:
    bool isFemale = false;

    Engine::Animation::Animator* animator();
    const std::vector<Engine::Ref<ShoppingSideHandLoc>>& handLocs();
    void SetHoldingPose(bool holding);

private:
    Engine::Ref<Engine::Animation::Animator> animator_;
    std::vector<Engine::Ref<ShoppingSideHandLoc>> handLocs_;
    bool gathered_ = false;
};

class ShoppingSideBoughts : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> items;
    Engine::Ref<ShoppingSideHandLoc> HandLocator;
    std::vector<Engine::Ref<Engine::SceneObject>> NewlyBoughtObjects;

    int BoughtCount() const;
    // Item i shows exactly when i < n; items switched on are listed as newly bought.
    void SetBoughtCount(int n);
    int MaxBoughtCount() const { return static_cast<int>(items.size()); }
    void BindTo(ShoppingSideHandLoc* hand) { HandLocator = Engine::Ref<ShoppingSideHandLoc>(hand); }
    void Unbind() { HandLocator = {}; }

protected:
    void LateUpdate() override;
};

class ShoppingSide : public ShoppingStageSub {
public:
    Engine::Ref<Engine::Navigation::NavMeshAgent> navAgent;
    std::vector<Engine::Ref<ShoppingSideBoughts>> boughts;
    ShoppingAgentPace pace;
    Engine::Ref<ShoppingSideAvatar> Avatar;
    Engine::Ref<Engine::Transform> CurrentLocator;
    Engine::Ref<Engine::Transform> FutureLocator;
    float FutureLocatorTimeLeft = 0.0f;

    int BoughtCount() const;
    void SetBoughtCount(int n);
    int MaxBoughtCount() const;
    bool IsAtLocator() const;

    void SetLocator(Engine::Transform* locator);
    void SetFutureLocator(Engine::Transform* locator, float delay);
    void NewAvatar();
    void ClearAvatar();
    void UpdateTimeScale();
    void TeleportTo(const Engine::Vector3& position);
    void SetObstacleAvoiding(bool on);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void StartFollowDelay();
    static Engine::Routine FollowDelay(ShoppingSide* self);
    Engine::RoutineHandle follow_;
};

// Removes its glitter copy once the effect has played out, or when the copy is put away with its
// item (a hidden copy would otherwise wait for its item to come back).
class ShoppingGlitter : public Engine::Behaviour {
protected:
    void Update() override;
    void OnDisable() override;
};

class ShoppingStage : public Engine::Behaviour {
public:
    ShoppingStage();
    ShoppingStage(const ShoppingStage& other);
    ~ShoppingStage() override;

    Engine::Ref<Engine::Transform> outsideLocator;
    Engine::Ref<Engine::Transform> mainWaitLocator;
    std::vector<Engine::Ref<Engine::Transform>> sideWaitLocators;
    Engine::Ref<ShoppingMain> main;
    Engine::Ref<ShoppingSide> sidePrefab;
    std::vector<Engine::Ref<ShoppingSideAvatar>> avatarPrefabs;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> sideAvatarAnimMale;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> sideAvatarAnimFemale;
    Engine::Ref<Engine::Render::ParticleSystem> boughtFX;
    Engine::Ref<Engine::Render::ParticleSystem> boughtGlitterFX;
    std::shared_ptr<Engine::Navigation::NavMeshData> NavigationData;
    Engine::Navigation::NavMeshDataInstance NavigationRegistration;

    const std::vector<Engine::Ref<ShoppingShop>>& Shops();
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float value);

    static bool IsNavAtLocator(const Engine::Navigation::NavMeshAgent* agent, const Engine::Transform* locator);
    ShoppingSideAvatar* SpawnAvatar(const ShoppingSideAvatar& original, Engine::Transform* parent);
    void DespawnAvatar(ShoppingSideAvatar* body);
    void SpawnBoughtFX(const Engine::Vector3& position, Engine::Transform* parent);
    void RebuildNavigation();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Engine::Routine RebuildAtEndOfFrame(ShoppingStage* self);

    std::vector<Engine::Ref<ShoppingShop>> shops_;
    bool shopsFound_ = false;
    float timeScale_ = 1.0f;
};
