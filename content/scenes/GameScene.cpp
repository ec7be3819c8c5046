#include "content/scenes/GameScene.h"

#include <functional>
#include <string>

#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/LeisureStageBuilders.h"
#include "content/scenes/StageBuilders.h"
#include "content/scenes/WomanOutingStageBuilders.h"
#include "content/scenes/VillaSeasideStageBuilders.h"
#include "content/scenes/WomanStageBuilders.h"
#include "content/scenes/WomanOfficeStageBuilders.h"
#include "content/scenes/WomanLivingStageBuilders.h"
#include "content/scenes/WomanCharacterStageBuilders.h"
#include "content/scenes/WomanLeisureStageBuilders.h"
#include "content/scenes/GameRegistration.h"
#include "content/scenes/HeadlessStatus.h"
#include "content/scenes/LauncherSplash.h"
#include "content/scenes/MainScreenBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/InterfaceBuilders.h"
#include "content/scenes/PopupBuilders.h"
#include "content/scenes/RewardScreens.h"
#ifdef IDLE_DEVTOOLS
#include "content/scenes/devtools/DeveloperObjects.h"
#endif
#include "content/scenes/RoomBuilders.h"
#include "content/scenes/ShopScreens.h"
#include "content/scenes/UiBuilderKit.h"
#include "economy/world/MiscController.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/events/EventListener.h"
#include "foundation/localization/Localizable.h"
#include "foundation/logging/Logger.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRegistry.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/Light.h"
#include "platform/render/TextMesh.h"
#include "presentation/cash/FlyingCash.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/input/InputController.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/GameLight.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/world/RoomController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "presentation/world/VisualWorld.h"
#include "services/ads/AdsConsole.h"
#include "presentation/world/WorldSetListener.h"
#include "ui/main/CommonUI.h"
#include "ui/popups/AbstractPopupController.h"
#include "ui/widgets/AbstractTextSetter.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "services/startup/Bootstrap.h"
#include "services/startup/Launcher.h"
#include "platform/runtime/Log.h"
#include "ui/main/UIViewsController.h"
#include "ui/popups/CharacterSelectionPopup.h"
#include "ui/popups/EscapePropagator.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/tutorial/TutorialUI.h"
#include "ui/widgets/FPS.h"

