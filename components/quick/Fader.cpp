/*
 * Binds the shared fade to a UI graphic, with FadeTarget and the reflected property both going
 * through the same lookup in TargetGraphic.
 */
#include "components/quick/Fader.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

Engine::UI::Graphic* Fader::TargetGraphic() { return ResolveTarget(targetGraphic); }
Engine::UI::Graphic* Fader::FadeTarget() { return TargetGraphic(); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Fader) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(targetGraphic);
    Tolvane::ReflectAlphaFader(reflect);
    ENGINE_PROPERTY(TargetGraphic);
    reflect.Factory();
}
