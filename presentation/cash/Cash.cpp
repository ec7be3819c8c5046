/*
 * Spawns floating cash numbers at the active locator, moves them along a swaying path and returns
 * them to a pool; it also switches a tilter on and off at random intervals and removes pools. The
 * spawn routine waits, checks the lock and the room, then spawns, while room and camera events
 * clear the numbers and hold the lock until the size is worked out again. activeCashes records the
 * numbers in flight, and a number goes back to the pool only if its entry was still there.
 * Routines hold references and test them after each wait, because their owner may be gone by then.
 */
#include <cmath>
#include <vector>

#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/core/Object.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/cash/FlyingCash.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/cash/FlyingCashLocator.h"
#include "presentation/cash/PoolUtils.h"
#include "presentation/cash/TilterControl.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"

using Engine::Vector3;
namespace Tw = Engine::Tween;

ENGINE_REFLECT(FlyingCash) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(FlyingCashController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ClearFlyingCash);
}
ENGINE_REFLECT(FlyingCashLocator) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(TilterControl) { reflect.Base<Engine::Behaviour>(); }

// FlyingCash

void FlyingCash::SetValue(Vesk::SecuredDouble value) {
    if (AbstractTextSetter* setter = textSetter.Get()) setter->Set(value.ToString());
}

Tw::Tween FlyingCash::FloatUpward(float start, bool isReversed, Engine::Transform* camTransform, float size,
                                  const CashProperties& properties) {
    const Engine::Ref<Engine::Transform> self(transform());
    const Engine::Ref<Engine::Transform> camera(camTransform);
    const Vector3 origin = transform()->position();
    // The sideways axis is read once from the camera here, so the direction of the sway stays
    // fixed for the whole flight.
    const Vector3 right = camTransform ? camTransform->rotation() * Vector3::right() : Vector3::right();
    const float side = isReversed ? -1.0f : 1.0f;
    const CashProperties p = properties;
    // The getter and the setter share this value, which must outlive the method, so it lives on
    // the heap and is owned by the two lambdas.
    auto f = std::make_shared<float>(start);
    tween = Tw::Tweens::To<float>(
        [f] { return *f; },
        [f, self, origin, right, side, size, p](const float& value) {
            *f = value;
            if (!self) return;
            // With size 1, speed 2 and verticalLength 0.5, a value of 1 lifts the number by 1 unit
            // and moves it sideways by horizontalLength * sin(2), about 0.91 of that length; the
            // angle is in radians.
            self->SetPosition(origin + Vector3::up() * (size * value * p.speed * p.verticalLength) +
                              right * (p.horizontalLength * size * std::sin(p.speed * value)) * side);
        },
        p.totalLength, p.totalTime);
    tween.OnUpdate([self, camera] {
        if (self && camera) self->SetRotation(camera->rotation());
    });
    return tween;
}

// FlyingCashController

FlyingCashController::FlyingCashController(const FlyingCashController& other)
    : VisualWorldRootObject(other),
      commonDenominator(other.commonDenominator),
      scaleMultiplier(other.scaleMultiplier),
      powerFactor(other.powerFactor),
      orthoScaleMultiplier(other.orthoScaleMultiplier),
      orthoPowerFactor(other.orthoPowerFactor),
      offsetMin(other.offsetMin),
      offsetMax(other.offsetMax),
      cashProperties(other.cashProperties),
      objectPool(other.objectPool),
      incomeParam(other.incomeParam) {}

FlyingCashController::~FlyingCashController() { LeaveRoom(); }

void FlyingCashController::OnDestroy() {
    LeaveRoom();
    // This subscription lasts from Init to destruction, whereas the camera handlers that LeaveRoom
    // takes off change with each room.
    if (RoomController* rooms = roomController.Get()) rooms->onRoomChanged.Remove<&FlyingCashController::OnRoomChanged>(this);
}

void FlyingCashController::Init() {
    VisualWorld* world = GetVisualWorld();
    RoomController* rooms = world ? world->rooms() : nullptr;
    roomController = Engine::Ref<RoomController>(rooms);
    if (rooms) {
        rooms->onRoomChanged.Remove<&FlyingCashController::OnRoomChanged>(this);
        rooms->onRoomChanged.Add<&FlyingCashController::OnRoomChanged>(this);
    }
    StartCoroutine(SpawnRoutine(Engine::Ref<FlyingCashController>(this)));
}

float FlyingCashController::SpawnTimeScaleNow() const {
    if (!_speedParameter) return 0.0f;
    // The comparison is strict, so a speed value of exactly 1 still gives a scale of 1.
    return _speedParameter->Value().Value() > 1.0 ? 2.0f : 1.0f;
}

