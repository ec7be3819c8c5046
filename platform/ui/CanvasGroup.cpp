/*
 * Holds one group's settings and, in EffectOn, combines the groups found from an object upwards
 * into a single alpha, interactable flag and blocking flag.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

namespace Engine::UI {

CanvasGroup::CanvasGroup() = default;
CanvasGroup::CanvasGroup(const CanvasGroup& other) = default;
CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

// Starts from the neutral effect and multiplies or ands in each enabled group on the way up.
// Alphas of 0.5 on the object and 0.5 on its parent give 0.25.
CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
    Effect effect;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        bool stop = false;
        t->sceneObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.enabled()) return;
            effect.alpha *= g.alpha_;
            effect.interactable = effect.interactable && g.interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && g.blocksRaycasts_;
            stop = stop || g.ignoreParentGroups_;
        });
        // Tested after the whole object has been visited, so other groups on the same object still
        // count even when one of them ignores its parents.
        if (stop) break;
    }
    return effect;
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::CanvasGroup) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(alpha, SetAlpha);
    ENGINE_PROPERTY(interactable, SetInteractable);
    ENGINE_PROPERTY(blocksRaycasts, SetBlocksRaycasts);
}
