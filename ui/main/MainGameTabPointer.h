#pragma once
// MainGameTabPointer: one tab button of the panel. Its target (ITabPointerTarget: an aspect, the
// booster manager or the living life of the current world) decides whether the button is locked
// and whether its notification dot shows; OnWorldChanged re-targets it (Living: the living life,
// Upgrade: the booster manager, otherwise the aspect of its type) and follows the target's change
// and notify events, leaving the old target's first. A target's empty icon keeps the template's.
// The press (RequestSelect) asks the panel, then plays the button sound.
#include "economy/items/ITabPointerTarget.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/TabGroup.h"

namespace Vesk {
class World;
}

class MainGameTabPointer : public TabPointer {
public:
    MainGameTabPointer() = default;
    MainGameTabPointer(const MainGameTabPointer& other);
    ~MainGameTabPointer() override;

    Engine::Ref<Engine::SceneObject> offState;
    Engine::Ref<Engine::SceneObject> onState;
    Engine::Ref<Engine::SceneObject> lockedState;
    Engine::Ref<Engine::UI::Image> iconOn;
    Engine::Ref<Engine::UI::Image> iconOff;
    Engine::Ref<Engine::SceneObject> noti;
    MainGameTabs::TabType TabType = MainGameTabs::TabType::None;

    ITabPointerTarget* Target() const;
    Engine::Object* TargetObject() const { return target.Get(); }
    bool IsUnlocked() const;

    void RequestSelect() override;
    void SetSelected(bool selected) override;
    void OnWorldChanged(Vesk::World* world);
    void UpdateState();
    void UpdateNoti();

protected:
    void OnDestroy() override;

private:
    void InitVisual();
    void LeaveTarget();

    Engine::Ref<Engine::Object> target;
};
