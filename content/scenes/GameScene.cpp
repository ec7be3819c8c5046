#include "content/scenes/GameScene.h"

#include "content/scenes/GameContent.h"
#include "content/scenes/HeadlessStatus.h"
#include "economy/world/MiscController.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRegistry.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "ui/main/UIViewsController.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"
#include "ui/tutorial/TutorialUI.h"

namespace GameScene {
namespace {

void BuildBootstrap(Engine::Scene&) {
    Engine::SceneObject* services = Engine::SceneObject::Create("Services");
    services->AddComponent<Executor>();
    services->AddComponent<MainThreadExecutor>();
    services->AddComponent<HeadlessStatus>();
}

void BuildGame(Engine::Scene&) {
    Engine::SceneObject* controllerObject = Engine::SceneObject::Create("Universe Controller");
    auto* controller = controllerObject->AddComponent<UniverseController>();
    controller->universalUpdateInterval = 1.0f;
    controller->universe = Engine::Resources::Load<Universe>("Universe");

    Engine::SceneObject* visual = Engine::SceneObject::Create("Visual World");
    visual->AddComponent<VisualWorld>();
    visual->AddComponent<RoomController>();

    Engine::SceneObject* interface = Engine::SceneObject::Create("Interface");
    interface->AddComponent<UIViewsController>();
    Engine::SceneObject* tutorial = Engine::SceneObject::Create("Tutorial", interface->transform());
    tutorial->AddComponent<TutorialUI>();
    Engine::SceneObject* popups = Engine::SceneObject::Create("Popups", interface->transform());
    popups->AddComponent<PopupController>();
    Engine::SceneObject* rating = Engine::SceneObject::Create("Rating Popup", popups->transform());
    rating->AddComponent<RatingPopup>();
    rating->SetActive(false);

    // The rating question comes once the third Career generator (the shoe factory, or the
    // jewellery for a chosen woman) reaches level 10: about half an hour in, when the game has shown
    // what it is.
    Engine::SceneObject* misc = Engine::SceneObject::Create("Misc");
    auto* rate = misc->AddComponent<MiscController>();
    rate->selectors = {{GeneratorSelector{"World1", "AspectCareer", "Generator3"}, 10}};
    rate->forceFemaleSelectors = {{GeneratorSelector{"World2", "AspectCareer", "Generator3"}, 10}};
}

}  // namespace

void Register() {
    GameContent::LinkAssetTypes();
    Engine::SceneRegistry::Register(BootstrapName, &BuildBootstrap);
    Engine::SceneRegistry::Register(Name, &BuildGame);
}

}  // namespace GameScene
