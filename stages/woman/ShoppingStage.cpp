/*
 * Moves companions and their goods around the shopping street and manages the floor they walk on.
 * The stage builds the navigation data in Awake and registers it on each enable; companions then
 * send their agents to locators, at once or after a delay. A companion's goods sit in holders
 * bound to the hands of its pooled body, so NewAvatar has to bind the holders before goods are
 * shown, and ClearAvatar unbinds them before the body returns to the pool. The stage's time scale
 * reaches agent speeds through Rescale, and the follow delay reads it directly.
 */
#include "stages/woman/ShoppingStage.h"

#include <algorithm>
#include <cmath>

#include "components/scene/NavSource.h"
#include "foundation/math/MathUtils.h"
#include "foundation/math/Math3DUtils.h"
#include "foundation/scene/WaitForCountdown.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "stages/woman/ShoppingTrip.h"

using Engine::Ref;
using Engine::Navigation::NavMeshAgent;

ENGINE_REFLECT(ShoppingStageSub) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(ShoppingSideHandLoc) { reflect.Base<Engine::Component>(); }
ENGINE_REFLECT(ShoppingSideAvatar) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(SetHoldingPose);
}
ENGINE_REFLECT(ShoppingSideBoughts) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(ShoppingSide) {
    reflect.Base<ShoppingStageSub>();
    ENGINE_METHOD(TeleportTo);
    ENGINE_METHOD(SetObstacleAvoiding);
}
ENGINE_REFLECT(ShoppingGlitter) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(ShoppingStage) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(DespawnAvatar);
}

namespace {

const bool stageFirst = [] {
    // The floor is registered in the stage's enable handler, before the agents ask for paths.
    Engine::ExecutionOrder::Set<ShoppingStage>(-10);
    return true;
}();

}  // namespace

// ShoppingAgentPace

void ShoppingAgentPace::Rescale(NavMeshAgent* agent, float timeScale) {
    if (!agent) return;
    // The base is kept apart from the live speed, so scales do not pile up: a base of 3 becomes 6
    // at scale 2 and 3 again at scale 1. Being optional, a base of zero still counts as taken.
    if (!agentBaseSpeed) agentBaseSpeed = agent->speed;
    if (!agentBaseAngularSpeed) agentBaseAngularSpeed = agent->angularSpeed;
    agent->speed = *agentBaseSpeed * timeScale;
    agent->angularSpeed = *agentBaseAngularSpeed * timeScale;
}

void ShoppingAgentPace::Walk(const NavMeshAgent* agent, Engine::Animation::Animator* animator, Engine::Transform* actor,
                             const Engine::Transform* locator, float deltaTime) {
    if (!agent) return;
    if (animator && animator->layerCount() > 1) {
        const float actual = agent->isStopped() ? 0.0f : agent->velocity().magnitude();
        // Dividing by the scaled speed keeps the blend independent of the time scale: moving at 3
        // with a speed of 6 gives 0.5. The test avoids a division by zero when the scale is 0.
        const float blend = agent->speed > 0.0f ? actual / agent->speed : 0.0f;
        animator->SetLayerWeight(1, std::clamp(blend, 0.0f, 1.0f));
    }
    if (!locator || !actor || !ShoppingStage::IsNavAtLocator(agent, locator)) return;
    // Compares squares, so turning waits until the agent moves at no more than 1 unit per second.
    if (agent->velocity().sqrMagnitude() > 1.0f) return;
    const Engine::Quaternion target = locator->rotation();
    const Engine::Quaternion current = actor->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Above this
    // limit the rest is about 0.16 degrees, and the actor snaps to the exact rotation.
    if (std::abs(Engine::Quaternion::Dot(current, target)) > 0.999999f) {
        actor->SetRotation(target);
    } else {
        // angularSpeed already carries the time scale from Rescale, so deltaTime must not be
        // scaled again.
        actor->SetRotation(Engine::Quaternion::RotateTowards(current, target, agent->angularSpeed * deltaTime));
    }
}

// ShoppingStageSub

