#pragma once
// The shoe factory: product boxes with a pair of grey shoes ride a conveyor; a machine colours the
// shoes that pass through it; three workers each work every product within their reach once (A
// sets the shoes upright, B switches the sparkle on, C closes the box); at the path's end the
// product goes back to the pool. The boss's assistant visits him from time to time.
//
// - ShoeFactoryStageController: on every enable the product line and the boss routine start
//   again. The line spawns whenever the kept countdown spawnWaiting is 0 or less (then it is
//   spawnInterval again) and lowers it each frame by the frame delta times the stage time scale,
//   unclamped. Each frame, idle workers take the first product in reach they have not worked, and
//   the machine colours every product inside its collider's bounds once. A product whose move
//   completes or is killed goes back to the pool, only while stage and product exist.
// - Boss routine by the assistant's state: None waits a scaled draw of waitTimeRange; WalkIn walks
//   the assistant in (unless he still walks), Talk draws T from talkTimeRange and the boss's cue t
//   in 1 .. max(T - 1, 1) with a bubble each side (scaled waits t and T - t); WalkOut walks him
//   back along the path flipped. A paused walk is continued by its mover, never started twice.
// - ShoeFactoryWorker: works one product at a time over a tween of workTime whose id is the worker
//   and whose time scale is its tween speed-up; its tweens pause while hidden.
#include <optional>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/pool/IPoolable.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class ShoeFactoryProduct;

class ShoeFactoryWorker : public Engine::Behaviour {
public:
    enum class WorkerStage { None = 0, A = 1, B = 2, C = 3 };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::Render::ParticleSystem> workParticles;
    Engine::Ref<Engine::Transform> alertLocator;
    float alertRadius = 1.0f;
    float workTime = 0.25f;
    WorkerStage stage = WorkerStage::None;
    Engine::Ref<ShoeFactoryProduct> CurrentProduct;

    bool InReach(const ShoeFactoryProduct& product) const;
    void OnProductInRange(ShoeFactoryProduct* product);
    void EmitFX(bool on);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class ShoeFactoryShoe : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Render::Renderer> left;
    Engine::Ref<Engine::Render::Renderer> right;
    Engine::Ref<Engine::Transform> leftLocDown;
    Engine::Ref<Engine::Transform> rightLocDown;
    Engine::Ref<Engine::Transform> leftLocUp;
    Engine::Ref<Engine::Transform> rightLocUp;

    void SetUpright(bool upright);
    void SetUp() { SetUpright(true); }
    void SetDown() { SetUpright(false); }
    void SetLoc(Engine::Render::Renderer* shoe, const Engine::Transform* locator);
    void SetMaterial(const Engine::Render::MaterialPtr& material);
};

class ShoeFactoryProduct : public Engine::Behaviour, public Engine::IPoolable {
public:
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Render::Renderer> box;
    Engine::Ref<Engine::Transform> shoeParent;
    Engine::Ref<Engine::SceneObject> twinkle;
    std::vector<Engine::Ref<ShoeFactoryShoe>> shoePrefabs;
    Engine::Render::MaterialPtr shoeColorMat;
    Engine::Render::MaterialPtr shoeGreyMat;
    Engine::Ref<ShoeFactoryShoe> shoe;
    // The machine and the workers that already worked this product, by instance id.
    std::vector<Engine::InstanceId> workedBy;

    void OnSpawn() override;
    void OnDespawn() override;

    void SetColored(bool colored);
    void SetBoxed(bool boxed);
    void SetTwinkle(bool on);
    void SetUpright(bool upright);
    bool CanBeWorkedBy(const Engine::Object* worker) const;
    void OnWorkedBy(ShoeFactoryWorker* worker);
    void OnPassMachine(const Engine::Object* machine);
    bool WasWorkedBy(const Engine::Object* by) const { return !CanBeWorkedBy(by); }
};

class ShoeFactoryBoss : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    void AnimateTalk();
    void AnimateIdle();
};

class ShoeFactoryAssistant : public StageActor {
public:
    enum class State { None = 0, Talk = 1, WalkIn = 2, WalkOut = 3 };

    Engine::Ref<Engine::Animation::Animator> animator;
    State CurrentState = State::None;

    void AnimateTalk();
    void AnimateWalk();

protected:
};

class ShoeFactoryStageController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> productParent;
    Engine::Ref<ShoeFactoryProduct> productPrefab;
    Engine::Ref<SimplePath> productPath;
    float spawnInterval = 0.35f;
    Engine::Ref<Engine::Physics::Collider> machineCol;
    Engine::Ref<ShoeFactoryBoss> boss;
    Engine::Ref<ShoeFactoryAssistant> assistant;
    Engine::Ref<SimplePath> assistantPath;
    Engine::Ref<EmojiSpawner> bossEmoji;
    Engine::Ref<EmojiSpawner> assistantEmoji;
    Tolvane::RangeFloat waitTimeRange{2.0f, 10.0f};
    Tolvane::RangeFloat talkTimeRange{3.0f, 6.0f};
    std::vector<Engine::Ref<ShoeFactoryProduct>> activeProducts;
    float spawnWaiting = 0.0f;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    const std::vector<Engine::Ref<ShoeFactoryWorker>>& workers();
    ShoeFactoryProduct* SpawnProduct(const Engine::Vector3& localPosition);
    void DespawnProduct(ShoeFactoryProduct* product);

protected:
    void OnEnable() override;
    void Update() override;
    // The products' rides end with the stage; their kill hands nothing back to a stage that goes.
    void OnDestroy() override;

private:
    static Engine::Routine ProductLine(ShoeFactoryStageController* self);
    static Engine::Routine BossRoutine(ShoeFactoryStageController* self);

    std::optional<std::vector<Engine::Ref<ShoeFactoryWorker>>> _workers;
    bool gone = false;
};
