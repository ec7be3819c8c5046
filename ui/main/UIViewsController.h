#pragma once
// UIViewsController: the root of the main screen, the one object through which the universe
// controller reaches the interface.
// - PreInit(): every IUIViewBase under it (inactive ones included, in the order found, collected
//   once) gets SetController(this), then PreInit().
// - Init(): every view's Init() in the same order; then the tab panel expands at once, and once
//   more a frame later when DesiredCamBottomY is then at least 0.5 (the layout of the first frame
//   may still move the panel's locators).
// - mainGameTabs(): the active MainGameTabs under it, looked up once and cached.
// - PostWorldChanged(): deactivates and reactivates its own object (views re-read the current
//   world when enabled), then makes every data binder under it (inactive ones included) whose
//   bindOnEnable is off bind now.
// Main thread only.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

class IUIViewBase;
class MainGameTabs;
class VisualWorld;

class UIViewsController : public Engine::Behaviour {
public:
    UIViewsController() = default;
    UIViewsController(const UIViewsController& other) : Behaviour(other) {}

    // The live ones among those collected.
    std::vector<IUIViewBase*> uiViews();

    MainGameTabs* mainGameTabs();
    ::VisualWorld* VisualWorld();

    void PreInit();
    void Init();
    void PostWorldChanged();

private:
    static Engine::Routine ExpandAgain(Engine::Ref<UIViewsController> self);

    std::vector<Engine::Ref<Engine::Component>> _uiViews;
    Engine::Ref<MainGameTabs> _mainGameTabs;
    bool tabsFound = false;
    bool viewsFound = false;
};
