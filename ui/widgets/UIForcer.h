#pragma once
// UIForcer: a focus overlay that blocks everything but one rectangle. Under `blockerRoot` four
// blockers stretched over it, each with its pivot on its inner edge ("top" (0.5, 0), "left"
// (1, 0.5), "right" (0, 0.5), "bottom" (0.5, 1)), are moved so that their inner edges lie on the
// target's edges: together they cover everything outside the target.
// - Reset(): creates (or finds) "blockerRoot" stretched over the component's object and the four
//   blockers under it, and wires the fields to them.
// - Show(target): remembers the target, activates the root and places the blockers; Hide():
//   forgets it and deactivates the root. IsActive(): the root's object is active.
// - UpdateForcerArea(): the target's world corners in the root's space give the top blocker's y,
//   the bottom one's y, the left one's x and the right one's x (their other coordinate kept).
// - Each frame with autoUpdate, an active root and a target, the area is placed again.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

class UIForcer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> blockerRoot;
    Engine::Ref<Engine::UI::RectTransform> blockerTop;
    Engine::Ref<Engine::UI::RectTransform> blockerLeft;
    Engine::Ref<Engine::UI::RectTransform> blockerRight;
    Engine::Ref<Engine::UI::RectTransform> blockerBottom;
    bool autoUpdate = false;
    Engine::Ref<Engine::UI::RectTransform> currentTarget;

    bool IsActive() const;
    void Show(Engine::UI::RectTransform* target);
    void Hide();
    void UpdateForcerArea();
    void Reset();

protected:
    void Update() override;
};
