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
// - BuildBlocker(): the "Blocker" canvas on top of everything (sorting 1000) with the UIBlocker
//   and its full-screen, invisible, input-swallowing shield.
#include "ui/main/CommonUI.h"
#include "ui/main/SimpleTooltip.h"

namespace InterfaceBuilders {

void BuildSounds();
CommonUI* BuildEffects();
SimpleTooltip* BuildTooltip();
void BuildBlocker();

}  // namespace InterfaceBuilders
