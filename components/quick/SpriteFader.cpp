#include "components/quick/SpriteFader.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

Engine::Render::SpriteRenderer* SpriteFader::TargetSprite() { return ResolveTarget(targetSprite); }
Engine::Render::SpriteRenderer* SpriteFader::FadeTarget() { return TargetSprite(); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::SpriteFader) {
    using Tolvane::SpriteFader;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("targetSprite", &SpriteFader::targetSprite);
    Tolvane::ReflectAlphaFader(reflect);
    reflect.Property("TargetSprite", &SpriteFader::TargetSprite);
    reflect.Factory();
}
