#pragma once
// InterfaceBuilders: the screen-wide pieces of the game scene's interface.
//
// - BuildSounds(): the kept "Sounds" object with the SoundManager and its eleven clips
//   ("Sounds/<clip>" tones under content/resources).
// - BuildEffects(): "Effects Below" and "Effects Above" canvases (sorting 90 and 120, under and
//   over the popup layers at 100 and 110) holding the coin and gem parents, and "Common UI" with
//   the CommonUI: Font Awesome coin (money, gold) and gem (diamond, cyan) templates, a sparkle at
//   the start point, the fireworks as a particle system (three bursts a second for 1.5 s).
//   Without counter markers the coins fly to the top centre of the screen.
// - BuildTooltip(): the "Tooltip" canvas (sorting 95) with the SimpleTooltip: a dark rounded
//   bubble with a white text and an arrow below it.
// - BuildTapEffects(): the "Tap Effects" canvas in camera space (sorting 80, below the coin
//   flights) seen through its own "Tap Camera", which draws nothing itself, with the
//   TapEffectGroup and its pooled effect: a short burst of sparks where the rooms are tapped.
// - BuildCrossPromo(canvas): the cross-promotion banner (a rounded panel with a rocket and a
//   star) below the main screen's row of openers, at its left, with the CrossPromoUI that shows
//   it for a while when adverts are shown.
// - BuildBlocker(): the "Blocker" canvas on top of everything (sorting 1000) with the UIBlocker
//   and its full-screen, invisible, input-swallowing shield.
#include "platform/core/SceneObject.h"
#include "ui/main/CommonUI.h"
#include "ui/main/ScreenEffects.h"
#include "ui/main/SimpleTooltip.h"

namespace InterfaceBuilders {

void BuildSounds();
CommonUI* BuildEffects();
SimpleTooltip* BuildTooltip();
TapEffectGroup* BuildTapEffects();
CrossPromoUI* BuildCrossPromo(Engine::SceneObject* canvas);
void BuildBlocker();

}  // namespace InterfaceBuilders
