#pragma once
// PowerupViewCommon: the look shared by the HUD's power-up buttons, on the same object as their
// PowerupViewBase.
// - Scale(visible, instant): kills the running scale tween (not completing it) and goes to 1 or 0,
//   at once or over ScaleTime; the HUD's layout group is rebuilt at every step so the other
//   buttons follow.
// - Hidden: alpha 0, neither interactable nor a ray-cast target, and left out of the layout so no
//   gap stays; showing restores all of it. A hidden button keeps its state.
// - The ring: fill = TimeFillFactor; its colour pulses through timeFillGradient at the speed
//   timeFillBlinkSpeed gives for the factor, and rests at the gradient's start at exactly full
//   or empty.
// - The press effect (RippleBase on the object) is on only for offer buttons.
// Main thread only.
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "ui/main/IUIViewBase.h"

namespace Vesk {
class World;
}
class PowerupViewBase;

class PowerupViewCommon : public UIViewBase {
public:
    static constexpr float ScaleTime = 0.25f;

    PowerupViewCommon() = default;
    PowerupViewCommon(const PowerupViewCommon& other)
        : UIViewBase(other),
          canvasGroup(other.canvasGroup),
          layoutElement(other.layoutElement),
          timeFillImg(other.timeFillImg),
          timeFillGradient(other.timeFillGradient),
          timeFillBlinkSpeed(other.timeFillBlinkSpeed) {}

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
    Engine::Ref<Engine::UI::Image> timeFillImg;
    Engine::Gradient timeFillGradient;
    Engine::AnimationCurve timeFillBlinkSpeed = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);

    PowerupViewBase* ViewBase();
    float TimeFillFactor() const { return timeFillFactor; }
    void SetTimeFillFactor(float value);
    float TimeFillBlink() const { return timeFillBlink; }
    bool Hidden() const { return hidden; }
    void SetHidden(bool value);

    void Scale(bool visible, bool instant);
    void UpdateLayout();
    void OnWorldSet(Vesk::World* world);
    void OnPressed();

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<PowerupViewBase> viewBase;
    float timeFillBlink = 0.0f;
    float timeFillFactor = 1.0f;
    bool hidden = false;
};
