#pragma once
// FlyingCashController: the income numbers that float up in the shown room.
// - Init() (from the visual world): follows the room controller's onRoomChanged and starts the
//   spawn loop.
// - The loop, forever: wait 2 s of game time scaled by the room's FlyingCashFreq (x2 above 1, so
//   one number a second while sped up; held while no room was shown), wait while a refresh holds
//   spawning, wait while the room may not spawn, then spawn one number when the income is above 0.
// - OnRoomChanged(room): leaves the old room's camera events, takes the new room's camera, income
//   node (incomeParam in the current world) and FlyingCashFreq, follows its camera events, and
//   refreshes with 0.35 s.
// - RefreshAndDelaySpawn(time): every number in flight goes back to the pool, spawning is held,
//   the previous hold is dropped, and `time` seconds of game time later the size is recomputed and
//   spawning goes on. RefreshAndDelaySpawn() (0.35 s) is the camera events' handler.
// - SpawnCash(start): nothing without a locator, a room camera or an income node. s = size times
//   the locator's scale x; the number is taken from the pool at the locator plus s times a random
//   offset in [offsetMin, offsetMax] (x, y, z drawn in that order), facing the camera, under the
//   controller, scaled s; it shows the income, wobbles to the side IsPreviousEntriesDuplicated
//   says, and goes back to the pool when its tween completes or is killed or when it is seen by
//   no camera.
// - IsPreviousEntriesDuplicated(): not reversed, reversed, then random sides never three alike in
//   a row.
// - UpdateSize(): orthographic: orthoScaleMultiplier * size^orthoPowerFactor / commonDenominator;
//   perspective: distance to the locator * scaleMultiplier * fov^powerFactor / commonDenominator.
//   Without a camera, or in perspective without a locator, the size stays.
// - DespawnCash(fc): once per number in flight: its tweens killed, back to the pool.
#include <map>

#include "economy/parameters/IParameter.h"
#include "economy/parameters/ParameterSelector.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/RingQueue.h"
#include "platform/time/Routine.h"
#include "presentation/world/IVisualWorldRootObject.h"

class AbstractRoom;
class FlyingCash;
class RoomController;

struct CashProperties {
    Engine::Ref<FlyingCash> prefab;
    float speed = 1.0f;
    float totalLength = 1.0f;
    float totalTime = 1.0f;
    float verticalLength = 1.0f;
    float horizontalLength = 0.0f;
};

class FlyingCashController : public VisualWorldRootObject {
public:
    using CashProperties = ::CashProperties;

    FlyingCashController() = default;
    FlyingCashController(const FlyingCashController& other);
    ~FlyingCashController() override;

    static constexpr float SpawnSeconds = 2.0f;
    static constexpr float RefreshSeconds = 0.35f;

    float commonDenominator = 100.0f;
    float scaleMultiplier = 0.5f;
    float powerFactor = 4.0f;
    float orthoScaleMultiplier = 0.2f;
    float orthoPowerFactor = 4.0f;
    Engine::Vector3 offsetMin;
    Engine::Vector3 offsetMax;
    CashProperties cashProperties;
    // The pool's template (the pool is keyed by it).
    Engine::Ref<Engine::SceneObject> objectPool;
    Vesk::ParameterSelector incomeParam;
    Engine::RingQueue<int> previousInstances;
    float size = 0.0f;
    bool locked = false;

    void Init() override;
    void OnRoomChanged(AbstractRoom* room);
    void UpdateParameters(AbstractRoom* room);
    void RefreshAndDelaySpawn() { RefreshAndDelaySpawn(RefreshSeconds); }
    void RefreshAndDelaySpawn(float time);
    void ClearFlyingCash();
    void DespawnCash(FlyingCash* fc);
    void UpdateSize();
    void SpawnCash(float start);
    bool IsPreviousEntriesDuplicated();
    static Engine::Vector3 RandomVector(const Engine::Vector3& a, const Engine::Vector3& b);

    AbstractRoom* currentRoom() const { return _currentRoom.Get(); }
    Engine::Camera* currentCamera() const { return _currentCamera.Get(); }
    const Vesk::ParameterPtr& incomeParameter() const { return _incomeParameter; }
    const Vesk::ParameterPtr& speedParameter() const { return _speedParameter; }
    int ActiveCount() const { return static_cast<int>(activeCashes.size()); }
    std::vector<FlyingCash*> ActiveCashes() const;
    // The spawn wait's time scale: 0 before a room was shown, 2 while it is sped up, else 1.
    float SpawnTimeScaleNow() const;

protected:
    void OnDestroy() override;

private:
    static Engine::Routine SpawnRoutine(Engine::Ref<FlyingCashController> self);
    static Engine::Routine DelaySpawn(Engine::Ref<FlyingCashController> self, float time);
    void LeaveRoom();

    std::map<Engine::InstanceId, Engine::Ref<FlyingCash>> activeCashes;
    Engine::Ref<RoomController> roomController;
    Engine::Ref<AbstractRoom> _currentRoom;
    Engine::Ref<Engine::Camera> _currentCamera;
    Vesk::ParameterPtr _incomeParameter;
    Vesk::ParameterPtr _speedParameter;
    Engine::RoutineHandle delaySpawnRoutine;
    bool following = false;
};
