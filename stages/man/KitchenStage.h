#pragma once
// The kitchen and sushi bar: customers walk in to a seat, order, wait for the dish the waiter
// brings, eat, rate and walk out; the waiter chats with eating customers in between; a conveyor
// carries plates; a popper shows happy or unhappy bubbles, happier while the room is boosted.
//
// - KitchenStageController (scene singleton): the service queue. At creation it marks the
//   templates' gender, hands itself to the seats and the waiter, turns the waiter and hands him the
//   chat-emoji source. A new customer is female while any present customer is male, else male or
//   female with equal chance (a draw in -1..1, below 0 female).
// - SushiCustomerController (a seat): its loop, restarted on every show: after its customer has
//   eaten the dish goes back to the pool, after the rating the seat forgets both; a pause of
//   waitingTime (scaled on the seat); then a new customer from the pool at the start of inPath,
//   with an emoji holder that follows it.
// - SushiCustomer: a visit by state (Default walks in, Arrived orders and sits, HasFood eats for a
//   scaled eatingTime, HasFinishedEating rates and walks out), dispatched again on every show from
//   the current state's start; `ordered` keeps a shown-again customer from ordering twice.
// - SushiWaiterController: Serve fetches the dish and brings it; a second Serve while serving logs
//   "ALREADY SERVING". After serving he walks back to his spot and may chat with a customer who
//   has food (a draw in 0..1 not above talkingChance chats). On show he resumes by his flags.
// - SushiTableController: warmUpAmount plates at separated distances before the first frame, then
//   a plate at once on every show and one after each scaled spawnIntervals; plates come from its
//   own queue and go back to it at the end of the path.
// - KitchenStageEmojiController: every randomizedInterval (plain) a bubble, positive when a draw
//   of normalRange (boostedRange while the room is boosted) is at least 0.
// Callbacks of walks and tweens hold Refs and do nothing once their actor or stage is gone.
#include <optional>
#include <vector>

#include "components/scene/TransformFollower.h"
#include "foundation/math/RangeFloat.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/RingQueue.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"
#include "stages/common/StateDispatch.h"

class SushiCustomer;
class SushiCustomerController;
class SushiWaiterController;
class SushiWaiterEmojiController;

class KitchenStageController : public Tolvane::SingletonMono<KitchenStageController> {
public:
    Engine::Ref<SushiWaiterController> waiterController;
    Engine::Ref<SushiWaiterEmojiController> emojiController;
    std::vector<Engine::Ref<SushiCustomerController>> customerControllers;
    Engine::Ref<::RoomSpeedUpListener> RoomSpeedUpListener;
    std::vector<Engine::Ref<SushiCustomer>> malePrefabs;
    std::vector<Engine::Ref<SushiCustomer>> femalePrefabs;
    std::vector<Engine::Ref<Engine::SceneObject>> dishesPrefab;
    Engine::Ref<Engine::Transform> dishesParent;
    Engine::RingQueue<Engine::Ref<SushiCustomerController>> foodQueuedControllers;
    std::vector<Engine::Ref<SushiCustomer>> customers;

    void TryServeNextCustomer();
    SushiCustomer* RandomCustomer();
    SushiCustomer* GetSushiCustomer();
    void DespawnCustomer(SushiCustomer* customer);
    void OnDishFinished(Engine::SceneObject* dish);
    Engine::SceneObject* SpawnNewDish();
    void OnCustomerArrived(SushiCustomerController* seat);
    void OnWaiterFinishedServing() { TryServeNextCustomer(); }
    void RecordPresent(SushiCustomer* customer);

protected:
    void Awake() override;
};

class SushiCustomerController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> tableFoodLocator;
    Engine::Ref<Engine::Transform> waiterServeLocator;
    Tolvane::RangeFloat eatingTime;
    Tolvane::RangeFloat waitingTime;
    Engine::Ref<Tolvane::TransformFollower> spawnerPrefab;
    Engine::Ref<Engine::Transform> chair;
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
    float timeScale = 1.0f;
    Engine::Ref<KitchenStageController> StageController;
    Engine::Ref<SushiCustomer> CurrentCustomer;
    Engine::Ref<Engine::SceneObject> _currentDish;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void OnCustomerArrivedAtTable();
    void ReceiveFood(Engine::SceneObject* dish);
    Engine::Vector3 FoodPosition() const;
    Engine::Vector3 WaiterServePosition() const;
    float EatingTime() const { return eatingTime.Rnd(); }

protected:
    void OnEnable() override;

private:
    static Engine::Routine MainRoutine(SushiCustomerController* self);
    SushiCustomer* SpawnCustomer();
};

