/*
 * Gives a power-up button its look and passes world and press events on to the PowerupViewBase
 * beside it. That view in turn pushes the ring value, hidden state and scaling down to here.
 * Changes of scale or visibility mark the layout for rebuilding, while Update recolours the ring
 * each frame from the last value set.
 */
#include "ui/main/PowerupViewCommon.h"

#include "foundation/math/MathUtils.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/LayoutRebuilder.h"
#include "ui/main/PowerupViewActivator.h"
#include "ui/main/PowerupViewBase.h"
#include "ui/widgets/RippleBase.h"

ENGINE_REFLECT(PowerupViewCommon) {
    reflect.Base<UIViewBase>();
    ENGINE_METHOD(OnWorldSet);
    ENGINE_METHOD(OnPressed);
}

PowerupViewBase* PowerupViewCommon::ViewBase() {
    if (!viewBase) viewBase = Engine::Ref<PowerupViewBase>(GetComponent<PowerupViewBase>());
    return viewBase.Get();
}

void PowerupViewCommon::Awake() {
    // The ripple is enabled only for offer buttons; other views on this object get it switched
    // off.
    if (auto* ripple = GetComponent<RippleBase>()) ripple->SetEnabled(dynamic_cast<PowerupViewActivator*>(ViewBase()) != nullptr);
}

void PowerupViewCommon::SetTimeFillFactor(float value) {
    timeFillFactor = value;
    if (Engine::UI::Image* ring = timeFillImg.Get()) ring->SetFillAmount(value);
}

void PowerupViewCommon::SetHidden(bool value) {
    hidden = value;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        // Transparency alone would still let the button catch touches and keep its place in the
        // layout, so input and layout are switched off as well. The object itself stays active.
        group->SetAlpha(value ? 0.0f : 1.0f);
        group->SetInteractable(!value);
        group->SetBlocksRaycasts(!value);
    }
    if (Engine::UI::LayoutElement* element = layoutElement.Get()) element->SetIgnoreLayout(value);
    UpdateLayout();
}

void PowerupViewCommon::Scale(bool visible, bool instant) {
    Engine::Transform* t = transform();
    // A scaling still under way is stopped first, or it would go on changing the scale against the
    // new request.
    Engine::Tween::Tweens::KillTarget(t, false);
    const float target = visible ? 1.0f : 0.0f;
    if (instant) {
        t->SetLocalScale(Engine::Vector3(target, target, target));
        UpdateLayout();
        return;
    }
    Engine::Ref<PowerupViewCommon> self(this);
    // Each tween step marks the layout again so that neighbours follow the changing size; `self`
    // guards against the view being gone by then.
    Engine::Tween::LocalScale(*t, target, ScaleTime).OnUpdate([self] {
        if (PowerupViewCommon* common = self.Get()) common->UpdateLayout();
    });
}

void PowerupViewCommon::UpdateLayout() {
    if (auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform())) Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void PowerupViewCommon::OnWorldSet(Vesk::World* world) {
    if (PowerupViewBase* view = ViewBase()) view->OnWorldSet(world);
}

void PowerupViewCommon::OnPressed() {
    if (PowerupViewBase* view = ViewBase()) view->OnPressed();
}

void PowerupViewCommon::Update() {
    // A full or empty ring does not blink: the phase returns to 0, the start of the gradient.
    if (timeFillFactor >= 1.0f || timeFillFactor <= 0.0f) {
        timeFillBlink = 0.0f;
    } else {
        // The phase runs from 0 to 2, one trip through the gradient and back, and the loop keeps
        // the remainder: 2.3 becomes 0.3. A phase of 1.5 reads the gradient at 0.5.
        timeFillBlink += timeFillBlinkSpeed.Evaluate(timeFillFactor) * Engine::Time::deltaTime();
        while (timeFillBlink >= 2.0f) timeFillBlink -= 2.0f;
    }
    if (Engine::UI::Image* ring = timeFillImg.Get()) {
        ring->SetColor(timeFillGradient.Evaluate(Tolvane::MathUtils::PingPong(timeFillBlink, 1)));
    }
}
