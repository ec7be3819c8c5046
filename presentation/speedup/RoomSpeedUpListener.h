#pragma once
// RoomSpeedUpListener: carries its room's "AnimSpeed" to everything that moves below it.
// - Enabled: inside a room, its handler leaves and rejoins the room's AnimSpeed Changed, and the
//   room's current speed is applied, forced (also when it equals SpeedMult). Outside a room it
//   keeps its multiplier and subscribes to nothing. Disabled: unsubscribed; the targets keep the
//   speed they last received.
// - On every change of AnimSpeed: applied when it differs from SpeedMult.
// - Applying m (SetSpeedMult): every target gets m times its speed as first seen (animators'
//   speed, quick tweens' speed scale through SetSpeed, particles' simulation speed and, with
//   affectParticlesEmission, their emission rate multiplier, TweenSpeedups' time scale), in that
//   order of lists, missing entries skipped; then OnDataChangedEvent (this, 0xFFFF, m) and
//   onSpeedChanged(m). A first sight is read once and kept by the target's instance id, never by
//   address, so a destroyed target's entry cannot be taken by a new object.
// - ForceSpeed(f): SpeedMult = f at once, whatever the room says; the room's next change wins.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "components/quick/QuickAnimBase.h"
#include "economy/parameters/IParameter.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/speedup/TweenSpeedup.h"

class RoomSpeedUpListener : public AbstractRoomObject<>, public IDataProvider {
public:
    using SpeedEvent = Engine::SceneEvent<float>;
    // Which speed of a target a default belongs to.
    enum class SpeedKind : std::int32_t { Animator, QuickAnim, Simulation, Emission, TweenScale };
    using SpeedKey = std::pair<Engine::InstanceId, SpeedKind>;

    RoomSpeedUpListener() = default;
    RoomSpeedUpListener(const RoomSpeedUpListener& other);
    ~RoomSpeedUpListener() override;

    std::vector<Engine::Ref<Engine::Animation::Animator>> targetAnimators;
    std::vector<Engine::Ref<Tolvane::QuickAnimBase>> targetQuickAnims;
    std::vector<Engine::Ref<Engine::Render::ParticleSystem>> targetParticles;
    std::vector<Engine::Ref<TweenSpeedup>> targetTweenSpeedups;
    bool affectParticlesEmission = false;
    SpeedEvent onSpeedChanged;
    std::map<SpeedKey, float> defaultSpeedDict;
    DataChangedEvent OnDataChangedEvent;

    float SpeedMult() const { return _speedMult; }
    void SetSpeedMult(float m);
    void UpdateSpeed(bool force);
    void UpdateSpeed(Vesk::IParameter& param) { UpdateSpeed(param, false); }
    void UpdateSpeed(Vesk::IParameter& param, bool force);
    void UpdateSpeed(float newSpeedMult, bool force);
    void ForceSpeed(float f) { SetSpeedMult(f); }
    void UpdateSpeedTargets();
    // Fills the four lists with every target found below the listener (the editor's reset).
    void CollectTargets();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(float)); }
    Engine::Any GetData() override { return Engine::Any(_speedMult); }
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimSpeedChanged(Vesk::IParameter& param) { UpdateSpeed(param, false); }
    float GetOrCacheDefaultSpeed(Engine::InstanceId id, SpeedKind kind, float current);
    void Unsubscribe();

    float _speedMult = 1.0f;
    Vesk::ParameterPtr subscribed;
};
