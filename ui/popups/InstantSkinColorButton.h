#pragma once
// InstantSkinColorButton: sets the current world's skin colour in one press; its indicator shows
// while the world wears that colour (it follows the world's colour while enabled).
#include "economy/world/WorldPersistentData.h"
#include "platform/core/Behaviour.h"
#include "economy/world/World.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"


class InstantSkinColorButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> descImg;
    ::SkinColor skinColor = ::SkinColor::None;
    Engine::Ref<Engine::SceneObject> selectedIndicator;

    Vesk::World* World() const { return world.Get(); }

    void OnPressed();
    void UpdateSelected();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlisten();

    Engine::Ref<Vesk::World> world;
    Engine::Ref<Vesk::World> listened;
};
