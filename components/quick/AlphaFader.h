#pragma once
// Tolvane::AlphaFader<Target>: what Fader, SpriteFader and CanvasGroupFader share, a fade of their
// target's alpha to `toAlpha`.
//
// Begin, with a target: the current alpha is kept (cachedAlpha) and one tween of `time` seconds
// after `delay` fades it, played `loops` times restarting each time (0 and 1 once, a negative
// count forever), eased by easeCurve. Without a target Begin does nothing. Revert kills the fade
// and, with a target, puts cachedAlpha back; a colour keeps its red, green and blue.
//
// The members name their target field and getter for their kind (targetGraphic / TargetGraphic
// and so on), so each says through FadeTarget which target it fades. Reflection registers each
// member with QuickAnimBase as its base: this class is not registered itself.
#include "components/quick/QuickAnimBase.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine {
template <class C>
class ClassBuilder;
}  // namespace Engine

namespace Tolvane {

template <class Target>
class AlphaFader : public QuickAnimBase {
public:
    float toAlpha = 0.0f;
    float delay = 0.0f;
    float time = 1.0f;
    int loops = 0;
    Engine::SceneEvent<> onStart;
    Engine::SceneEvent<> onComplete;
    float cachedAlpha = 0.0f;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override {}
    virtual Target* FadeTarget() = 0;
    // `field` when set, else the component of that kind on the same object (stored in the field).
    Target* ResolveTarget(Engine::Ref<Target>& field) {
        if (!field) field = GetComponent<Target>();
        return field.Get();
    }
};

// Begin and Revert are built once, in AlphaFader.cpp, for these three targets.
extern template class AlphaFader<Engine::UI::Graphic>;
extern template class AlphaFader<Engine::Render::SpriteRenderer>;
extern template class AlphaFader<Engine::UI::CanvasGroup>;

// Registers the shared fields, in the order the members' files have always listed them (after
// the target field). Called from a member's ENGINE_REFLECT block, where Reflection.h is included.
template <class Member>
void ReflectAlphaFader(Engine::ClassBuilder<Member>& reflect) {
    ENGINE_FIELD(toAlpha);
    ENGINE_FIELD(delay);
    ENGINE_FIELD(time);
    ENGINE_FIELD(loops);
    ENGINE_FIELD(onStart);
    ENGINE_FIELD(onComplete);
    ENGINE_FIELD(cachedAlpha);
}

}  // namespace Tolvane
