#pragma once
// Tweens of UI widgets. Each sets the widget as the tween's target.
//
// - Fade: the alpha of a graphic's colour to a value; red, green and blue stay as they are at
//   each step (another tween may animate them meanwhile). The canvas-group form tweens the
//   group's alpha.
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine::Tween {

Tween Fade(UI::Graphic& graphic, float alpha, float duration);
Tween Fade(UI::CanvasGroup& group, float alpha, float duration);

}  // namespace Engine::Tween
