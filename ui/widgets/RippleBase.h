#pragma once
// RippleBase: the base of the game's pressable elements. A pointer click on its element (the UI
// event system's click) while `interactable` is set calls the virtual OnClicked() once; with
// `invokeOnce` set only the first click after each enable does. The element needs a raycast
// target graphic.
//
// Press scale: a press (while interactable) grows the object's scale to `activeScale` times its
// rest size over ZoomInTime; the release shrinks it back from wherever the press had reached
// over ZoomOutTime (unscaled time when `realtime`). ScaleFactor() is the factor now applied;
// disabling restores the rest size. There is no repeat while holding.
// RippleButton: a RippleBase whose click raises `onClick` (interactable, realtime, scale 1.1).
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/time/Routine.h"
#include "platform/ui/EventInterfaces.h"

class RippleBase : public Engine::Behaviour,
                   public Engine::UI::IPointerClickHandler,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IPointerUpHandler {
public:
    static constexpr float ZoomInTime = 0.1f;
    static constexpr float ZoomOutTime = 0.1f;

    RippleBase() = default;
    RippleBase(const RippleBase& other);
    ~RippleBase() override = default;

    bool interactable = true;
    bool invokeOnce = false;
    float activeScale = 1.0f;
    bool realtime = false;

    float ScaleFactor() const { return scaleFactor; }
    void ResetInvokeState() { invoked = false; }

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

protected:
    virtual void OnClicked() {}
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyFactor(float factor);
    float Step() const;
    static Engine::Routine Zoom(Engine::Ref<RippleBase> self, float from, float to, float duration);

    bool invoked = false;
    float scaleFactor = 1.0f;
    Engine::RoutineHandle zoom;
};

class RippleButton : public RippleBase {
public:
    RippleButton();
    RippleButton(const RippleButton& other) = default;

    Engine::SceneEvent<> onClick;

protected:
    void OnClicked() override { onClick.Invoke(); }
};
