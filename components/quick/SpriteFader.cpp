/*
 * Binds the shared fade to a sprite renderer: TargetSprite resolves the component, and FadeTarget
 * offers it to Begin and Revert through the base class.
 */
#include "components/quick/SpriteFader.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

Engine::Render::SpriteRenderer* SpriteFader::TargetSprite() { return ResolveTarget(targetSprite); }
Engine::Render::SpriteRenderer* SpriteFader::FadeTarget() { return TargetSprite(); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::SpriteFader) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(targetSprite);
    Tolvane::ReflectAlphaFader(reflect);
    ENGINE_PROPERTY(TargetSprite);
    reflect.Factory();
}
