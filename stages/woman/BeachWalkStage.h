#pragma once
// The beach walk: the woman walks and runs along the stage's local x without end. She covers a
// fixed range; past its far end she is put back by its length with every module still on screen,
// and the scenery ahead is filled with modules (sand, water) drawn by weight from templates.
// Modules may carry triggers whose scene events fire while she is past them. Across the jump the
// room camera's moving pivot is snapped, so the camera does not sweep.
//
// - Distances: 0 lies at stage-local x = moveRange b and grows towards moveRange a.
// - BeachWalkModuleGroup: a group's live modules are pooled under its parent. Its fill loop stops
//   after kMaxFillSteps modules, and a group without a template of positive weight fills nothing;
//   each is reported once per group as a scene error (scene data that would hang the frame or
//   draw none).
// - Placement moves modules along world x only (the scenes keep the stage's x on world x).
// - Nothing handles being hidden: inactive, nothing advances; shown again, it continues.
#include <cstdint>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/rooms/AspectRoom.h"

class BeachWalkModule;
class BeachWalkWoman;
struct BeachWalkModuleGroup;

class BeachWalkStage : public AbstractRoomObject<AspectRoom> {
public:
    enum class ModuleType : std::int32_t { Sand = 0, Water = 1 };

    BeachWalkStage();
    BeachWalkStage(const BeachWalkStage& other);
    ~BeachWalkStage() override;

    Engine::Ref<BeachWalkWoman> woman;
    Engine::Ref<Engine::Transform> womanLineLocator;
    Tolvane::RangeFloat moveRange{-20.0f, 10.0f};
    float walkSpeed = 5.0f;
    float runSpeed = 10.0f;
    Tolvane::RangeFloat runTimeRange{8.0f, 15.0f};
    Tolvane::RangeFloat walkTimeRange{4.0f, 7.0f};
    Engine::Ref<Engine::Transform> modulePrefabParent;
    float viewAheadDistance = 4.0f;
    std::vector<BeachWalkModuleGroup> moduleGroups;

    bool IsWalking() const { return _isWalking; }
    float StateTimeLeft() const { return _stateTimeLeft; }
    float CurrentDistance() const { return _currentDistance; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s; }
    float MaxMoveDistance() const;

    float CalcPosDistance(const Engine::Vector3& position) const;
    float CalcPosX(const Engine::Vector3& position) const;
    float CalcXDistance(float x) const;
    Engine::Vector3 CalcPosByDistance(float d) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void JumpBack();
    void MoveWoman();
    void FireTriggers();

    bool _isWalking = false;
    float _stateTimeLeft = 0.0f;
    float _currentDistance = 0.0f;
    float _timeScale = 1.0f;
};

class BeachWalkTrigger : public Engine::Behaviour {
public:
    Engine::SceneEvent<> onTrigger;
    Engine::SceneEvent<> onTriggerReset;

    bool IsTriggered() const { return _isTriggered; }
    void SetIsTriggered(bool value) { _isTriggered = value; }

    void Trigger() { onTrigger.Invoke(); }
    void TriggerReset() { onTriggerReset.Invoke(); }
    float GetDistance(const BeachWalkStage& stage) const { return stage.CalcPosDistance(transform()->position()); }

private:
    bool _isTriggered = false;
};

class BeachWalkModule : public Engine::Behaviour {
public:
    BeachWalkModule() = default;
    // A copy finds its own triggers.
    BeachWalkModule(const BeachWalkModule& other)
        : Engine::Behaviour(other),
          weight(other.weight),
          width(other.width),
          triggerExtraWidth(other.triggerExtraWidth),
          moduleType(other.moduleType) {}

    float weight = 1.0f;
    float width = 5.0f;
    float triggerExtraWidth = 5.0f;
    BeachWalkStage::ModuleType moduleType = BeachWalkStage::ModuleType::Sand;
    Tolvane::RangeFloat DistanceRange;
    Tolvane::RangeFloat TriggerDistanceRange;

    const std::vector<Engine::Ref<BeachWalkTrigger>>& Triggers();
    float CalculateDistance(const BeachWalkStage& stage, bool nearestCorner) const;
    void PlaceAtDistance(const BeachWalkStage& stage, float distance, bool nearestCorner);
    void UpdateDistanceRange(const BeachWalkStage& stage);
    bool IsDistanceInBounds(float d) const;
    bool IsTriggerDistanceInBounds(float d) const;
    bool GetIsVisible() const;
    void OnSpawned();

private:
    std::vector<Engine::Ref<BeachWalkTrigger>> _triggers;
    bool _triggersFound = false;
};

struct BeachWalkModuleGroup {
    static constexpr int kMaxFillSteps = 256;

    Engine::Ref<Engine::Transform> parent;
    Tolvane::RangeFloat spacingRange{0.0f, 4.0f};
    BeachWalkStage::ModuleType moduleType = BeachWalkStage::ModuleType::Sand;
    std::vector<Engine::Ref<BeachWalkModule>> modulePrefabs;
    std::vector<Engine::Ref<BeachWalkModule>> modules;

    void LoadModules(const std::vector<BeachWalkModule*>& templates);
    void Clear();
    void LoopSpawn(const BeachWalkStage& stage);
    BeachWalkModule* SpawnModule(const BeachWalkStage& stage, const BeachWalkModule& moduleTemplate);
    void DespawnModule(BeachWalkModule* module);

private:
    bool reportedNoTemplate_ = false;
    bool reportedRunaway_ = false;
};

class BeachWalkWoman : public Engine::Behaviour {
public:
    static constexpr const char* VALUE_WALK = "walk";

    Engine::Ref<Engine::Animation::Animator> animator;

    void SetWalking(bool walk);
};
