#pragma once
// IUniverseScene: what the universe controller starts around the model, in the layers above the
// economy: the visual world, the interface, the tutorial and the shop's purchase queues. The
// controller keeps the order of the steps; the game's composition root implements them
// (content/scenes/UniverseScene) and installs one for the process with
// UniverseController::SetScene before the first game scene is built.
#include <string>

#include "platform/core/Ref.h"

class UniverseController;
// The controller's own accessors name these two classes of the presentation and the interface.
class VisualWorld;
class UIViewsController;

class IUniverseScene {
public:
    virtual ~IUniverseScene() = default;

    // The scene's collaborators, looked up once into the controller's cache (an empty or dead
    // cache is filled again).
    virtual ::VisualWorld* VisualWorldOf(Engine::Ref<Engine::Object>& cache) = 0;
    virtual ::UIViewsController* ViewsOf(Engine::Ref<Engine::Object>& cache) = 0;

    // Start-up, after the universe's PreInit: the visual world's PreInit, then the interface's.
    virtual void PreInit(UniverseController& controller) = 0;
    // After the universe's Init: the visual world's Init, then the interface's.
    virtual void Init(UniverseController& controller) = 0;
    // After start-up and after every world switch: the living room is selected, the tutorial begins.
    virtual void Begin(UniverseController& controller) = 0;
    // Once started: the shop's queues get the controller's handlers (which delivers what waits).
    virtual void ConnectShop(UniverseController& controller) = 0;
    // The controller goes: later purchases wait for the next game scene.
    virtual void DisconnectShop() = 0;
    // A world switch: the interface is refreshed for the new world.
    virtual void WorldChanged(UniverseController& controller) = 0;
    // The product of this id was granted and saved.
    virtual void Granted(const std::string& productId) = 0;
    // Whether the shop holds a running VIP subscription (for the store-ready log line).
    virtual bool VipSubscribed() = 0;
};
