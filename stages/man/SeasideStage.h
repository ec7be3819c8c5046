#pragma once
// The seaside café of the man world.
//
// - SeasideFoodTracker / SeasideFoodLocator / SeasideFood: the dishes on the table spots. A
//   record is its spot (records compare by their locator). The tracker lays every dish on its spot
//   when enabled; the dish in the waitress's hand (inactiveFood) survives that. Putting the dish
//   in hand back clears inactiveFood and remembers it as lastFood; a random pick takes a dish
//   other than inactiveFood and lastFood, or the only one when no other lies there (it never
//   loops). So she never holds two dishes, and never picks up the dish she has just put down
//   while another lies on the tables, also after a hide.
// - SeasideWaitressController: by state (Default rests at the path's start and walks to the
//   tables, Moved puts her dish back, Took picks up another, Served walks back); each state is
//   written before the walk that leaves it, so a show mid-walk finishes the walk first. The
//   "moveBlend" fades last 0.5 s of plain game time; the rests are scaled. The tracker must be
//   enabled before her (it comes first in the scene).
// - SeasideCustomerController: one passer-by at a time from the pool; he stops (his tweens paused
//   by his mover's id, "walk" off) while the waitress is in the cone in front of the controller,
//   between runDistance and stopDistance, and walks on once she is more than stopDistance + 1
//   away. A show returns the one walking to the pool and restarts the wait.
// - SeasideShipsController / SeasideShips: one endless routine per ship: a scaled interval, then a
//   copy from the pool crosses along its path and goes back.
// - SeasideStageAnimationEvent: the clip event SpawnEmoji pops a positive bubble.
#include <optional>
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
#include "stages/common/StateDispatch.h"

class SeasideFoodLocator : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> food;

    Engine::SceneObject* Food() const { return food.Get(); }
};

struct SeasideFood {
    Engine::Ref<SeasideFoodLocator> locator;

    Engine::SceneObject* Food() const {
        const SeasideFoodLocator* l = locator.Get();
        return l ? l->Food() : nullptr;
    }
    bool operator==(const SeasideFood& other) const { return locator.Get() == other.locator.Get(); }
};

class SeasideFoodTracker : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<SeasideFoodLocator>> locators;
    std::vector<SeasideFood> activeFood;
    std::optional<SeasideFood> inactiveFood;
    std::optional<SeasideFood> lastFood;

    void AddFood(const SeasideFood& food, Engine::Transform* parent);
    void AddFood();
    std::optional<SeasideFood> RemoveFood(Engine::Transform* parent);
    void RemoveFood(const SeasideFood& food, Engine::Transform* parent);
    void RemoveFoodStart(Engine::Transform* parent);
    bool IsActive(const SeasideFood& food) const;

protected:
    void OnEnable() override;
};

class SeasideWaitressController : public Engine::Behaviour {
public:
    enum class State { Default = 0, Served = 1, Took = 2, Moved = 3 };

    float speed = 2.0f;
    Engine::Ref<Engine::Transform> hand;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> path;
    Engine::Ref<SeasideFoodTracker> food;
    Engine::Ref<Engine::Animation::Animator> animator;
    Tolvane::RangeFloat servingIntervals{3.0f, 6.0f};
    float timeScale = 1.0f;
    State state = State::Default;

    Engine::Transform* Waitress() const;
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void BeginByState();

protected:
    void OnEnable() override;

private:
    static Engine::Routine MainRoutine(Engine::Ref<SeasideWaitressController> self);
    static Engine::Routine TakeDish(Engine::Ref<SeasideWaitressController> self);
    static Engine::Routine ServeDish(Engine::Ref<SeasideWaitressController> self);
    static Engine::Routine MoveOut(Engine::Ref<SeasideWaitressController> self);
    void Blend(float from, float to);
    void Walk(bool back);

    StateDispatch<State> dispatch_;
};

class SeasideCustomerController : public Engine::Behaviour {
public:
    float speed = 1.5f;
    Engine::Ref<SeasideWaitressController> waitress;
    std::vector<Engine::Ref<SimplePathMover>> customerPrefabs;
    std::vector<Engine::Ref<SimplePath>> paths;
    Tolvane::RangeFloat movementIntervals{2.0f, 5.0f};
    float stopDistance = 3.0f;
    float stopAngle = 0.6f;
    float runDistance = 1.0f;
    Engine::Ref<SimplePathMover> currentMover;
    bool isMoving = true;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void Move();
    void NormalMovement(SimplePathMover* walker, const Engine::Vector3& heading);

protected:
    void OnEnable() override;
    void Update() override;

private:
    static Engine::Routine WaitRoutine(Engine::Ref<SeasideCustomerController> self);
    static void SetWalk(SimplePathMover* walker, bool walk);
};

struct SeasideShips {
    float speed = 2.0f;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> path;
};

class SeasideShipsController : public Engine::Behaviour {
public:
    std::vector<SeasideShips> ships;
    Tolvane::RangeFloat spawnInterval{4.0f, 10.0f};
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

protected:
    void OnEnable() override;

private:
    static Engine::Routine ShipRoutine(Engine::Ref<SeasideShipsController> self, std::size_t index);
};

class SeasideStageAnimationEvent : public Engine::Behaviour {
public:
    Engine::Ref<EmojiSpawner> emoji;

    void SpawnEmoji();
};
