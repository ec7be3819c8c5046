#include "economy/world/UniverseController.h"

#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "presentation/rooms/RoomType.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "services/analytics/Analytics.h"
#include "services/store/PurchaseHandler.h"
#include "services/store/Store.h"
#include "ui/main/UIViewsController.h"
#include "ui/tutorial/TutorialUI.h"

ENGINE_REFLECT(UniverseController) {
    using R = UniverseController;
    reflect.Base<Engine::Behaviour>();
    Engine::SerializeField(reflect, "universalUpdateInterval", &R::universalUpdateInterval);
    Engine::SerializeField(reflect, "autosaveInterval", &R::autosaveInterval);
    Engine::SerializeField(reflect, "universe", &R::universe);
}

VisualWorld* UniverseController::visualWorld() {
    if (!_visualWorld) _visualWorld = Engine::Ref<::VisualWorld>(Engine::Object::FindObjectOfType<::VisualWorld>());
    return _visualWorld.Get();
}

UIViewsController* UniverseController::uiViewsController() {
    if (!_uiViewsController) {
        _uiViewsController = Engine::Ref<::UIViewsController>(Engine::Object::FindObjectOfType<::UIViewsController>());
    }
    return _uiViewsController.Get();
}

void UniverseController::OnNewSingletonInstance() {
    SingletonMono::OnNewSingletonInstance();
    Universe* model = universe.Get();
    if (model) model->PreInit();
    if (::VisualWorld* visual = visualWorld()) visual->PreInit();
    if (::UIViewsController* views = uiViewsController()) views->PreInit();
    if (model) model->Init();
    if (::VisualWorld* visual = visualWorld()) visual->Init();
    if (::UIViewsController* views = uiViewsController()) views->Init();
    SelectLivingRoom();
    if (TutorialUI* tutorial = TutorialUI::Current()) tutorial->Begin();

    const Engine::Ref<UniverseController> self(this);
    PurchaseHandler::PurchasesQueue.SetHandler([self](Inventory::Product* const& product) {
        if (self && product) self->HandleBuyPack(*product);
    });
    PurchaseHandler::InitializedQueue.SetHandler([self](const Engine::Any& notice) {
        if (self) self->OnStoreReady(notice);
    });
}

void UniverseController::SelectLivingRoom() {
    ::VisualWorld* visual = visualWorld();
    if (RoomController* rooms = visual ? visual->rooms() : nullptr) rooms->SelectRoom(RoomType::Living, true);
}

void UniverseController::OnEnable() {
    if (tick.IsRunning()) return;
    tick = StartCoroutine(IntervalUpdate(Engine::Ref<UniverseController>(this)));
}

void UniverseController::OnDisable() {
    if (tick.IsRunning()) StopCoroutine(tick);
    tick = Engine::RoutineHandle();
}

void UniverseController::OnDestroy() { PurchaseHandler::PurchasesQueue.SetHandler(nullptr); }

Engine::Routine UniverseController::IntervalUpdate(Engine::Ref<UniverseController> self) {
    while (self) {
        const float interval = self->universalUpdateInterval;
        if (OnIntervalUpdate) OnIntervalUpdate.Invoke(interval);
        co_await Engine::WaitForSeconds(interval);
    }
}

void UniverseController::DoIntervalUpdate(float interval) {
    if (OnIntervalUpdate) OnIntervalUpdate.Invoke(interval);
}

void UniverseController::SwitchWorld(Vesk::World* world) {
    Universe* model = universe.Get();
    if (!model) return;
    if (!world && !model->allWorlds.empty()) {
        std::size_t next = 0;
        for (std::size_t i = 0; i < model->allWorlds.size(); ++i) {
            if (model->allWorlds[i].Get() == model->World()) next = (i + 1) % model->allWorlds.size();
        }
        world = model->allWorlds[next].Get();
    }
    model->SetWorld(world);
    if (::UIViewsController* views = uiViewsController()) views->PostWorldChanged();
    SelectLivingRoom();
    if (TutorialUI* tutorial = TutorialUI::Current()) tutorial->Begin();
}

void UniverseController::Save() {
    Universe* model = universe.Get();
    if (!model) return;
    model->Save(false, nullptr);
    model->FinishSaves();
}

void UniverseController::Update() {
    Universe* model = universe.Get();
    if (!model) return;
    model->CollectSaveResults();
    if (autosaveInterval <= 0.0f || Engine::Application::isPaused()) return;
    sinceAutosave += Engine::Time::unscaledDeltaTime();
    if (sinceAutosave < autosaveInterval) return;
    sinceAutosave = 0.0f;
    if (model->HasUnsavedChanges()) model->Save(false, nullptr);
}

void UniverseController::OnApplicationQuit() {
    if (Universe* model = universe.Get()) model->FinishSaves();
}

void UniverseController::HandleBuyPack(const Inventory::Product& product) {
    if (Universe* model = universe.Get()) {
        model->HandleBuyPack(product);
        // A paid grant must survive a crash: it is written now, not at the next save point. A
        // subscription was granted to every world; anything else to its target world.
        Vesk::World* target = model->World();
        if (product.WorldIndex() >= 1) {
            const auto position = static_cast<std::size_t>(product.WorldIndex() - 1);
            target = position < model->allWorlds.size() ? model->allWorlds[position].Get() : nullptr;
        }
        model->Save(product.IsSubscription(), target);
    }
    if (product.ID() == "starter_pack") Analytics::OnStarterPackAction("purchased");
}

void UniverseController::OnStoreReady(const Engine::Any&) {
    Store* store = Store::Instance();
    Logger::Log<UniverseController>("OnStoreReady: VIP {0}", store && store->VipSubscribed());
    if (Universe* model = universe.Get()) model->HandlePurchasedProducts();
}

void UniverseController::HandlePurchasedProducts() {
    if (Universe* model = universe.Get()) model->HandlePurchasedProducts();
}

const Engine::StaticState UniverseController::staticState{"UniverseController", [] { OnIntervalUpdate.Clear(); }};
