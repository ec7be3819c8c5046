/*
 * Binds the shared fade to a canvas group: FadeTarget passes on what TargetCanvasGroup finds, and
 * that lookup also fills an empty field.
 */
#include "components/quick/CanvasGroupFader.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

Engine::UI::CanvasGroup* CanvasGroupFader::TargetCanvasGroup() { return ResolveTarget(targetCanvasGroup); }
Engine::UI::CanvasGroup* CanvasGroupFader::FadeTarget() { return TargetCanvasGroup(); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::CanvasGroupFader) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(targetCanvasGroup);
    // Goes after the target field to keep the registration order.
    Tolvane::ReflectAlphaFader(reflect);
    ENGINE_PROPERTY(TargetCanvasGroup);
    reflect.Factory();
}
