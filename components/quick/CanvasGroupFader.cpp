#include "components/quick/CanvasGroupFader.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

Engine::UI::CanvasGroup* CanvasGroupFader::TargetCanvasGroup() { return ResolveTarget(targetCanvasGroup); }
Engine::UI::CanvasGroup* CanvasGroupFader::FadeTarget() { return TargetCanvasGroup(); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::CanvasGroupFader) {
    using Tolvane::CanvasGroupFader;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("targetCanvasGroup", &CanvasGroupFader::targetCanvasGroup);
    Tolvane::ReflectAlphaFader(reflect);
    reflect.Property("TargetCanvasGroup", &CanvasGroupFader::TargetCanvasGroup);
    reflect.Factory();
}