ShoppingStage* ShoppingStageSub::Stage() {
    // Looked up on first use and again if the reference has gone dead; the search includes
    // inactive parents, so it works while the stage is hidden.
    if (!stage_) stage_ = Ref<ShoppingStage>(GetComponentInParent<ShoppingStage>(true));
    return stage_.Get();
}

// ShoppingSideAvatar

Engine::Animation::Animator* ShoppingSideAvatar::animator() {
    if (!animator_) animator_ = Ref<Engine::Animation::Animator>(GetComponentInChildren<Engine::Animation::Animator>(true));
    return animator_.Get();
}

const std::vector<Ref<ShoppingSideHandLoc>>& ShoppingSideAvatar::handLocs() {
    // The flag, not an empty list, marks the search as done, so a body without hands is searched
    // only once.
    if (!gathered_) {
        for (ShoppingSideHandLoc* hand : GetComponentsInChildren<ShoppingSideHandLoc>(true)) handLocs_.emplace_back(hand);
        gathered_ = true;
    }
    return handLocs_;
}

void ShoppingSideAvatar::SetHoldingPose(bool holding) {
    if (Engine::Animation::Animator* a = animator()) a->SetBool("holding", holding);
}

// ShoppingSideBoughts

int ShoppingSideBoughts::BoughtCount() const {
    // activeSelf is the item's own switch, so goods still count while the holder or the whole
    // stage is hidden.
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const Ref<Engine::SceneObject>& item) {
        return item && item->activeSelf();
    }));
}

void ShoppingSideBoughts::SetBoughtCount(int n) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        Engine::SceneObject* item = items[i].Get();
        if (!item) continue;
        const bool shown = static_cast<int>(i) < n;
        // Tested before SetActive, so only items that were off are listed: going from 2 to 4 adds
        // items 2 and 3. The list is only appended to here; whoever reads it has to empty it.
        if (shown && !item->activeSelf()) NewlyBoughtObjects.push_back(items[i]);
        item->SetActive(shown);
    }
}

// Runs after the frame's animation, so the holder takes the hand's current place and not that of
// the frame before.
void ShoppingSideBoughts::LateUpdate() {
    const ShoppingSideHandLoc* hand = HandLocator.Get();
    if (!hand) return;
    Engine::Transform* t = transform();
    const Engine::Transform* h = hand->transform();
    t->SetPosition(h->position());
    // Only the hand's heading is taken over; the holder keeps its own x and z angles, so goods do
    // not tip with the wrist.
    const Engine::Vector3 own = t->eulerAngles();
    t->SetRotation(Engine::Quaternion::Euler(own.x, h->eulerAngles().y, own.z));
}

// ShoppingSide

int ShoppingSide::BoughtCount() const {
    int sum = 0;
    for (const auto& holder : boughts) {
        if (holder) sum += holder->BoughtCount();
    }
    return sum;
}

int ShoppingSide::MaxBoughtCount() const {
    int sum = 0;
    for (const auto& holder : boughts) {
        if (holder) sum += holder->MaxBoughtCount();
    }
    return sum;
}

void ShoppingSide::SetBoughtCount(int n) {
    // Empty slots are dropped first, so the dealing sees only holders that exist.
    std::vector<Ref<ShoppingSideBoughts>> holders;
    for (const auto& holder : boughts) {
        if (holder) holders.push_back(holder);
    }
    // With capacities 2 and 4, five items end up as 2 and 3: two full passes, then the last one
    // goes to the holder that still has room.
    const auto shares = Tolvane::MathUtils::OrderedDistribute<Ref<ShoppingSideBoughts>>(
        holders, n, [](const Ref<ShoppingSideBoughts>& h) { return h ? h->MaxBoughtCount() : 0; });
    for (const auto& [holder, share] : shares) {
        if (ShoppingSideBoughts* h = holder.Get()) h->SetBoughtCount(share);
    }
    // Uses the goods really shown, not n, so a companion without any room does not take the
    // holding pose.
    if (ShoppingSideAvatar* body = Avatar.Get()) body->SetHoldingPose(BoughtCount() > 0);
}

bool ShoppingSide::IsAtLocator() const { return ShoppingStage::IsNavAtLocator(navAgent.Get(), CurrentLocator.Get()); }

