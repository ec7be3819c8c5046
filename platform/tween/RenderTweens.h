#pragma once
// Tweens of renderers. Each sets the renderer as the tween's target.
//
// - Fade: the alpha of a sprite renderer's colour to a value; red, green and blue stay as they
//   are at each step.
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

namespace Engine::Tween {

Tween Fade(Render::SpriteRenderer& renderer, float alpha, float duration);

}  // namespace Engine::Tween
