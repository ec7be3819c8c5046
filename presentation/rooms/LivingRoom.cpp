/*
 * Shows the environment that the living life marks as active, keeping a copy of each one already
 * visited. DoWorldChanged stores the world and its living life, then calls ResetRoomEnvironment,
 * which also runs on every change of the active environment. That method first looks in
 * _instantiatedEnvironments and copies a template only when nothing matches. The list is not
 * cleared on a world change, so copies made for one world are still there when the player comes
 * back.
 */
#include "presentation/rooms/LivingRoom.h"

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomResources.h"

ENGINE_REFLECT(LivingRoom) {
    reflect.Base<AbstractRoom>();
    ENGINE_METHOD(ResetRoomEnvironment);
}

LivingRoom::~LivingRoom() { Unsubscribe(); }

LivingRoomEnvironment* LivingRoom::CurrentEnvironment() const { return currentEnvironment.Get(); }

Vesk::World* LivingRoom::World() const { return world.Get(); }

::RoomResources* LivingRoom::RoomResources() const {
    Vesk::World* bound = world.Get();
    return bound ? bound->RoomResources() : nullptr;
}

std::vector<IRoomObject*> LivingRoom::_stableRoomObjects() {
    std::vector<IRoomObject*> objects = AbstractRoom::_stableRoomObjects();
    if (LivingRoomEnvironment* env = currentEnvironment.Get()) {
        objects.push_back(env);
        for (LivingRoomObject* object : env->RoomObjects()) objects.push_back(object);
    }
    return objects;
}

RoomCameraPivot* LivingRoom::ActiveCameraPivot() {
    if (LivingRoomEnvironment* env = currentEnvironment.Get()) {
        if (RoomCameraPivot* pivot = env->SelfCamPivot()) return pivot;
    }
    return AbstractRoom::ActiveCameraPivot();
}

void LivingRoom::PreInit() {
    AbstractRoom::PreInit();
    for (LivingRoomEnvironment* authored : GetComponentsInChildren<LivingRoomEnvironment>(true)) {
        authored->sceneObject()->SetActive(false);
        Engine::Object::Destroy(authored->sceneObject());
    }
    _instantiatedEnvironments.clear();
}

// Reaches the living life through livingLife, so it must be called before that field is given a
// new value.
void LivingRoom::Unsubscribe() {
    if (::LivingLife* life = livingLife.Get()) life->ActiveEnv().OnValueChanged.Remove<&LivingRoom::ResetRoomEnvironment>(this);
}

void LivingRoom::DoWorldChanged(Vesk::World* newWorld) {
    Unsubscribe();
    world = Engine::Ref<Vesk::World>(newWorld);
    // Bound before the environment is built, because a new copy's furniture reads
    // Room()->LivingLife() in OnNewlyCreated to decide what to show and what to subscribe to.
    livingLife = Engine::Ref<::LivingLife>(newWorld ? newWorld->LivingLife() : nullptr);
    ResetRoomEnvironment();
    if (::LivingLife* life = livingLife.Get()) {
        life->ActiveEnv().OnValueChanged.Remove<&LivingRoom::ResetRoomEnvironment>(this);
        life->ActiveEnv().OnValueChanged.Add<&LivingRoom::ResetRoomEnvironment>(this);
    }
}

// Returns null without a world or parameter graph, so callers have to allow for a room with no
// speed node.
Vesk::ParameterPtr LivingRoom::GetDataSpeedMultParameter() {
    Vesk::World* bound = world.Get();
    Vesk::Parameters* graph = bound ? bound->Parameters() : nullptr;
    return graph ? Vesk::ParameterPtr(graph->CombinedSpeedMultiplier()) : nullptr;
}

void LivingRoom::ResetRoomEnvironment() {
    PreCameraSwitching();
    // Switched off, not destroyed: the same copy stays in _instantiatedEnvironments and is found
    // again later.
    if (LivingRoomEnvironment* old = currentEnvironment.Get()) old->sceneObject()->SetActive(false);
    currentEnvironment = nullptr;
    ::LivingLife* life = livingLife.Get();
    const LivingEnv* active = life ? life->ActiveEnv().value().Get() : nullptr;
    for (const auto& env : _instantiatedEnvironments) {
        // Compares the environment item itself, not its name. Going from A to B and back to A
        // makes two copies in all; the third step reuses the first.
        if (env && env->env.Get() == active) {
            currentEnvironment = env;
            break;
        }
    }
    if (!currentEnvironment) {
        const ::RoomResources* resources = RoomResources();
        LivingRoomEnvironment* source = resources ? resources->GetLivingRoomEnvironment(active) : nullptr;
        if (!source) {
            Logger::Error<LivingRoom>(this, "No environment for {0} {1}", roomType(),
                                      active ? active->name() : std::string("none"));
            // Nothing is added to the list on failure, so the next call looks for the template
            // again. The former environment stays off.
            return;
        }
        LivingRoomEnvironment* env = Engine::Object::Instantiate(*source, transform());
        env->transform()->SetLocalPosition(Engine::Vector3::zero());
        env->transform()->SetLocalRotation(Engine::Quaternion::identity());
        env->transform()->SetLocalScale(Engine::Vector3::one());
        currentEnvironment = env;
        // Called for new copies only. A reused one keeps the subscriptions its furniture made the
        // first time.
        env->OnNewlyCreated();
        _instantiatedEnvironments.emplace_back(env);
    }
    // Reached by both paths, and needed for a reused copy, which was switched off when the player
    // left it.
    currentEnvironment->sceneObject()->SetActive(true);
    // Runs once currentEnvironment is set, so that ActiveCameraPivot can return the pivot of the
    // environment now shown.
    PostCameraSwitching(nullptr, false);
}

void LivingRoom::OnDestroy() {
    Unsubscribe();
    AbstractRoom::OnDestroy();
}
