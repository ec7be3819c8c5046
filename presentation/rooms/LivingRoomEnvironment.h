#pragma once
// The living room's environments and furniture.
// - LivingRoomEnvironment: the root of one living environment's template (env). Its room
//   objects are every LivingRoomObject below it, its pivot the first RoomCameraPivot below
//   (switched-off ones included). OnNewlyCreated() tells each room object.
// - LivingRoomObject: one piece of furniture's visual. AutoShow: with an item, shown while the
//   item is selected; without one but with a default group, shown while no item of that group
//   and environment is selected (the default stands in); else hidden. Appearance animations
//   (LivingRoomObjectAnimator objects below) run only for a live change. OnItemUpgraded turns
//   the room camera to cameraTiltX (clamped into its pivot's turn range) when needCameraTilt: at
//   once, with a 0.1 s tween that holds the camera's transition lock while it runs.
// - LivingRoomObjectAnimator: marks an appearance animation.
#include <vector>

#include "economy/items/LivingLife.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingItemGroup.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "presentation/rooms/AbstractRoomObject.h"

class LivingRoom;
class RoomCameraPivot;
namespace Vesk {
class Upgradable;
}

class LivingRoomObject : public AbstractRoomObject<LivingRoom> {
public:
    LivingRoomObject() = default;
    LivingRoomObject(const LivingRoomObject& other)
        : AbstractRoomObject<LivingRoom>(other),
          item(other.item),
          defaultItemGroup(other.defaultItemGroup),
          defaultEnv(other.defaultEnv),
          needCameraTilt(other.needCameraTilt),
          cameraTiltX(other.cameraTiltX) {}
    ~LivingRoomObject() override;

    Engine::Ref<LivingItem> item;
    LivingItemGroup defaultItemGroup = LivingItemGroup::None;
    Engine::Ref<LivingEnv> defaultEnv;
    bool needCameraTilt = false;
    float cameraTiltX = 0.0f;

    void OnNewlyCreated();
    bool AutoShow(bool animated);
    void Show(bool b, bool animated);
    void SetAnimators(bool on);
    bool IsOfSameGroup(const LivingItem& other) const;
    void OnItemSelectionChanged() { AutoShow(true); }
    void OnItemUpgraded(Vesk::Upgradable& u);

protected:
    void OnDisable() override { SetAnimators(false); }
    void OnDestroy() override { Unsubscribe(); }

private:
    bool ShouldShow();
    void Unsubscribe();

    std::vector<Engine::Ref<LivingItem>> selectionSources;
    Engine::Ref<LivingItem> upgradeSource;
    Engine::Tween::Tween tiltTween;
};

class LivingRoomObjectAnimator : public Engine::Behaviour {};

class LivingRoomEnvironment : public AbstractRoomObject<LivingRoom> {
public:
    LivingRoomEnvironment() = default;
    LivingRoomEnvironment(const LivingRoomEnvironment& other) : AbstractRoomObject<LivingRoom>(other), env(other.env) {}

    Engine::Ref<LivingEnv> env;

    std::vector<LivingRoomObject*> RoomObjects() const { return GetComponentsInChildren<LivingRoomObject>(true); }
    RoomCameraPivot* SelfCamPivot() const;
    void OnNewlyCreated();
};
