#pragma once
// Tolvane::SpriteFader: a fade of a sprite renderer's colour alpha to `toAlpha` (AlphaFader says how).
//
// TargetSprite(): `targetSprite` when set, else the component of that kind on the same object
// (stored in the field).
#include "components/quick/AlphaFader.h"
#include "platform/render/Renderer.h"

namespace Tolvane {

class SpriteFader : public AlphaFader<Engine::Render::SpriteRenderer> {
public:
    Engine::Ref<Engine::Render::SpriteRenderer> targetSprite;

    Engine::Render::SpriteRenderer* TargetSprite();

protected:
    // Out of line: it keeps the class's vtable, and so its reflection registration, in this
    // class's own object file.
    Engine::Render::SpriteRenderer* FadeTarget() override;
};

}  // namespace Tolvane
