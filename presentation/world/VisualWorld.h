#pragma once
// VisualWorld: the root of the three-dimensional side of the current world.
// - PreInit(): hands itself to every IVisualWorldRootObject among its descendants (switched-off
//   objects included, hierarchy order, collected once) and calls their PreInit.
// - Init(): calls Init on each of them.
// - rooms(): the RoomController among the descendants (switched-off objects included), cached.
// Main thread only.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class IVisualWorldRootObject;
class RoomController;

class VisualWorld : public Engine::Behaviour {
public:
    VisualWorld() = default;
    VisualWorld(const VisualWorld& other) : Behaviour(other) {}

    // The live ones among those collected.
    std::vector<IVisualWorldRootObject*> rootObjects();
    RoomController* rooms();

    void PreInit();
    void Init();

private:
    std::vector<Engine::Ref<Engine::Component>> _rootObjects;
    bool rootObjectsFound = false;
    Engine::Ref<RoomController> _rooms;
};
