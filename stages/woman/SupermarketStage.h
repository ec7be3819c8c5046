#pragma once
// The supermarket: customers queue on a line of waiting spots; the one at the front walks to the
// counter, puts its item down and chats with the cashier while her animator plays the sale; she
// hands over a bag, the customer walks out and a new one joins the end of the line. Around the
// checkout a shelf worker walks between work points, a trolley collector fetches the trolleys
// that roll to the exit, and a sign pops up while the room is boosted.
//
// - SupermarketStageController: the service queue. Before the first frame a customer on every
//   waiting spot, then the line moves: index 0 walks to the counter, the others step up by one.
//   A replacement joins at the last spot's position with the line's current count as its index,
//   so after the first sale the middle spot stays empty (its index is below the spot it stands
//   on, and it walks to spot 0 next). A newcomer who finds the counter free and nobody on the way
//   there (the line was empty when the last sale ended) walks to it at once. On show the cashier is wired again and, while a customer
//   stands at the counter, the leave and chat routines start again (the chat from her turn).
// - SupermarketCustomer: carries an item in a basket (state 0) or a trolley (state 1), even
//   chance, drawn by Init. It keeps the bag it was handed, so that the bag that goes back to the
//   pool at the exit is its own and never the next customer's.
// - SupermarketMainWoman: the sale follows her animator's state exits ("idle", "price check",
//   "type", "wave"); her look turns are plain tweens (0.125 s, 0.25 s) on the horizontal plane.
// - SupermarketEmployee: waits for his mover to stop, works a scaled draw of workInterval on his
//   own timeScale, walks to a random work point; restarted on every show.
// - SupermarketTrolley / SupermarketTrolleyMan: the trolley rolls to the exit and calls the
//   collector, who walks his path when free and a draw of 0..100 (inclusive) is at most
//   walkChance.
// - SupermarketSign: scale 0 until the time scale is above 1, then its curve over 0.25 s of
//   unscaled time (4 units of progress per unscaled second), and back when the boost ends.
// Callbacks of walks and tweens hold Refs and do nothing once their actor or stage is gone.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class SupermarketCustomer;
class SupermarketMainWoman;
class SupermarketTrolleyMan;

class SupermarketStageController : public Engine::Behaviour {
public:
    Engine::Ref<SupermarketMainWoman> woman;
    std::vector<Engine::Ref<SupermarketCustomer>> customers;
    Engine::Ref<SupermarketTrolleyMan> trolleyMan;
    float talkInterval = 0.0f;
    Engine::Ref<Engine::Transform> inPoint;
    Engine::Ref<Engine::Transform> outPoint;
    Engine::Ref<Engine::Transform> itemPos;
    std::vector<Engine::Ref<Engine::Transform>> waitingPos;
    Engine::Ref<Engine::Transform> other;
    Engine::Ref<Engine::SceneObject> bag;
    Engine::Event<SupermarketCustomer*> onCustomerArrive;
    std::vector<Engine::Ref<SupermarketCustomer>> customerQueue;
    Engine::Ref<SupermarketCustomer> currentCustomer;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    SupermarketCustomer* SpawnCustomer(const Engine::Vector3& position);
    void MoveCustomer();
    Engine::SceneObject* SpawnBag();
    void DespawnCustomer(SupermarketCustomer* customer);
    void DespawnBag(Engine::SceneObject* bagObject);
    static Engine::Routine CustomerRoutine(SupermarketStageController* self, Engine::Ref<SupermarketCustomer> customer);
    static Engine::Routine TalkRoutine(SupermarketStageController* self, Engine::Ref<SupermarketCustomer> customer);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void OnArrivedAtCounter(SupermarketCustomer* customer);
    void StartSaleRoutines(SupermarketCustomer* customer, bool chat);
};

class SupermarketTrolley : public StageActor {
public:
    float timeScale = 1.0f;
    Engine::Ref<SupermarketCustomer> Customer;
    // The trolley rolls by a mover of its own.

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void Trolley();
    void ResetTransform();

protected:
};

class SupermarketCustomer : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    std::vector<Engine::Ref<Engine::SceneObject>> itemPrefabs;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<SupermarketTrolley> trolley;
    Engine::Ref<Engine::Transform> trolleyItem;
    Engine::Ref<Engine::SceneObject> basket;
    Engine::Ref<Engine::Transform> basketIdle;
    Engine::Ref<Engine::Transform> basketWrapper;
    Engine::Ref<Engine::Transform> basketItem;
    Engine::Ref<Engine::Transform> bag;
    int WaitingIndex = 0;
    Engine::Ref<SupermarketStageController> StageController;
    int state = 0;
    Engine::Ref<Engine::SceneObject> item;
    // The bag handed over at this customer's sale, and whether the customer has left the counter.
    Engine::Ref<Engine::SceneObject> handedBag;
    bool atCounter = false;
    bool leaving = false;

    void Init(int index);
    void PlaceOnCounter(const Engine::Vector3& position, SupermarketMainWoman* cashier);
    void GrabFromCounter();
    void GetBag(Engine::SceneObject* bagObject);
    void PlaceBasket(Engine::Transform* anchor);
    void Move(bool move);
    void ResetTrolley();
    void DespawnItem();
    void LookAt(const Engine::Vector3& point);

protected:
};

class SupermarketMainWoman : public Engine::Behaviour {
public:
    enum class State { PriceCheck = 0, Type = 1, Wave = 2 };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::Transform> keyboard;
    Engine::Ref<Engine::Transform> barcodeReader;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<Engine::Render::ParticleSystem> smokeFX;
    Engine::Ref<Engine::Render::ParticleSystem> cashFX;
    State CurrentState = State::PriceCheck;
    bool HasCustomer = false;
    Engine::Ref<Engine::SceneObject> bag;
    Engine::Ref<SupermarketStageController> StageController;
    Engine::Ref<SupermarketCustomer> currentCustomer;

    void Init();
    void OnCustomerArrive(SupermarketCustomer* customer);
    void OnAnimatorWaveStateExit(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);

private:
    void LookFlat(const Engine::Vector3& point, float duration);
};

class SupermarketEmployee : public StageActor {
public:
    Tolvane::RangeFloat workInterval;
    std::vector<Engine::Ref<Engine::Transform>> workPoints;
    Engine::Vector3 lookDir = Engine::Vector3::forward();
    Engine::Ref<Engine::Animation::Animator> animator;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

protected:
    void OnEnable() override;

private:
    static Engine::Routine WorkLoop(SupermarketEmployee* self);
};

class SupermarketTrolleyMan : public StageActor {
public:
    Engine::Ref<SimplePath> path;
    float walkChance = 0.0f;
    bool available = true;

    void Move();

protected:
};

class SupermarketSign : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> sign;
    Engine::Ref<Engine::SceneObject> fx;
    Engine::AnimationCurve scaleCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float currScale = 0.0f;
    float targetScale = 0.0f;

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s);
    void UpdateTimeScale();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float timeScale_ = 1.0f;
};