namespace {
// Functors, not capturing lambdas, inside the routines: g++ 12 mishandles lambda temporaries in
// coroutine frames.
struct SpawnScale {
    Engine::Ref<FlyingCashController> self;
    float operator()() const { return self ? self->SpawnTimeScaleNow() : 0.0f; }
};
struct StillLocked {
    Engine::Ref<FlyingCashController> self;
    // A controller that is gone counts as unlocked; the wait then ends and the routine can leave
    // at its next test.
    bool operator()() const { return self && self->locked; }
};
struct MaySpawn {
    Engine::Ref<AbstractRoom> room;
    // A room that is gone counts as allowed, so the routine cannot stay waiting on it.
    bool operator()() const { return !room || room->shouldSpawnFlyingCash(); }
};
}  // namespace

Engine::Routine FlyingCashController::SpawnRoutine(Engine::Ref<FlyingCashController> self) {
    while (self) {
        // The wait comes first, so nothing spawns right after Init. The scale is a functor that
        // asks the controller, which lets it reflect a changed speed parameter.
        Tolvane::WaitForSecondsScaled wait(SpawnSeconds, SpawnScale{self});
        co_await wait;
        if (!self) co_return;
        if (self->locked) {
            Engine::WaitWhile held{StillLocked{self}};
            co_await held;
        }
        if (!self) co_return;
        if (AbstractRoom* room = self->currentRoom(); room && !room->shouldSpawnFlyingCash()) {
            Engine::WaitUntil allowed{MaySpawn{Engine::Ref<AbstractRoom>(room)}};
            co_await allowed;
        }
        if (!self) co_return;
        // Without an income above zero the round is skipped but the loop goes on, so numbers
        // appear again once there is income.
        if (self->_incomeParameter && self->_incomeParameter->Value().Value() > 0.0) self->SpawnCash(0.0f);
    }
}

void FlyingCashController::LeaveRoom() {
    // following is true only while the camera handlers are attached. If the old room is already
    // gone there is nothing to detach, and the flag is still cleared below.
    if (AbstractRoom* old = _currentRoom.Get(); old && following) {
        using Handler = void (FlyingCashController::*)();
        // RefreshAndDelaySpawn is overloaded; the cast picks the version without parameters, and
        // removal must name the same one as the subscription.
        old->OnCameraModifying.Remove<static_cast<Handler>(&FlyingCashController::RefreshAndDelaySpawn)>(this);
        old->OnCameraModified.Remove<static_cast<Handler>(&FlyingCashController::RefreshAndDelaySpawn)>(this);
    }
    following = false;
}

void FlyingCashController::OnRoomChanged(AbstractRoom* room) {
    // This must run before _currentRoom is replaced, because it reaches the old room's events
    // through that reference.
    LeaveRoom();
    _currentRoom = Engine::Ref<AbstractRoom>(room);
    RoomCamera* rig = room ? room->roomCamera() : nullptr;
    _currentCamera = Engine::Ref<Engine::Camera>(rig ? rig->cam() : nullptr);
    if (room) {
        UpdateParameters(room);
        using Handler = void (FlyingCashController::*)();
        room->OnCameraModifying.Remove<static_cast<Handler>(&FlyingCashController::RefreshAndDelaySpawn)>(this);
        room->OnCameraModifying.Add<static_cast<Handler>(&FlyingCashController::RefreshAndDelaySpawn)>(this);
        room->OnCameraModified.Remove<static_cast<Handler>(&FlyingCashController::RefreshAndDelaySpawn)>(this);
        room->OnCameraModified.Add<static_cast<Handler>(&FlyingCashController::RefreshAndDelaySpawn)>(this);
        following = true;
    } else {
        // Without a room both parameters are dropped: the missing income stops SpawnCash and the
        // missing speed makes the wait's scale 0.
        _incomeParameter.reset();
        _speedParameter.reset();
    }
    // Runs with or without a room, so the previous room's numbers are cleared in both cases.
    RefreshAndDelaySpawn(RefreshSeconds);
}

void FlyingCashController::UpdateParameters(AbstractRoom* room) {
    // The income comes from the controller's own setting, while the speed parameter belongs to the
    // room.
    _incomeParameter = incomeParam.Parameter();
    _speedParameter = room ? room->FlyingCashFreqParameter() : nullptr;
}

