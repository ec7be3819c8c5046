/*
 * Carries the universe controller's steps out to the visual world, the views, the tutorial and the
 * shop. The scene object keeps no state of its own: the controller is passed in, and the lookup
 * caches belong to the caller. Parts that are absent are skipped, so a universe can run without
 * visuals or interface.
 */
#include "content/scenes/UniverseScene.h"

#include <memory>

#include "economy/world/UniverseController.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "presentation/rooms/RoomType.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "services/analytics/Analytics.h"
#include "services/store/PurchaseHandler.h"
#include "services/store/Store.h"
#include "ui/main/UIViewsController.h"
#include "ui/tutorial/TutorialUI.h"

void UniverseScene::Install() { UniverseController::SetScene(std::make_unique<UniverseScene>()); }

namespace {

// The object the cache holds, found by type when the cache is empty or its object is gone.
template <class T>
T* Cached(Engine::Ref<Engine::Object>& cache) {
    if (!cache) cache = Engine::Ref<Engine::Object>(Engine::Object::FindObjectOfType<T>());
    // The cast is unchecked, so a cache must be used for one type only. When nothing is found the
    // result is null and the next call searches again.
    return static_cast<T*>(cache.Get());
}

}  // namespace

VisualWorld* UniverseScene::VisualWorldOf(Engine::Ref<Engine::Object>& cache) { return Cached<::VisualWorld>(cache); }

UIViewsController* UniverseScene::ViewsOf(Engine::Ref<Engine::Object>& cache) {
    return Cached<::UIViewsController>(cache);
}

void UniverseScene::PreInit(UniverseController& controller) {
    // The visual world goes before the views, here and in Init.
    if (::VisualWorld* visual = controller.visualWorld()) visual->PreInit();
    if (::UIViewsController* views = controller.uiViewsController()) views->PreInit();
}

void UniverseScene::Init(UniverseController& controller) {
    if (::VisualWorld* visual = controller.visualWorld()) visual->Init();
    if (::UIViewsController* views = controller.uiViewsController()) views->Init();
}

void UniverseScene::Begin(UniverseController& controller) {
    ::VisualWorld* visual = controller.visualWorld();
    // The living room is selected before the tutorial begins, so the tutorial starts with a room
    // already chosen.
    if (RoomController* rooms = visual ? visual->rooms() : nullptr) rooms->SelectRoom(RoomType::Living, true);
    if (TutorialUI* tutorial = TutorialUI::Current()) tutorial->Begin();
}

void UniverseScene::ConnectShop(UniverseController& controller) {
    // The handlers sit in static queues that can outlive the controller. They hold a Ref rather
    // than a raw pointer, and test it on each call, so a notice arriving after the controller is
    // gone does nothing.
    const Engine::Ref<UniverseController> self(&controller);
    PurchaseHandler::PurchasesQueue.SetHandler([self](Inventory::Product* const& product) {
        if (self && product) self->HandleBuyPack(*product);
    });
    PurchaseHandler::InitializedQueue.SetHandler([self](const Engine::Any& notice) {
        if (self) self->OnStoreReady(notice);
    });
}

void UniverseScene::DisconnectShop() { PurchaseHandler::PurchasesQueue.SetHandler(nullptr); }

void UniverseScene::WorldChanged(UniverseController& controller) {
    if (::UIViewsController* views = controller.uiViewsController()) views->PostWorldChanged();
}

void UniverseScene::Granted(const std::string& productId) {
    // Other product ids pass through without a report.
    if (productId == "starter_pack") Analytics::OnStarterPackAction("purchased");
}

bool UniverseScene::VipSubscribed() {
    Store* store = Store::Instance();
    // With no store the answer is false.
    return store && store->VipSubscribed();
}