// Null only clears the locator; the agent is given no new destination.
void ShoppingSide::SetLocator(Engine::Transform* locator) {
    CurrentLocator = Ref<Engine::Transform>(locator);
    if (!locator) return;
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetDestination(locator->position());
}

// Replaces any follow still pending, and a null locator just cancels it. Delay and target are
// stored in fields so that OnEnable can resume them.
void ShoppingSide::SetFutureLocator(Engine::Transform* locator, float delay) {
    FutureLocatorTimeLeft = delay;
    FutureLocator = Ref<Engine::Transform>(locator);
    if (follow_) StopCoroutine(follow_);
    follow_ = {};
    if (locator) StartFollowDelay();
}

void ShoppingSide::StartFollowDelay() {
    if (isActiveAndEnabled()) follow_ = StartCoroutine(FollowDelay(this));
}

Engine::Routine ShoppingSide::FollowDelay(ShoppingSide* self) {
    Ref<ShoppingSide> ref(self);
    // The countdown reads and writes FutureLocatorTimeLeft itself, so an interrupted delay keeps
    // its remainder. The scale is asked for through a function and can change during the wait;
    // without a stage it is 1.
    Tolvane::WaitForCountdown delay(
        [ref] { return ref ? ref->FutureLocatorTimeLeft : 0.0f; },
        [ref](float left) {
            if (ShoppingSide* side = ref.Get()) side->FutureLocatorTimeLeft = left;
        },
        [ref] {
            ShoppingSide* side = ref.Get();
            ShoppingStage* stage = side ? side->Stage() : nullptr;
            return stage ? stage->TimeScale() : 1.0f;
        });
    co_await delay;
    // If the target has vanished meanwhile, the companion keeps its current locator.
    if (Engine::Transform* next = self->FutureLocator.Get()) self->SetLocator(next);
    self->FutureLocator = {};
    self->follow_ = {};
}

// The old body goes first, so a companion never holds two; when no prefab can be drawn it is left
// without a body.
void ShoppingSide::NewAvatar() {
    ClearAvatar();
    ShoppingStage* stage = Stage();
    if (!stage || stage->avatarPrefabs.empty()) return;
    const auto& drawn = stage->avatarPrefabs[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(stage->avatarPrefabs.size())))];
    if (!drawn) return;
    ShoppingSideAvatar* body = stage->SpawnAvatar(*drawn, transform());
    Avatar = Ref<ShoppingSideAvatar>(body);
    if (body) {
        const auto& hands = body->handLocs();
        // Holders share the hands in turn: three holders on two hands take hands 0, 1 and 0.
        for (std::size_t i = 0; i < boughts.size() && !hands.empty(); ++i) {
            if (ShoppingSideBoughts* holder = boughts[i].Get()) holder->BindTo(hands[i % hands.size()].Get());
        }
    }
    // Comes after Avatar is set, because it also clears the holding pose on the new body as well
    // as hiding the last trip's goods.
    SetBoughtCount(0);
}

void ShoppingSide::ClearAvatar() {
    ShoppingSideAvatar* body = Avatar.Get();
    if (!body) return;
    // Unbinding comes before the despawn; otherwise the holders would go on following the hands of
    // a pooled body.
    for (const auto& holder : boughts) {
        if (holder) holder->Unbind();
    }
    if (ShoppingStage* stage = Stage()) {
        stage->DespawnAvatar(body);
    } else {
        Engine::Pool::Despawn(body);
    }
    Avatar = {};
}

void ShoppingSide::UpdateTimeScale() {
    ShoppingStage* stage = Stage();
    pace.Rescale(navAgent.Get(), stage ? stage->TimeScale() : 1.0f);
}

void ShoppingSide::TeleportTo(const Engine::Vector3& position) {
    if (NavMeshAgent* agent = navAgent.Get()) agent->Warp(position);
}

void ShoppingSide::SetObstacleAvoiding(bool on) {
    if (NavMeshAgent* agent = navAgent.Get()) {
        agent->obstacleAvoidanceType = on ? Engine::Navigation::ObstacleAvoidanceType::MedQualityObstacleAvoidance
                                          : Engine::Navigation::ObstacleAvoidanceType::NoObstacleAvoidance;
    }
}

