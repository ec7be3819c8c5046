#include "content/scenes/GameScene.h"

#include "content/scenes/GameContent.h"
#include "content/scenes/HeadlessStatus.h"
#include "content/scenes/VideoButtonTemplate.h"
#include "economy/world/MiscController.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRegistry.h"
#include "presentation/world/RoomController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "presentation/world/VisualWorld.h"
#include "services/ads/AdsConsole.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "services/store/ProductButton.h"
#include "services/store/PurchaseListener.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/main/UIViewsController.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"
#include "ui/tutorial/TutorialUI.h"

namespace GameScene {
namespace {

// Until the shop exists: one diamond pack for sale beside the video button. A purchase writes the
// status line "Purchased: <id>" on success, as the shop's success effect will.
void BuildGemPackButton(Engine::Transform* parent) {
    using Engine::UI::RectTransform;
    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<RectTransform>("GemPackButton", parent);
    auto* rect = static_cast<RectTransform*>(root->transform());
    rect->SetAnchorMin({1.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    rect->SetPivot({1.0f, 0.0f});
    rect->SetSizeDelta({200.0f, 200.0f});
    rect->SetAnchoredPosition({-280.0f, 40.0f});
    root->AddComponent<Engine::UI::Image>()->SetColor(Engine::Color{0.2f, 0.8f, 0.9f, 1.0f});
    Engine::SceneObject* label = Engine::SceneObject::CreateWithTransform<RectTransform>("Price", root->transform());
    auto* labelRect = static_cast<RectTransform*>(label->transform());
    labelRect->SetAnchorMin({0.0f, 0.0f});
    labelRect->SetAnchorMax({1.0f, 1.0f});
    labelRect->SetOffsetMin({0.0f, 0.0f});
    labelRect->SetOffsetMax({0.0f, 0.0f});
    auto* text = label->AddComponent<Engine::UI::Text>();
    text->SetFontSize(40);
    text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText("80 diamonds");
    root->AddComponent<ProductButton>()->productId = "gem_pack_1";
    auto* listener = root->AddComponent<PurchaseListener>();
    listener->onPurchased.AddListener(root, "Status", [](Inventory::Product* product) {
        if (product) Engine::Log::Info("Purchased: " + product->ID() + " (+" + std::to_string(product->GemBonus()) + " diamonds)");
    });
}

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

    // The screen-space interface: the adverts console (shown on the plugin's request) and, until
    // the screens bring their own video offers, one rewarded button in the corner.
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* canvasObject = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Canvas");
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    Engine::SceneObject* console =
        Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("AdsConsole", canvasObject->transform());
    console->AddComponent<AdsConsole>();
    console->SetActive(false);
    VideoButtonTemplate::Build(canvasObject->transform(), Mediation::RewardType::Gold);
    BuildGemPackButton(canvasObject->transform());
}

}  // namespace

void Register() {
    GameContent::LinkAssetTypes();
    Engine::SceneRegistry::Register(BootstrapName, &BuildBootstrap);
    Engine::SceneRegistry::Register(Name, &BuildGame);
}

}  // namespace GameScene
