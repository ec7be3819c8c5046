#include "presentation/world/VisualWorld.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "presentation/world/IVisualWorldRootObject.h"
#include "presentation/world/RoomController.h"

ENGINE_REFLECT(VisualWorld) { reflect.Base<Engine::Behaviour>(); }

std::vector<IVisualWorldRootObject*> VisualWorld::rootObjects() {
    if (!rootObjectsFound) {
        for (IVisualWorldRootObject* root : GetComponentsInChildren<IVisualWorldRootObject>(true)) {
            _rootObjects.emplace_back(dynamic_cast<Engine::Component*>(root));
        }
        rootObjectsFound = true;
    }
    std::vector<IVisualWorldRootObject*> live;
    for (const auto& ref : _rootObjects) {
        if (auto* root = dynamic_cast<IVisualWorldRootObject*>(ref.Get())) live.push_back(root);
    }
    return live;
}

RoomController* VisualWorld::rooms() {
    if (!_rooms) _rooms = Engine::Ref<RoomController>(GetComponentInChildren<RoomController>(true));
    return _rooms.Get();
}

void VisualWorld::PreInit() {
    for (IVisualWorldRootObject* root : rootObjects()) {
        root->SetVisualWorld(this);
        root->PreInit();
    }
}

void VisualWorld::Init() {
    for (IVisualWorldRootObject* root : rootObjects()) root->Init();
}
