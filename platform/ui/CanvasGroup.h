#pragma once
// Engine::UI::CanvasGroup: alpha, interactivity and ray blocking for a whole subtree.
//
// Groups nest: the alpha drawn is the product of every enabled group from the element up to the
// canvas (or up to a group with ignoreParentGroups); an element is interactable and blocks
// pointer rays only when every such group allows it. A disabled group has no effect.
//
// Reflection: "alpha" (float) is a read-write property.
#include "platform/core/Behaviour.h"

namespace Engine::UI {

class CanvasGroup : public Behaviour {
public:
    CanvasGroup();
    CanvasGroup(const CanvasGroup& other);
    ~CanvasGroup() override;

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups above (and on) an object do to it, up to and including its canvas's object.
    static Effect EffectOn(const SceneObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
