#pragma once
// UniverseScene: the game's steps around the universe controller's model, which reach the visual
// world, the interface, the tutorial and the shop (IUniverseScene has their order). Install() makes
// it the scene of every universe controller of the process; the scenes' registration calls it.
#include "economy/world/IUniverseScene.h"

class UniverseScene final : public IUniverseScene {
public:
    static void Install();

    ::VisualWorld* VisualWorldOf(Engine::Ref<Engine::Object>& cache) override;
    ::UIViewsController* ViewsOf(Engine::Ref<Engine::Object>& cache) override;
    void PreInit(UniverseController& controller) override;
    void Init(UniverseController& controller) override;
    void Begin(UniverseController& controller) override;
    void ConnectShop(UniverseController& controller) override;
    void DisconnectShop() override;
    void WorldChanged(UniverseController& controller) override;
    void Granted(const std::string& productId) override;
    bool VipSubscribed() override;
};
