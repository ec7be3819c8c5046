#include "content/scenes/GameScene.h"

#include "content/scenes/GameContent.h"
#include "content/scenes/HeadlessStatus.h"
#include "content/scenes/Palette.h"
#include "content/scenes/RoomBuilders.h"
#include "economy/world/MiscController.h"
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
#include "presentation/world/VisualWorld.h"
#include "presentation/world/WorldSetListener.h"
#include "ui/widgets/AbstractTextSetter.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "ui/main/UIViewsController.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/tutorial/TutorialUI.h"

namespace GameScene {
namespace {

void BuildBootstrap(Engine::Scene&) {
    Engine::SceneObject* services = Engine::SceneObject::Create("Services");
    services->AddComponent<Executor>();
    services->AddComponent<MainThreadExecutor>();
    services->AddComponent<HeadlessStatus>();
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
        rooms->aspectRooms.emplace_back(RoomBuilders::BuildAspectRoom(roomsObject->transform(), type));
    }
    rooms->livingRoom = RoomBuilders::BuildLivingRoom(roomsObject->transform());

    Engine::SceneObject* templates = Engine::SceneObject::Create("Templates", visual->transform());
    templates->SetActive(false);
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

    Engine::SceneObject* interface = Engine::SceneObject::Create("Interface");
    interface->AddComponent<UIViewsController>();
    Engine::SceneObject* tutorial = Engine::SceneObject::Create("Tutorial", interface->transform());
    tutorial->AddComponent<TutorialUI>();
    Engine::SceneObject* popups = Engine::SceneObject::Create("Popups", interface->transform());
    popups->AddComponent<PopupController>();
    Engine::SceneObject* rating = Engine::SceneObject::Create("Rating Popup", popups->transform());
    rating->AddComponent<RatingPopup>();
    rating->SetActive(false);
    // The visual world's popups: the offline income and the first start's skin colour.
    Engine::SceneObject* offline = Engine::SceneObject::Create("Offline Cash Popup", popups->transform());
    offline->AddComponent<OfflineCashPopup>();
    offline->SetActive(false);
    Engine::SceneObject* skin = Engine::SceneObject::Create("Skin Color Popup", popups->transform());
    skin->AddComponent<SkinColorPopup>();
    skin->SetActive(false);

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
