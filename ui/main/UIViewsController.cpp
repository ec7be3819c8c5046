/*
 * Collects the views under the main screen's root, takes them through start-up and makes the
 * screen read its data again after a world change. Views and tab panel are cached as Refs, so
 * destroyed ones read as null. PreInit has to come before Init if views are to know their
 * controller by then; Init opens the tab panel only after the views have run theirs.
 */
#include "ui/main/UIViewsController.h"

#include "economy/world/UniverseController.h"
#include "foundation/binding/DataBinder.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/IUIViewBase.h"
#include "ui/main/MainGameTabs.h"

ENGINE_REFLECT(UIViewsController) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(UIViewBase) { reflect.Base<Engine::Behaviour>(); }

UIViewsController* UIViewBase::Controller() {
    // Normally filled by SetController; the search serves a view asked earlier, and repeats while
    // the Ref is null.
    if (!_controller) _controller = Engine::Ref<UIViewsController>(GetComponentInParent<UIViewsController>(true));
    return _controller.Get();
}

VisualWorld* UIViewBase::VisualWorld() {
    UniverseController* controller = UniverseController::Current();
    return controller ? controller->visualWorld() : nullptr;
}

void UIViewBase::SetController(UIViewsController* controller) { _controller = Engine::Ref<UIViewsController>(controller); }

std::vector<IUIViewBase*> UIViewsController::uiViews() {
    // The flag is set even when nothing was found, so views added after the first call are not
    // picked up.
    if (!viewsFound) {
        for (IUIViewBase* view : GetComponentsInChildren<IUIViewBase>(true)) {
            _uiViews.emplace_back(dynamic_cast<Engine::Component*>(view));
        }
        viewsFound = true;
    }
    std::vector<IUIViewBase*> live;
    for (const auto& ref : _uiViews) {
        // A destroyed component gives a null Get(), which the cast passes on as null, so it is
        // skipped and the order of the rest stays.
        if (auto* view = dynamic_cast<IUIViewBase*>(ref.Get())) live.push_back(view);
    }
    return live;
}

void UIViewsController::PreInit() {
    for (IUIViewBase* view : uiViews()) {
        view->SetController(this);
        view->PreInit();
    }
}

MainGameTabs* UIViewsController::mainGameTabs() {
    // A null Ref, from a destroyed panel or an empty search, leads to a new search on the next
    // call.
    if (!tabsFound || !_mainGameTabs) {
        _mainGameTabs = Engine::Ref<MainGameTabs>(GetComponentInChildren<MainGameTabs>(false));
        tabsFound = true;
    }
    return _mainGameTabs.Get();
}

VisualWorld* UIViewsController::VisualWorld() {
    UniverseController* controller = UniverseController::Current();
    return controller ? controller->visualWorld() : nullptr;
}

void UIViewsController::Init() {
    for (IUIViewBase* view : uiViews()) view->Init();
    MainGameTabs* tabs = mainGameTabs();
    if (!tabs) return;
    tabs->SetContainerCollapse(false, true);
    if (MainGameTabs::DesiredCamBottomY().value() >= 0.5f && sceneObject()->activeInHierarchy()) {
        StartCoroutine(ExpandAgain(Engine::Ref<UIViewsController>(this)));
    }
}

// Static and given a Ref, so the suspended routine holds no bare `this`; the controller may be
// destroyed during the awaited frame, hence the check after it.
Engine::Routine UIViewsController::ExpandAgain(Engine::Ref<UIViewsController> self) {
    co_await Engine::NextFrame{};
    if (!self) co_return;
    if (MainGameTabs* tabs = self->mainGameTabs()) tabs->SetContainerCollapse(false, true);
}

void UIViewsController::PostWorldChanged() {
    Engine::SceneObject* object = sceneObject();
    // The object ends up active even if it was inactive before the call.
    object->SetActive(false);
    object->SetActive(true);
    for (DataBinder* binder : GetComponentsInChildren<DataBinder>(true)) {
        if (!binder->bindOnEnable) binder->Bind();
    }
}
