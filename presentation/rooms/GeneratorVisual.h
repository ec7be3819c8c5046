#pragma once
// Generator visuals of an aspect room: one prop per generator, the selected one shown.
// - GeneratorVisual: the prop of one generator; its pivot is the first RoomCameraPivot on it or
//   below (switched-off ones included). TryShow / TryHide switch its object when it is not already.
// - SelectedGeneratorVisual (a static room object): its visuals are copies of the world's
//   RoomResources visual templates for the room's aspect, rebuilt at every world change. On
//   showing the room and on every change of the aspect's selected generator, UpdateVisual shows
//   the visual of the selected generator (else the first one with useFirstVisualIfNone), hiding
//   the others, and moves the camera in 0.35 s to the pose template inside it (the room's
//   authored pose when it has none).
#include <vector>

#include "economy/items/Generator.h"
#include "platform/core/Ref.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/world/IRoomObject.h"

class AspectRoom;
class RoomCameraPivot;

class GeneratorVisual : public AbstractRoomObject<AspectRoom> {
public:
    GeneratorVisual() = default;
    GeneratorVisual(const GeneratorVisual& other) : AbstractRoomObject<AspectRoom>(other), generator(other.generator) {}

    Engine::Ref<Generator> generator;

    RoomCameraPivot* SelfCamPivot() const;
    bool isShowing() const { return sceneObject()->activeSelf(); }
    void TryShow();
    void TryHide();
};

class SelectedGeneratorVisual : public AbstractRoomObject<AspectRoom>, public IStaticRoomObject {
public:
    SelectedGeneratorVisual() = default;
    SelectedGeneratorVisual(const SelectedGeneratorVisual& other)
        : AbstractRoomObject<AspectRoom>(other), useFirstVisualIfNone(other.useFirstVisualIfNone) {}
    ~SelectedGeneratorVisual() override;

    bool useFirstVisualIfNone = true;
    std::vector<Engine::Ref<GeneratorVisual>> vizs;

    GeneratorVisual* ActiveVisual() const { return activeVisual.Get(); }
    void InstantiateVizs();
    void UpdateVisual(bool animated);
    void OnSelectedGeneratorChanged() { UpdateVisual(true); }

    void OnRoomActivated() override { UpdateVisual(false); }
    void OnRoomDeactivated() override {}
    void PreWorldChanged(Vesk::World* world) override;
    void PostWorldChanged(Vesk::World* world) override;
    bool IsInvalidStaticObj() const override { return false; }

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe();

    Engine::Ref<GeneratorVisual> activeVisual;
    Engine::Ref<::Aspect> subscribed;
};