class SushiCustomer : public StageActor {
public:
    enum class State { Default = 0, Arrived = 1, HasFood = 2, HasFinishedEating = 3 };

    Engine::Ref<Engine::Animation::Animator> animator;
    EmojiSelector eatEmoji;
    float timeScale = 1.0f;
    bool IsMale = false;
    Engine::Ref<SushiCustomerController> Controller;
    bool HasFinishedEating = false;
    bool HasFood = false;
    bool HasRated = false;
    State state = State::Default;
    Engine::Ref<EmojiSpawner> Emoji;
    Engine::Ref<Tolvane::TransformFollower> Follower;
    bool ordered = false;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void Begin();
    void ReceiveFood() { HasFood = true; }
    // Cleared when the customer goes back to the pool, so that a reused copy does nothing on its
    // first enable until its seat begins it.
    void Forget();

protected:
    void OnEnable() override;

private:
    Engine::Routine RoutineFor(State s);
    static Engine::Routine WalkIn(SushiCustomer* self);
    static Engine::Routine TakeSeat(SushiCustomer* self);
    static Engine::Routine Eat(SushiCustomer* self);
    static Engine::Routine RateAndLeave(SushiCustomer* self);

    StateDispatch<State> dispatch;
    bool begun = false;
};

class SushiWaiterEmojiController : public Engine::Behaviour {
public:
    EmojiSelector emoji;

    // Alternating positive bubbles of `emoji` on the two spawners, each turn the lifespan of the
    // spawner just used (plain), until stopped.
    Engine::Routine TalkRoutine(Engine::Ref<EmojiSpawner> waiter, Engine::Ref<EmojiSpawner> customer);
};

class SushiWaiterController : public StageActor {
public:
    float talkingChance = 0.0f;
    float speed = 0.0f;
    Engine::Ref<Engine::Transform> hand;
    std::vector<Engine::Ref<Engine::Animation::RuntimeAnimatorController>> animatorOverrides;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::Transform> startLocator;
    Engine::Ref<Engine::Transform> dishLocator;
    Engine::Ref<EmojiSpawner> emoji;
    bool IsServing = false;
    bool HasGotOrder = false;
    Engine::Ref<KitchenStageController> StageController;
    Engine::Ref<SushiWaiterEmojiController> EmojiController;
    Engine::Ref<SushiCustomerController> currentCustomerController;
    Engine::Ref<Engine::SceneObject> currentDish;
    Engine::RoutineHandle talkingConditionRoutine;
    Engine::RoutineHandle talkingEmojiRoutine;

    void Begin();
    void Serve(SushiCustomerController* seat, Engine::SceneObject* dish);
    void Disable();
    void StopIdling();
    void StartTalking(SushiCustomerController* seat);
    void StopTalking();
    void MoveToStartAndIdle();

protected:
    void OnEnable() override;

private:
    static Engine::Routine ServeRoutine(SushiWaiterController* self);
    static Engine::Routine BringOrderRoutine(SushiWaiterController* self);
    static Engine::Routine TalkingCondition(SushiWaiterController* self, Engine::Ref<SushiCustomerController> seat);
    void StartServeRoutine();
    void StartBringRoutine();
    void OnIdleWalkDone();

    Engine::RoutineHandle serveRoutine;
};

class SushiTableController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> spawn;
    Engine::Ref<SimplePath> sushiPath;
    std::vector<Engine::Ref<SimplePathMover>> sushiPrefabs;
    float speed = 0.0f;
    int warmUpAmount = 0;
    Tolvane::RangeFloat spawnIntervals;
    Engine::RingQueue<Engine::Ref<SimplePathMover>> inactivePool;
    std::vector<Engine::Ref<SimplePathMover>> activePool;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    SimplePathMover* Spawn();
    SimplePathMover* Spawn(const Engine::Vector3& position);

protected:
    void OnEnable() override;
    void Start() override;
    // The plates' rides end with the conveyor.
    void OnDestroy() override;

private:
    static Engine::Routine SpawnLoop(SushiTableController* self);
    void Ride(SimplePathMover* plate, std::optional<float> from);
    void Return(SimplePathMover* plate);
};

class KitchenStageEmojiController : public AbstractRoomObject<AspectRoom> {
public:
    Engine::Ref<EmojiSpawner> emojiSpawner;
    Engine::Ref<Engine::Animation::Animator> animator;
    Tolvane::RangeFloat normalRange;
    Tolvane::RangeFloat boostedRange;
    Tolvane::RangeFloat randomizedInterval;
    float randomValue = 0.0f;

protected:
    void OnEnable() override;

private:
    static Engine::Routine PopLoop(KitchenStageEmojiController* self);
};
