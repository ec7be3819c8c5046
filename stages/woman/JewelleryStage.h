#pragma once
// The jewellery shop: one customer at a time walks in along a random route, sometimes with a
// companion; the saleswoman walks to her serving spot and chats while the employee fetches a piece
// from the back, lays it out and wraps it (2 s, scaled); the customer puts it on, shows a special
// bubble, takes a bag and walks out while the next customer already walks in. Display cases
// sparkle while the stage time scale is above 1.
//
// - JewelleryStageController: the flow above. At creation it hands itself to the employee and to
//   every display case (a case without it would read no time scale). On show: the saleswoman is
//   wired again; while she has a customer the chat starts again and so does the wait for the
//   employee (also when the show came while she was still walking to her spot, else nothing
//   would ever send that customer out); while a route is being served the employee's fetch starts
//   again (one fetch at a time: a new one replaces the old).
// - JewelleryCustomer::WearJewellery: a piece of the type already worn replaces it; a NotWearable
//   piece is hidden by hiding its looks (its object stays active, so that the pool takes it back).
// - JewelleryEmployee: fetches, lays out and wraps; on show he wraps again the piece he had not
//   finished (the full 2 s).
// Callbacks of walks and tweens hold Refs and do nothing once their actor or stage is gone.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class JewelleryCustomer;
class JewellerySideCustomer;
class JewelleryMainWoman;
class JewelleryEmployee;
class JewelleryItem;
class JewelleryDisplayItem;

enum class JewelleryType { Earring = 0, Necklace = 1, Bracelet = 2, NotWearable = 3 };

// One route through the shop.
struct CustomerProperty {
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
    Engine::Ref<SimplePath> employeePath;
    Engine::Ref<Engine::Transform> itemPosition;
    Engine::Ref<Engine::Transform> mainPosition;
    Engine::Ref<SimplePath> companyIn;
    Engine::Ref<SimplePath> companyOut;
};

class JewelleryStageController : public Engine::Behaviour {
public:
    Engine::Ref<JewelleryMainWoman> woman;
    float talkInterval = 2.0f;
    std::vector<Engine::Ref<JewelleryCustomer>> customers;
    std::vector<Engine::Ref<JewellerySideCustomer>> sideCustomers;
    EmojiSelector specialEmoji;
    std::vector<CustomerProperty> properties;
    float companyChance = 0.0f;
    Engine::Ref<JewelleryEmployee> employee;
    std::vector<Engine::Ref<JewelleryDisplayItem>> displayItems;
    Engine::Event<JewelleryCustomer*> onCustomerArrive;
    Engine::RoutineHandle talkRoutine;
    Engine::RoutineHandle waitRoutine;
    bool talkRoutineStarted = false;
    bool waitRoutineStarted = false;
    // Index into `properties`; -1 when no route is being served.
    int CurrentProperty = -1;
    float timeScale = 1.0f;
    bool HasEmployeeArrived = false;
    bool IsSpawning = false;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void SpawnCustomer();
    JewelleryCustomer* SpawnMainCustomer(int route);
    void SpawnSideCustomer(int route, JewelleryCustomer* customer);
    static Engine::Routine TalkRoutine(JewelleryStageController* self, Engine::Ref<JewelleryCustomer> customer);
    static Engine::Routine WaitForEmployee(JewelleryStageController* self, Engine::Ref<JewelleryCustomer> customer, int route);
    static Engine::Routine EmployeeWalk(JewelleryStageController* self);
    void DoneTalking(JewelleryCustomer* customer, int route);
    void DoneShopping(JewelleryCustomer* customer);
    void MoveOut(JewelleryCustomer* customer, int route);
    const CustomerProperty* Route(int route) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void OnCustomerArrived(JewelleryCustomer* customer, int route);
    void OnWomanAtSpot(int route);
    void StartTalk(JewelleryCustomer* customer);
    void StartWait(JewelleryCustomer* customer, int route);
    void StartEmployeeWalk();

    // The route of the customer at the counter, known from its arrival on (CurrentProperty only
    // from the saleswoman's).
    int servingRoute = -1;
    Engine::RoutineHandle employeeWalkRoutine;
};

class JewelleryItem : public Engine::Behaviour {
public:
    JewelleryType jewelleryType = JewelleryType::Earring;
    Engine::Ref<Engine::SceneObject> wearObject;
    Engine::Ref<Engine::SceneObject> displayObject;
    std::vector<Engine::Ref<Engine::Render::ParticleSystem>> particles;

    JewelleryType Type() const { return jewelleryType; }
    void Wear();
    void Display();
    void Disable();
    void Shine();
};

class JewelleryCustomer : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<Engine::Transform> necklace;
    Engine::Ref<Engine::Transform> bracelet;
    Engine::Ref<Engine::Transform> earring;
    Engine::Ref<Engine::SceneObject> bag;
    Engine::Ref<JewellerySideCustomer> SideMan;
    Engine::Ref<JewelleryItem> CurrentItem;
    Engine::Ref<JewelleryStageController> StageController;
    bool HasCompletedShopping = false;

    void Init();
    void WearJewellery(JewelleryItem* piece);
    void Talk();
    void Idle();
    void Walk();

protected:
};

class JewellerySideCustomer : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;

    void Walk();
    void Stop();

protected:
};

class JewelleryMainWoman : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<JewelleryCustomer> CurrentCustomer;
    Engine::Ref<JewelleryStageController> StageController;
    bool HasCustomer = false;

    void Init();
    void ServeCustomer(JewelleryCustomer* customer);
    void Talk();
    void Walk();
    void Idle();

protected:
};

class JewelleryEmployee : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    std::vector<Engine::Ref<JewelleryItem>> itemPrefabs;
    Engine::Ref<Engine::Transform> item;
    Engine::Ref<Engine::SceneObject> pad;
    bool IsAvailable = true;
    bool HasDonePackaging = true;
    Engine::Ref<JewelleryStageController> StageController;
    Engine::Ref<JewelleryItem> CurrentItem;
    Engine::Ref<Engine::Transform> itemPlace;

    JewelleryItem* SpawnItem();
    JewelleryItem* EmployeeSpawnItem();
    void DespawnItem(JewelleryItem* piece);
    void DisplayItem(JewelleryItem* piece, Engine::Transform* place);
    static Engine::Routine PackageRoutine(JewelleryEmployee* self, Engine::Ref<JewelleryItem> piece,
                                          Engine::Ref<Engine::Transform> place);
    void Walk(bool walk);

protected:
    void OnEnable() override;
};

class JewelleryDisplayItem : public Engine::Behaviour {
public:
    Engine::Ref<JewelleryStageController> StageController;
    std::vector<Engine::Ref<Engine::Render::ParticleSystem>> particles;
    bool IsPlaying = false;

protected:
    void OnEnable() override;

private:
    static Engine::Routine SparkleLoop(JewelleryDisplayItem* self);
};
