#include "platform/tween/RenderTweens.h"

#include "platform/tween/AlphaFade.h"

namespace Engine::Tween {

Tween Fade(Render::SpriteRenderer& renderer, float alpha, float duration) {
    return Detail::FadeColorAlpha(renderer, alpha, duration);
}

}  // namespace Engine::Tween
