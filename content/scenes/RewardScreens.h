#pragma once
// Builders of the main screen's power-up HUD, the tutorial hints, the easy-money character, the
// prize wheel's opener and the reward popups (offline earnings, congratulations, easy money,
// reward, prize wheel). Each returns what the game scene wires further.
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

class AbstractPopupController;
class TutorialUI;
class EzMoneyFairy;

namespace RewardScreens {

// The round power-up buttons in a column down the screen's left edge: the gold offer and badge,
// then a pair for each room-specific power-up.
Engine::SceneObject* BuildPowerupHud(Engine::Transform* parent);

// The tutorial's hands (templates kept inactive under `templates`) and the tap hint over the
// room area of `screen`, wired into the tutorial component.
void BuildTutorialHints(TutorialUI& tutorial, Engine::Transform* templates, Engine::Transform* screen);

// The easy-money character, its float area and halo over `screen`.
EzMoneyFairy* BuildEzMoneyFairy(Engine::Transform* screen);

// The prize wheel's opener on the main screen.
Engine::SceneObject* BuildSpinOpener(Engine::Transform* screen);

// The popups of this group in the popup layer, registered with its controller.
void BuildRewardPopups(AbstractPopupController& layer);

}  // namespace RewardScreens