void FlyingCashController::RefreshAndDelaySpawn(float time) {
    ClearFlyingCash();
    locked = true;
    // Stopping the pending routine makes the latest event decide when the lock ends. With a delay
    // of 0.5 s and a second call 0.2 s after the first, spawning is allowed 0.7 s after the first
    // call, not 0.5 s.
    if (delaySpawnRoutine) StopCoroutine(delaySpawnRoutine);
    delaySpawnRoutine = StartCoroutine(DelaySpawn(Engine::Ref<FlyingCashController>(this), time));
}

Engine::Routine FlyingCashController::DelaySpawn(Engine::Ref<FlyingCashController> self, float time) {
    co_await Engine::WaitForSeconds(time);
    if (!self) co_return;
    // The size is renewed before the lock opens, so the next number already fits the new camera.
    self->UpdateSize();
    self->locked = false;
}

std::vector<FlyingCash*> FlyingCashController::ActiveCashes() const {
    std::vector<FlyingCash*> cashes;
    for (const auto& [id, cash] : activeCashes) {
        if (cash) cashes.push_back(cash.Get());
    }
    return cashes;
}

void FlyingCashController::ClearFlyingCash() {
    // DespawnCash erases from activeCashes, which would break a loop running over that map, so the
    // loop uses a copy.
    std::vector<Engine::Ref<FlyingCash>> copy;
    for (const auto& [id, cash] : activeCashes) copy.push_back(cash);
    for (const auto& cash : copy) {
        if (cash) {
            DespawnCash(cash.Get());
        } else {
            // An entry whose object is gone cannot go through DespawnCash, so it is dropped by the
            // id the reference still holds.
            activeCashes.erase(cash.id());
        }
    }
}

void FlyingCashController::DespawnCash(FlyingCash* fc) {
    // The entry is erased before the tween is killed, because the kill callback calls this method
    // again. That inner call finds no entry and returns, so the object goes back to the pool once.
    if (!fc || activeCashes.erase(fc->GetInstanceID()) == 0) return;
    Tw::Tweens::Kill(fc);
    Engine::Pool::Despawn(fc->sceneObject());
}

void FlyingCashController::UpdateSize() {
    Engine::Camera* camera = _currentCamera.Get();
    if (!camera) return;
    if (camera->orthographic) {
        // commonDenominator must not be zero. A multiplier of 2, an orthographic size of 5, a
        // power of 1 and a denominator of 100 give a size of 0.1.
        size = orthoScaleMultiplier * std::pow(camera->orthographicSize, orthoPowerFactor) / commonDenominator;
        return;
    }
    FlyingCashLocator* locator = FlyingCashLocator::activeLocator();
    // The perspective size depends on the distance to the locator; without an active one the
    // earlier size is kept.
    if (!locator) return;
    size = Vector3::Distance(camera->transform()->position(), locator->transform()->position()) * scaleMultiplier *
           std::pow(camera->fieldOfView, powerFactor) / commonDenominator;
}

Vector3 FlyingCashController::RandomVector(const Vector3& a, const Vector3& b) {
    const float x = Engine::Random::Range(a.x, b.x);
    const float y = Engine::Random::Range(a.y, b.y);
    const float z = Engine::Random::Range(a.z, b.z);
    return {x, y, z};
}

bool FlyingCashController::IsPreviousEntriesDuplicated() {
    int v = Engine::Random::Range(0, 2);
    // Dropping the oldest of three results leaves the last two to compare with, and the new one
    // makes three again.
    if (previousInstances.size() >= 3) previousInstances.pop_front();
    auto holds = [this](int side) {
        for (int entry : previousInstances) {
            if (entry == side) return true;
        }
        return false;
    };
    if (!holds(0)) v = 0;
    // A side missing from the remembered results is forced, so after 0, 0 the next is 1 and no
    // side comes three times running. With an empty history both tests apply and the later one
    // wins, giving 1.
    if (!holds(1)) v = 1;
    previousInstances.push_back(v);
    return v == 0;
}

