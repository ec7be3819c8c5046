/*
 * Drives the universe model from the scene: startup order, income tick, autosave, world switches
 * and purchases. A coroutine raises the static tick event while the component is enabled, and
 * Update separately collects write results and times the autosave. Presentation work goes through
 * an installed IUniverseScene; when none is set, the model side runs alone.
 */
#include "economy/world/UniverseController.h"

#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(UniverseController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(universalUpdateInterval);
    ENGINE_SERIALIZE_FIELD(autosaveInterval);
    ENGINE_SERIALIZE_FIELD(universe);
}

namespace {

std::unique_ptr<IUniverseScene>& InstalledScene() {
    // Created on first use, so SetScene works even if it is called during static initialisation
    // elsewhere.
    static std::unique_ptr<IUniverseScene> scene;
    return scene;
}

}  // namespace

void UniverseController::SetScene(std::unique_ptr<IUniverseScene> scene) { InstalledScene() = std::move(scene); }

IUniverseScene* UniverseController::Scene() { return InstalledScene().get(); }

VisualWorld* UniverseController::visualWorld() {
    IUniverseScene* scene = Scene();
    return scene ? scene->VisualWorldOf(_visualWorld) : nullptr;
}

UIViewsController* UniverseController::uiViewsController() {
    IUniverseScene* scene = Scene();
    return scene ? scene->ViewsOf(_uiViewsController) : nullptr;
}

void UniverseController::OnNewSingletonInstance() {
    SingletonMono::OnNewSingletonInstance();
    Universe* model = universe.Get();
    IUniverseScene* scene = Scene();
    // The model's PreInit clears OnWorldChanged, so the scene's PreInit must follow it for its
    // listeners to survive, and must precede Init, whose SetWorld raises that event for the first
    // world.
    if (model) model->PreInit();
    if (scene) scene->PreInit(*this);
    if (model) model->Init();
    if (scene) {
        scene->Init(*this);
        scene->Begin(*this);
        scene->ConnectShop(*this);
    }
}

void UniverseController::OnEnable() {
    // A second loop would raise every tick twice, so a running one is kept.
    if (tick.IsRunning()) return;
    tick = StartCoroutine(IntervalUpdate(Engine::Ref<UniverseController>(this)));
}

void UniverseController::OnDisable() {
    if (tick.IsRunning()) StopCoroutine(tick);
    tick = Engine::RoutineHandle();
}

void UniverseController::OnDestroy() {
    if (IUniverseScene* scene = Scene()) scene->DisconnectShop();
}

Engine::Routine UniverseController::IntervalUpdate(Engine::Ref<UniverseController> self) {
    // The reference is tested again after each wait, so the loop ends once the controller is gone.
    // The first tick comes before the first wait, and the interval is read anew each round.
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
            // With two worlds and the second one current, (1 + 1) % 2 gives 0, the first world. If
            // no entry matches, next stays 0.
            if (model->allWorlds[i].Get() == model->World()) next = (i + 1) % model->allWorlds.size();
        }
        world = model->allWorlds[next].Get();
    }
    model->SetWorld(world);
    if (IUniverseScene* scene = Scene()) {
        scene->WorldChanged(*this);
        scene->Begin(*this);
    }
}

void UniverseController::Save() {
    Universe* model = universe.Get();
    if (!model) return;
    model->Save(false, nullptr);
    // Unlike the autosave in Update, this blocks until the writer is done, so failures are known
    // on return.
    model->FinishSaves();
}

void UniverseController::Update() {
    Universe* model = universe.Get();
    if (!model) return;
    // Runs even when paused or with autosave off, and before the unsaved check, so a failure
    // reported in this frame already counts.
    model->CollectSaveResults();
    if (autosaveInterval <= 0.0f || Engine::Application::isPaused()) return;
    sinceAutosave += Engine::Time::unscaledDeltaTime();
    if (sinceAutosave < autosaveInterval) return;
    // The timer restarts even when there is nothing to save, so a change made just after this
    // check waits about one full interval.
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
        // A null target matches no world in Save, which then writes the current and the dirty
        // worlds.
        model->Save(product.IsSubscription(), target);
    }
    if (IUniverseScene* scene = Scene()) scene->Granted(product.ID());
}

void UniverseController::OnStoreReady(const Engine::Any&) {
    IUniverseScene* scene = Scene();
    Logger::Log<UniverseController>("OnStoreReady: VIP {0}", scene && scene->VipSubscribed());
    if (Universe* model = universe.Get()) model->HandlePurchasedProducts();
}

void UniverseController::HandlePurchasedProducts() {
    if (Universe* model = universe.Get()) model->HandlePurchasedProducts();
}

const Engine::StaticState UniverseController::staticState{"UniverseController", [] { OnIntervalUpdate.Clear(); }};