// Drops the handle of the routine from before the disable, sends the agent to its locator again
// and resumes a pending follow with the time it had left.
void ShoppingSide::OnEnable() {
    follow_ = {};
    SetLocator(CurrentLocator.Get());
    if (FutureLocator) StartFollowDelay();
}

void ShoppingSide::Update() {
    ShoppingSideAvatar* body = Avatar.Get();
    if (!body) return;
    ShoppingAgentPace::Walk(navAgent.Get(), body->animator(), transform(), CurrentLocator.Get(), Engine::Time::deltaTime());
}

// ShoppingGlitter

void ShoppingGlitter::Update() {
    const auto* system = GetComponent<Engine::Render::ParticleSystem>();
    // A copy without a particle system on its own object is removed as well, since nothing would
    // ever end it.
    if (!system || !system->IsAlive()) Engine::Object::Destroy(sceneObject());
}

void ShoppingGlitter::OnDisable() { Engine::Object::Destroy(sceneObject()); }

// ShoppingStage

ShoppingStage::ShoppingStage() = default;

// A copied stage builds its own floor: the data belongs to one registration.
ShoppingStage::ShoppingStage(const ShoppingStage& other)
    : Engine::Behaviour(other),
      outsideLocator(other.outsideLocator),
      mainWaitLocator(other.mainWaitLocator),
      sideWaitLocators(other.sideWaitLocators),
      main(other.main),
      sidePrefab(other.sidePrefab),
      avatarPrefabs(other.avatarPrefabs),
      sideAvatarAnimMale(other.sideAvatarAnimMale),
      sideAvatarAnimFemale(other.sideAvatarAnimFemale),
      boughtFX(other.boughtFX),
      boughtGlitterFX(other.boughtGlitterFX),
      timeScale_(other.timeScale_) {}

// Takes the floor down if it is still registered; the valid() test, used wherever a registration
// is removed, keeps a second removal from happening.
ShoppingStage::~ShoppingStage() {
    if (NavigationRegistration.valid()) NavigationRegistration.Remove();
}

const std::vector<Ref<ShoppingShop>>& ShoppingStage::Shops() {
    // Searched once, hidden shops included; shops added afterwards do not appear in the list.
    if (!shopsFound_) {
        for (ShoppingShop* shop : GetComponentsInChildren<ShoppingShop>(true)) shops_.emplace_back(shop);
        shopsFound_ = true;
    }
    return shops_;
}

// Only the shopper is told from here; a companion's agent changes speed when its own
// UpdateTimeScale is called.
void ShoppingStage::SetTimeScale(float value) {
    timeScale_ = value;
    if (ShoppingMain* shopper = main.Get()) shopper->UpdateTimeScale();
}

bool ShoppingStage::IsNavAtLocator(const NavMeshAgent* agent, const Engine::Transform* locator) {
    if (!agent) return false;
    if (agent->hasPath() && agent->remainingDistance() > agent->stoppingDistance) return false;
    if (!locator) return false;
    const float reach = agent->stoppingDistance;
    // Allows twice the stopping distance, compared in squares: with 0.5 the agent must be within 1
    // unit. The check is needed because an agent without a path passes the first test wherever it
    // stands.
    return (agent->transform()->position() - locator->position()).sqrMagnitude() <= 4.0f * reach * reach;
}

ShoppingSideAvatar* ShoppingStage::SpawnAvatar(const ShoppingSideAvatar& original, Engine::Transform* parent) {
    // A container made for this template goes with the stage.
    Engine::Pool::SetCurrentParent(transform());
    ShoppingSideAvatar* body =
        Engine::Pool::Spawn(original, Engine::Vector3::zero(), Engine::Quaternion::identity(), parent);
    Engine::Pool::SetCurrentParent(nullptr);
    if (!body) return nullptr;
    // When no controller is assigned for the kind, the body keeps the one it has.
    const auto& controller = body->isFemale ? sideAvatarAnimFemale : sideAvatarAnimMale;
    if (Engine::Animation::Animator* a = body->animator(); a && controller) a->SetRuntimeAnimatorController(controller.Get());
    Ref<ShoppingSideAvatar> alive(body);
    Engine::SceneObject* object = body->sceneObject();
    // Switched off while the pose is reset and then on again, so the enable handlers run with the
    // final pose. They may also remove the body, which is why the return value is read through the
    // reference.
    object->SetActive(false);
    object->transform()->SetLocalPosition(Engine::Vector3::zero());
    object->transform()->SetLocalRotation(Engine::Quaternion::identity());
    object->transform()->SetLocalScale(Engine::Vector3::one());
    object->SetActive(true);
    return alive.Get();
}