void FlyingCashController::SpawnCash(float start) {
    FlyingCashLocator* locator = FlyingCashLocator::activeLocator();
    Engine::Camera* camera = _currentCamera.Get();
    Engine::SceneObject* cashTemplate = objectPool.Get();
    if (!locator || !camera || !cashTemplate || !_incomeParameter) return;
    // This one factor scales the random offset, the number itself and the length of its path, so
    // they keep their proportions.
    const float s = size * locator->transform()->localScale().x;
    // Separate variables fix the order of the random draws as x, y, z; as constructor arguments
    // they could be evaluated in any order.
    const float ox = Engine::Random::Range(offsetMin.x, offsetMax.x);
    const float oy = Engine::Random::Range(offsetMin.y, offsetMax.y);
    const float oz = Engine::Random::Range(offsetMin.z, offsetMax.z);
    const Vector3 position = locator->transform()->position() + Vector3(ox, oy, oz) * s;
    Engine::SceneObject* copy = Engine::Pool::Spawn(*cashTemplate, position, camera->transform()->rotation(), transform());
    if (!copy) return;
    copy->transform()->SetLocalScale({s, s, s});
    auto* fc = copy->GetComponent<FlyingCash>();
    if (!fc) return;
    fc->SetValue(_incomeParameter->Value());
    // Recorded before the tween is made, so that its callbacks find the entry when they despawn
    // the number.
    activeCashes[fc->GetInstanceID()] = Engine::Ref<FlyingCash>(fc);
    const bool isReversed = IsPreviousEntriesDuplicated();
    Tw::Tween tween = fc->FloatUpward(start, isReversed, camera->transform(), s, cashProperties);
    // DespawnCash kills the tween by this id, so it has to be the number itself.
    tween.SetId(fc);
    tween.SetTarget(fc);
    const Engine::Ref<FlyingCashController> self(this);
    const Engine::Ref<FlyingCash> number(fc);
    tween.OnUpdate([self, number] {
        if (!self || !number) return;
        const Engine::Render::TextMesh* text = number->Text();
        // A number that is no longer visible ends its flight early; one without a text object
        // flies to the end.
        if (text && !text->isVisible()) self->DespawnCash(number.Get());
    });
    tween.OnComplete([self, number] {
        if (self && number) self->DespawnCash(number.Get());
    });
    // A tween killed from elsewhere also gives its number back; when DespawnCash did the killing,
    // the entry is already gone and nothing more happens.
    tween.OnKill([self, number] {
        if (self && number) self->DespawnCash(number.Get());
    });
}

// TilterControl

void TilterControl::Awake() {
    // This rotation is the rest pose: OnEnable puts it back and BackAtRest measures against it.
    if (Tolvane::Tilter* t = tilter.Get()) start = t->trans()->localRotation();
}

void TilterControl::OnEnable() {
    Tolvane::Tilter* t = tilter.Get();
    if (!t) return;
    t->Revert();
    t->trans()->SetLocalRotation(start);
    StartCoroutine(MainRoutine(Engine::Ref<TilterControl>(this)));
}

namespace {
struct BackAtRest {
    Engine::Ref<TilterControl> control;
    bool operator()() const {
        // A missing control or tilter counts as at rest, which ends the wait and lets the routine
        // leave.
        if (!control || !control->tilter) return true;
        // The tolerance of 1 degree is needed because a moving tilter may pass its start rotation
        // between two checks without matching it exactly.
        return Engine::Quaternion::Angle(control->tilter->trans()->localRotation(), control->start) < 1.0f;
    }
};
}  // namespace

Engine::Routine TilterControl::MainRoutine(Engine::Ref<TilterControl> self) {
    if (!self) co_return;
    co_await Engine::WaitForSeconds(self->waitTime.Rnd());
    while (self && self->tilter) {
        self->tilter->SetEnabled(true);
        co_await Engine::WaitForSeconds(self->waitTime.Rnd());
        if (!self || !self->tilter) co_return;
        // The tilter is switched off only near its start rotation, so it does not stop at a
        // visible slant during the pause.
        Engine::WaitUntil rest{BackAtRest{self}};
        co_await rest;
        if (!self || !self->tilter) co_return;
        self->tilter->SetEnabled(false);
        co_await Engine::WaitForSeconds(self->waitTime.Rnd());
    }
}

// PoolUtils

bool PoolUtils::RemovePool(Engine::SceneObject* templateObject) {
    // A null or dead template gives false, the same answer as a live one without a registered
    // pool.
    if (!templateObject || !templateObject->IsAlive()) return false;
    for (const auto& entry : Engine::Pool::Registry()) {
        if (entry.templateId != templateObject->GetInstanceID()) continue;
        Engine::Pool::RemoveFromRegistry(entry.templateId);
        if (Engine::SceneObject* container = entry.container.Get()) Engine::Object::Destroy(container);
        return true;
    }
    return false;
}

void PoolUtils::CleanPools() {
    // auto makes a copy of the registry, so entries can be removed from it while the loops run.
    const auto entries = Engine::Pool::Registry();
    for (const auto& entry : entries) {
        if (!entry.templateObject && entry.container) Engine::Object::Destroy(entry.container.Get());
    }
    for (const auto& entry : entries) {
        // An entry needs both its template and its container. If only the container is gone, the
        // first loop destroys nothing and the entry alone is removed here.
        if (!entry.templateObject || !entry.container) Engine::Pool::RemoveFromRegistry(entry.templateId);
    }
}
