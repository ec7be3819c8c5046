#pragma once
// VisualWorld: the root of the three-dimensional side of the current world.
// - PreInit(): hands itself to every IVisualWorldRootObject among its descendants (switched-off
//   objects included, hierarchy order, collected once) and calls their PreInit.
// - Init(): calls Init on each of them.
// - rooms(), flyingCashController(): the RoomController and the FlyingCashController among the
//   descendants (switched-off objects included), found at first use and cached.
// - OnWorldChanged(world) (bound in the scene to a WorldSetListener): stores the world, then
//   CheckOffline(), then CheckSkinColor().
// - CheckOffline(): one frame later, when ShouldCheckOffline(): info "CheckOffline: Offline time
//   {0}" with the world's absence in seconds, then the world's offline income for it; below 1
//   gold "CheckOffline: No Bonus", else the offline popup with the amount. The deferred check
//   dies with the visual world's object.
// - ShouldCheckOffline(): false, with an error line, without a world ("CheckOffline: No world"),
//   while the world is not Operating ("CheckOffline: CurrentState is <state>. No offline"), and
//   while an advert shows or showed within 10 s ("CheckOffline: Ads is showing. No offline").
// - CheckSkinColor(): a world whose saved skin colour is None gets the skin-colour popup (not
//   animated, not dismissing the current popup, pausing it).
// - On resume: a device clock earlier than the world's last active time logs "Time cheat
//   detected" and ends every running power-up within a second; then CheckOffline(). Nothing on
//   pause.
// Main thread only.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace Vesk {
class World;
}
class IVisualWorldRootObject;
class RoomController;
class FlyingCashController;

class VisualWorld : public Engine::Behaviour {
public:
    VisualWorld() = default;
    VisualWorld(const VisualWorld& other) : Behaviour(other) {}

    // The live ones among those collected.
    std::vector<IVisualWorldRootObject*> rootObjects();
    RoomController* rooms();
    FlyingCashController* flyingCashController();
    Vesk::World* World() const;

    void PreInit();
    void Init();
    void OnWorldChanged(Vesk::World* world);
    void CheckOffline();
    bool ShouldCheckOffline();
    void CheckSkinColor();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static Engine::Routine DeferredOfflineCheck(Engine::Ref<VisualWorld> self);
    void OfflineCheckNow();

    std::vector<Engine::Ref<Engine::Component>> _rootObjects;
    bool rootObjectsFound = false;
    Engine::Ref<RoomController> _rooms;
    Engine::Ref<FlyingCashController> _flyingCashController;
    Engine::Ref<Vesk::World> world;
};
