#include "components/quick/Fader.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

Engine::UI::Graphic* Fader::TargetGraphic() { return ResolveTarget(targetGraphic); }
Engine::UI::Graphic* Fader::FadeTarget() { return TargetGraphic(); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Fader) {
    using Tolvane::Fader;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("targetGraphic", &Fader::targetGraphic);
    Tolvane::ReflectAlphaFader(reflect);
    reflect.Property("TargetGraphic", &Fader::TargetGraphic);
    reflect.Factory();
}
