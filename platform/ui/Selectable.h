#pragma once
// Engine::UI::Selectable: the base of the pointer-driven controls (buttons, toggles, sliders).
//
// - interactable: off greys the control out (Disabled state) and it ignores the pointer; canvas
//   groups above with interactable off do the same (IsInteractable()).
// - States: Normal, Highlighted (pointer over), Pressed (pointer went down on it and is held),
//   Disabled. With transition ColorTint the target graphic's tint is the state's colour of
//   `colors` times colorMultiplier, applied at once.
// - OnPointerDown/Up/Enter/Exit are the pointer hooks; subclasses call the base.
//
// Reflection: "interactable" (bool) is a read-write property.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable();
    Selectable(const Selectable& other);
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // interactable, and every canvas group above lets it interact.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Applies the state's look; subclasses may add their own.
    virtual void DoStateTransition(SelectionState state);

private:
    void RefreshState();

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    SelectionState applied_ = SelectionState::Normal;
    bool appliedOnce_ = false;
};

}  // namespace Engine::UI