void ShoppingStage::DespawnAvatar(ShoppingSideAvatar* body) {
    if (body) Engine::Pool::Despawn(body);
}

void ShoppingStage::SpawnBoughtFX(const Engine::Vector3& position, Engine::Transform* parent) {
    if (Engine::Render::ParticleSystem* burst = boughtFX.Get()) {
        burst->transform()->SetPosition(position);
        burst->Emit(Engine::Random::Range(7, 12));
    }
    const Engine::Render::ParticleSystem* glitter = boughtGlitterFX.Get();
    if (!glitter) return;
    // The copy is a child of the given parent, so it moves and hides with it, while the burst
    // above stays a single shared system.
    Engine::SceneObject* copy = Engine::Object::Instantiate(*glitter->sceneObject(), parent);
    if (!copy) return;
    copy->transform()->SetPosition(position);
    // Without this component the copy would stay after its effect ends; a template that already
    // has one does not get a second.
    if (!copy->GetComponent<ShoppingGlitter>()) copy->AddComponent<ShoppingGlitter>();
    copy->SetActive(true);
    if (auto* system = copy->GetComponent<Engine::Render::ParticleSystem>(); system && !system->isPlaying()) system->Play();
}

void ShoppingStage::RebuildNavigation() {
    if (!NavigationData) return;
    std::vector<Engine::Navigation::NavMeshBuildSource> sources;
    std::vector<Engine::Bounds> boxes;
    for (Tolvane::NavSource* source : GetComponentsInChildren<Tolvane::NavSource>(true)) {
        for (const auto& s : source->Sources()) sources.push_back(s);
        for (const Engine::Physics::BoxCollider* box : source->ActiveColliders()) boxes.push_back(box->bounds());
    }
    // The build volume is the union of the active boxes, so the floor reaches no further than they
    // do.
    const Engine::Bounds bounds = Tolvane::Math3DUtils::UnionBounds(boxes);
    // Updates the existing data object in place, so the registration made from it need not be
    // renewed.
    Engine::Navigation::NavMeshBuilder::UpdateNavMeshData(*NavigationData, Engine::Navigation::NavMesh::GetSettingsByID(0),
                                                          sources, bounds);
}

Engine::Routine ShoppingStage::RebuildAtEndOfFrame(ShoppingStage* self) {
    co_await Engine::WaitForEndOfFrame{};
    self->RebuildNavigation();
}

void ShoppingStage::Awake() {
    if (NavigationData) return;
    NavigationData = std::make_shared<Engine::Navigation::NavMeshData>();
    // Built here so that OnEnable, which follows Awake, registers a floor that already has
    // content.
    RebuildNavigation();
    // Sources that come alive later in the frame of creation join at its end.
    StartCoroutine(RebuildAtEndOfFrame(this));
}

void ShoppingStage::OnEnable() {
    // A leftover registration goes first, so the same floor is never registered twice.
    if (NavigationRegistration.valid()) NavigationRegistration.Remove();
    if (NavigationData) NavigationRegistration = Engine::Navigation::NavMesh::AddNavMeshData(NavigationData);
}

void ShoppingStage::OnDisable() {
    if (NavigationRegistration.valid()) NavigationRegistration.Remove();
}

void ShoppingStage::OnDestroy() {
    if (NavigationRegistration.valid()) NavigationRegistration.Remove();
    // Released after the registration is gone; from then on RebuildNavigation returns without
    // doing anything.
    NavigationData.reset();
}