namespace GameScene {
namespace {

using UiKit::Element;
using UiKit::Label;
using UiKit::Localise;
using UiKit::Panel;
using UiKit::RectOf;

const Engine::Color kBackdrop{0.13f, 0.16f, 0.25f, 1.0f};
const Engine::Color kBarBack{0.25f, 0.28f, 0.38f, 1.0f};
const Engine::Color kBarFill{0.98f, 0.76f, 0.22f, 1.0f};
const Engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Engine::Color kBox{0.96f, 0.96f, 0.96f, 1.0f};
const Engine::Color kInk{0.1f, 0.1f, 0.1f, 1.0f};
const Engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kMan{0.22f, 0.47f, 0.86f, 1.0f};
const Engine::Color kWoman{0.87f, 0.33f, 0.56f, 1.0f};

Engine::UI::Button* CharacterButton(const std::string& name, Engine::SceneObject* parent, float left,
                                    const std::string& glyph, const std::string& key, Engine::Color color) {
    Engine::UI::Image* background = Panel(name, parent, {left, 0.26f}, {left + 0.42f, 0.74f}, color);
    auto* button = background->sceneObject()->AddComponent<Engine::UI::Button>();
    button->SetTargetGraphic(background);
    const std::string sprite = "icon:" + glyph;
    if (!Engine::UI::Sprite::Find(sprite)) Engine::UI::Sprite::Register(sprite, Engine::UI::Sprite::Glyph(glyph));
    Engine::UI::Image* icon = Panel("Icon", background->sceneObject(), {0.2f, 0.35f}, {0.8f, 0.92f}, kWhite);
    icon->SetSprite(sprite);
    icon->SetRaycastTarget(false);
    Localise(Label("Text", background->sceneObject(), {0.0f, 0.05f}, {1.0f, 0.32f}, 64, kWhite, key), key);
    return button;
}

void BuildLauncher(Engine::Scene&) {
    GameRegistration::Require();
    // The services' object: the executors wake first, so that the bootstrap's clock sync and
    // analytics find their host.
    Engine::SceneObject* services = Engine::SceneObject::Create(Bootstrap::ObjectName);
    services->AddComponent<Executor>();
    services->AddComponent<MainThreadExecutor>();
    services->AddComponent<Bootstrap>();
    services->AddComponent<HeadlessStatus>();
    auto* bootstrapped = services->AddComponent<Vesk::EventListener>();
    bootstrapped->eventName = "Bootstraped";

    Engine::SceneObject* launcherObject = Engine::SceneObject::Create("Launcher");
    auto* launcher = launcherObject->AddComponent<Launcher>();
    const Engine::Ref<Launcher> launcherRef(launcher);
    launcher->openCharacterSelection = [](const std::function<void()>& chosen) {
        PopupController* popups = PopupController::Instance();
        if (!popups) {
            Logger::Error("Launcher", "No popup controller for the character selection");
            return false;
        }
        return popups->Show<CharacterSelectionPopup>(true, Engine::Any(chosen), false, true) != nullptr;
    };
    bootstrapped->handler.Add(launcher, "OnBootstrapped", [launcherRef](Vesk::EventType, const Engine::Any&) {
        if (Launcher* target = launcherRef.Get()) target->OnBootstrapped();
    });

    Engine::SceneObject* splash = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Splash");
    auto* splashCanvas = splash->AddComponent<Engine::UI::Canvas>();
    splashCanvas->SetReferenceResolution({1080.0f, 1920.0f});
    Panel("Background", splash, {0.0f, 0.0f}, {1.0f, 1.0f}, kBackdrop);
    Label("Title", splash, {0.05f, 0.55f}, {0.95f, 0.68f}, 128, kWhite, "Idle Life");
    Engine::UI::Image* bar = Panel("Bar", splash, {0.15f, 0.30f}, {0.85f, 0.32f}, kBarBack);
    Engine::UI::Image* fill = Panel("Fill", bar->sceneObject(), {0.0f, 0.0f}, {0.0f, 1.0f}, kBarFill);
    Engine::UI::Text* status = Label("Status", splash, {0.05f, 0.22f}, {0.95f, 0.28f}, 44, kWhite, "Loading...");
    auto* follower = splash->AddComponent<LauncherSplash>();
    follower->launcher = launcherRef;
    follower->fill = Engine::Ref<Engine::UI::RectTransform>(RectOf(fill->sceneObject()));
    follower->status = Engine::Ref<Engine::UI::Text>(status);

    Engine::SceneObject* popups = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Popups");
    auto* popupCanvas = popups->AddComponent<Engine::UI::Canvas>();
    popupCanvas->SetReferenceResolution({1080.0f, 1920.0f});
    popupCanvas->SetSortingOrder(100);
    popups->AddComponent<PopupController>();
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::UI::Image* dim = Panel("CharacterSelectionPopup", popups, {0.0f, 0.0f}, {1.0f, 1.0f}, kDim);
    Engine::SceneObject* popupObject = dim->sceneObject();
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<CharacterSelectionPopup>();
    Engine::UI::Image* box = Panel("Box", popupObject, {0.06f, 0.30f}, {0.94f, 0.70f}, kBox);
    Localise(Label("Title", box->sceneObject(), {0.05f, 0.76f}, {0.95f, 0.95f}, 64, kInk, "Main/Choose your character"),
             "Main/Choose your character");
    // A press marks the character; OK confirms the one marked (and is off until one is).
    Engine::UI::Button* man = CharacterButton("Man", box->sceneObject(), 0.05f, "male", "Main/Man", kMan);
    man->onClick.Bind(popup, "Select", Engine::Any(std::int32_t{0}));
    Engine::UI::Button* woman = CharacterButton("Woman", box->sceneObject(), 0.53f, "female", "Main/Woman", kWoman);
    woman->onClick.Bind(popup, "Select", Engine::Any(std::int32_t{1}));
    Engine::UI::Image* ok = Panel("OK", box->sceneObject(), {0.3f, 0.04f}, {0.7f, 0.2f}, kMan);
    auto* okButton = ok->sceneObject()->AddComponent<Engine::UI::Button>();
    okButton->SetTargetGraphic(ok);
    okButton->onClick.Bind(popup, "Finish");
    Localise(Label("Text", ok->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 56, kWhite, "Common/OK"), "Common/OK");
    const auto tick = [](Engine::UI::Button* button) {
        if (!Engine::UI::Sprite::Find("icon:check")) Engine::UI::Sprite::Register("icon:check", Engine::UI::Sprite::Glyph("check"));
        Engine::UI::Image* mark = Panel("Chosen", button->sceneObject(), {0.72f, 0.72f}, {0.96f, 0.96f}, kWhite);
        mark->SetSprite("icon:check");
        mark->SetRaycastTarget(false);
        return mark->sceneObject();
    };
    const auto target = [](Engine::Object* object, const std::string& member, const std::string& path) {
        DataBinder::BindingTarget binding;
        binding.paths = {path};
        binding.target = DataBinder::Member(Engine::Ref<Engine::Object>(object), member);
        binding.converter.type = DataConverter::Type::Bool;
        return binding;
    };
    Engine::SceneObject* binderObject = Engine::SceneObject::Create("Binder", popupObject->transform());
    binderObject->SetActive(false);
    auto* binder = binderObject->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(popup);
    binder->targets = {target(tick(man), "SetActive", "MaleSelected"), target(tick(woman), "SetActive", "FemaleSelected"),
                       target(okButton, "interactable", "Okable")};
    binder->flag = DataBinder::FlagAll;
    binder->bindOnEnable = true;
    binderObject->SetActive(true);
#ifdef IDLE_DEVTOOLS
    DeveloperObjects::BuildLauncherObjects();
#endif
}

// The gold number that rises from a room's cash anchor, a template of the flying-cash pool.
FlyingCash* BuildFlyingNumber(Engine::Transform* templates) {
    Engine::SceneObject* number = Engine::SceneObject::Create("Flying Number", templates);
    auto* text = number->AddComponent<Engine::Render::TextMesh>();
    text->SetFontSize(40);
    text->SetCharacterSize(0.3f);
    text->SetColor(Palette::Gold);
    text->SetAnchor(Engine::Render::TextAnchor::MiddleCenter);
    text->SetAlignment(Engine::Render::TextAlignment::Center);
    auto* setter = number->AddComponent<SceneTextSetter>();
    setter->replaceTemplate = "+{0}";
    setter->target = text;
    auto* cash = number->AddComponent<FlyingCash>();
    cash->text = text;
    cash->textSetter = Engine::Ref<AbstractTextSetter>(setter);
    return cash;
}

// The visual world: the rooms (Health, Career, Social, then living), the flying cash, the tap
// router and the tap speed-up, and the one light of the game scene.
VisualWorld* BuildVisualWorld() {
    Engine::SceneObject* visual = Engine::SceneObject::Create("Visual World");
    auto* world = visual->AddComponent<VisualWorld>();

    Engine::SceneObject* lightObject = Engine::SceneObject::Create("Sun", visual->transform());
    lightObject->AddComponent<Engine::Render::Light>()->type = Engine::Render::LightType::Directional;
    lightObject->AddComponent<GameLight>();

    Engine::SceneObject* roomsObject = Engine::SceneObject::Create("Rooms", visual->transform());
    auto* rooms = roomsObject->AddComponent<RoomController>();
    for (AspectType type : {AspectType::Health, AspectType::Career, AspectType::Social}) {
        AspectRoom* room = RoomBuilders::BuildAspectRoom(roomsObject->transform(), type);
        EnvironmentBuilders::AddGeneratorVisualHolder(room);
        rooms->aspectRooms.emplace_back(room);
    }
    rooms->livingRoom = RoomBuilders::BuildLivingRoom(roomsObject->transform());

    Engine::SceneObject* templates = Engine::SceneObject::Create("Templates", visual->transform());
    templates->SetActive(false);
    // The faces, hairs, accessories and skins the worlds' appearance resources name; the
    // environments' avatars take their skins from them.
    AvatarBuilder::BuildMedia(Engine::SceneObject::Create("Avatar Media", templates->transform())->transform());
    // The rooms' environments, generator visuals and bubbles, before any room meets its world.
    EnvironmentBuilders::BuildRoomTemplates(templates->transform());
    // The work stages take over their placeholders' names.
    StageBuilders::BuildWorkStages(templates->transform());
    LeisureStageBuilders::BuildLeisureStages(templates->transform());
    VillaSeasideStageBuilders::BuildVillaAndSeaside(templates->transform());
    WomanStageBuilders::BuildWorkStages(templates->transform());
    WomanOutingStageBuilders::BuildOutingStages(templates->transform());
    WomanOfficeStageBuilders::BuildOfficeStages(templates->transform());
    WomanLivingStageBuilders::BuildWomanStages(templates->transform());
    WomanCharacterStageBuilders::BuildCharacterStages(templates->transform());
    WomanLeisureStageBuilders::BuildLeisureStages(templates->transform());
    EnvironmentBuilders::BuildEmojiTemplate(templates->transform());
    FlyingCash* number = BuildFlyingNumber(templates->transform());
    Engine::SceneObject* cashObject = Engine::SceneObject::Create("Flying Cash", visual->transform());
    auto* cash = cashObject->AddComponent<FlyingCashController>();
    cash->objectPool = number->sceneObject();
    cash->incomeParam.name = "IncomeFinal";
    // A number about one unit tall in a room's view of 23 units.
    cash->orthoScaleMultiplier = 8.0f;
    cash->orthoPowerFactor = 1.0f;
    cash->offsetMin = {-1.5f, -0.5f, 0.0f};
    cash->offsetMax = {1.5f, 0.5f, 0.0f};
    cash->cashProperties = {Engine::Ref<FlyingCash>(number), 1.0f, 3.0f, 1.8f, 1.5f, 0.4f};

    Engine::SceneObject* input = Engine::SceneObject::Create("Input", visual->transform());
    input->AddComponent<InputController>();
    auto* taps = input->AddComponent<TapProcessor>();
    // Ease-in: a burst of taps speeds up slowly at first, then fast.
    taps->tapInterpolantCurve = Engine::AnimationCurve({Engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Engine::Keyframe(1.0f, 1.0f, 2.0f, 2.0f)});
    taps->noTapCountdownDuration = 0.5f;
    return world;
}

void BuildGame(Engine::Scene&) {
    GameRegistration::Require();
    Engine::SceneObject* controllerObject = Engine::SceneObject::Create("Universe Controller");
    auto* controller = controllerObject->AddComponent<UniverseController>();
    controller->universalUpdateInterval = 1.0f;
    controller->universe = Engine::Resources::Load<Universe>("Universe");

    VisualWorld* visual = BuildVisualWorld();
    // After the universe controller: enabled once the start world is chosen, it adopts it and
    // binds every room to it; then it follows every switch.
    Engine::SceneObject* listenerObject = Engine::SceneObject::Create("World Listener");
    auto* listener = listenerObject->AddComponent<WorldSetListener>();
    listener->listener.Bind(Engine::Ref<Engine::Object>(visual), "OnWorldChanged");
    listener->listener.Bind(Engine::Ref<Engine::Object>(visual->rooms()), "OnWorldChanged");

    // The rating question comes once the third Career generator (the shoe factory, or the
    // jewellery for a chosen woman) reaches level 10: about half an hour in, when the game has shown
    // what it is.
    Engine::SceneObject* misc = Engine::SceneObject::Create("Misc");
    auto* rate = misc->AddComponent<MiscController>();
    rate->selectors = {{GeneratorSelector{"World1", "AspectCareer", "Generator3"}, 10}};
    rate->forceFemaleSelectors = {{GeneratorSelector{"World2", "AspectCareer", "Generator3"}, 10}};

    // The screen-space interface on the main canvas: its views controller, the main screen (header,
    // bottom tab panel and pages), the tutorial, the adverts console (shown on the plugin's
    // request) and, until the screens bring their own video offers, one rewarded button and one
    // diamond pack under the header.
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* canvasObject = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Canvas");
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvasObject->AddComponent<UIViewsController>();
    MainScreenBuilders::BuildMainScreen(canvasObject);
    // The power-up HUD is one of the views controller's views.
    RewardScreens::BuildPowerupHud(canvasObject->transform());
    Engine::SceneObject* tutorial = Engine::SceneObject::Create("Tutorial", canvasObject->transform());
    auto* tutorialUI = tutorial->AddComponent<TutorialUI>();
    Engine::SceneObject* interfaceTemplates = Engine::SceneObject::Create("Templates", canvasObject->transform());
    interfaceTemplates->SetActive(false);
    Engine::SceneObject* console =
        Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("AdsConsole", canvasObject->transform());
    console->AddComponent<AdsConsole>();
    console->SetActive(false);
    Engine::SceneObject* fps = Element("FPS", canvasObject, {0.02f, 0.95f}, {0.3f, 0.99f});
    auto* fpsText = fps->AddComponent<Engine::UI::Text>();
    fpsText->SetFontSize(40);
    fpsText->SetColor(kWhite);
    fpsText->SetRaycastTarget(false);
    fps->AddComponent<FPS>();
    fps->SetActive(false);
    RewardScreens::BuildTutorialHints(*tutorialUI, interfaceTemplates->transform(), canvasObject->transform());
    RewardScreens::BuildEzMoneyFairy(canvasObject->transform());
    RewardScreens::BuildSpinOpener(canvasObject->transform());

    // The popup layers come after the screen's canvas, drawn and hit above it.
    // The main popup layer answers the back key; the top layer (the VIP popups) is drawn above it.
    auto* mainPopups = PopupBuilders::BuildLayer<PopupController>("Popups", nullptr, 100);
    mainPopups->dismissPopupByBackey = true;
    Engine::SceneObject* popups = mainPopups->sceneObject();
    auto* topPopups = PopupBuilders::BuildLayer<TopPopupController>("Top Popups", nullptr, 110);
    topPopups->dismissPopupByBackey = true;
    // Until their screens come, the popups already opened by the game show their frame, so that
    // the player can read what is asked and close it.
    auto* rating = PopupBuilders::PopupObject(popups, "Rating Popup")->AddComponent<RatingPopup>();
    ShopScreens::BuildRating(*rating, PopupBuilders::BuildFrame(*rating, "Main/Rate us!", {860.0f, 620.0f}).body);
    mainPopups->popups.emplace_back(rating);
    // The offline income, an aspect room's congratulations on a visual-level change, easy money,
    // rewards and the prize wheel.
    RewardScreens::BuildRewardPopups(*mainPopups);
    // The first start's skin colour.
    auto* skin = PopupBuilders::PopupObject(popups, "Skin Color Popup")->AddComponent<SkinColorPopup>();
    ShopScreens::BuildSkinColor(*skin, PopupBuilders::BuildFrame(*skin, "Main/Skin Color", {860.0f, 760.0f}).body);
    mainPopups->popups.emplace_back(skin);
    PopupBuilders::BuildQuitPopup(*mainPopups);
    ShopScreens::BuildMainPopups(*mainPopups);
    ShopScreens::BuildTopPopups(*topPopups);
    ShopScreens::BuildOpeners(canvasObject);
    ShopScreens::BuildServices();
    PopupBuilders::Finish(*mainPopups);
    PopupBuilders::Finish(*topPopups);
    // The back key: a VIP popup first, so that the quit question never opens beneath one.
    auto* escape = Engine::SceneObject::Create("Escape")->AddComponent<EscapePropagator>();
    escape->responders = {Engine::Ref<Engine::Component>(topPopups), Engine::Ref<Engine::Component>(mainPopups)};
    PopupBuilders::BuildCameraBlurs(visual->sceneObject(), {mainPopups, topPopups});
    // The sounds, the coin flights and fireworks, the tooltip, the tap effects, the banner and,
    // over everything, the blocker.
    InterfaceBuilders::BuildSounds();
    CommonUI* effects = InterfaceBuilders::BuildEffects();
    // Coins of a closed reward that are still in the air go under the next popup, or under the
    // one it covered when that comes back.
    for (AbstractPopupController* layer : {static_cast<AbstractPopupController*>(mainPopups), static_cast<AbstractPopupController*>(topPopups)}) {
        layer->events.onBeginShow.Bind(Engine::Ref<Engine::Object>(effects), "LowerFlights");
        layer->events.onResumed.Bind(Engine::Ref<Engine::Object>(effects), "LowerFlights");
    }
    InterfaceBuilders::BuildTooltip();
    InterfaceBuilders::BuildTapEffects();
    InterfaceBuilders::BuildCrossPromo(canvasObject);
    InterfaceBuilders::BuildBlocker();
#ifdef IDLE_DEVTOOLS
    // The five-tap trigger sits over the top-left corner of the main screen's header.
    Engine::SceneObject* header = nullptr;
    for (int i = 0; i < canvasObject->transform()->childCount(); ++i) {
        Engine::SceneObject* child = canvasObject->transform()->GetChild(i)->sceneObject();
        if (child->name() == "Header") header = child;
    }
    DeveloperObjects::BuildGameObjects(header ? header : canvasObject);
#endif
}

}  // namespace

void Register() {
    Engine::SceneRegistry::Register(LauncherName, &BuildLauncher);
    Engine::SceneRegistry::Register(Name, &BuildGame);
}

void MakeExecutors() {
    Engine::SceneObject* services = Engine::SceneObject::Create("Services");
    services->AddComponent<Executor>();
    services->AddComponent<MainThreadExecutor>();
}

}  // namespace GameScene
