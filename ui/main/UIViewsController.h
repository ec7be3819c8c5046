#pragma once
// UIViewsController: the root of the main screen, the one object through which the universe
// controller reaches the interface.
// - PreInit(): every IUIViewBase under it (inactive ones included, in the order found, collected
//   once) gets SetController(this), then PreInit().
// - Init(): every view's Init() in the same order.
// - PostWorldChanged(): deactivates and reactivates its own object (views re-read the current
//   world when enabled), then makes every data binder under it (inactive ones included) whose
//   bindOnEnable is off bind now.
// Main thread only.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class IUIViewBase;

class UIViewsController : public Engine::Behaviour {
public:
    UIViewsController() = default;
    UIViewsController(const UIViewsController& other) : Behaviour(other) {}

    // The live ones among those collected.
    std::vector<IUIViewBase*> uiViews();

    void PreInit();
    void Init();
    void PostWorldChanged();

private:
    std::vector<Engine::Ref<Engine::Component>> _uiViews;
    bool viewsFound = false;
};
