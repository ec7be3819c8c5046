#pragma once
// IUIViewBase: every view under the main screen's views controller. The controller hands itself
// to each view (SetController) and calls PreInit at start-up, Init afterwards.
// UIViewBase is the plain component base: its controller is the one handed over, otherwise the
// first UIViewsController among its parents (inactive ones included), cached.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class UIViewsController;
class VisualWorld;

class IUIViewBase {
public:
    virtual ~IUIViewBase() = default;
    virtual UIViewsController* Controller() = 0;
    virtual ::VisualWorld* VisualWorld() = 0;
    virtual void SetController(UIViewsController* controller) = 0;
    virtual void PreInit() = 0;
    virtual void Init() = 0;
};

class UIViewBase : public Engine::Behaviour, public IUIViewBase {
public:
    UIViewsController* Controller() override;
    // The universe controller's visual world.
    ::VisualWorld* VisualWorld() override;
    void SetController(UIViewsController* controller) override;
    void PreInit() override {}
    void Init() override {}

protected:
    UIViewBase() = default;
    UIViewBase(const UIViewBase& other) : Behaviour(other) {}

private:
    Engine::Ref<UIViewsController> _controller;
};
