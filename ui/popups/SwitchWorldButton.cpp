/*
 * Sends the player to the target world or explains what is missing. OnPressed leads to
 * TrySwitchWorld, which tests the requirements and calls DoSwitchWorld; DoSwitchWorld does not
 * test them again. While enabled, the button listens to its aspect and generator, and both route
 * to UpdateAnimation, which works out the animation state afresh.
 */
#include "ui/popups/SwitchWorldButton.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "ui/main/CommonUI.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SwitchWorldReqPopup.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SwitchWorldButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(AreRequirementsMet);
    ENGINE_METHOD(OnPressed);
    ENGINE_METHOD(TrySwitchWorld);
    ENGINE_METHOD(DoSwitchWorld);
}

namespace {

// A world with no persistent data counts as not visited.
bool Visited(const Vesk::World& world) {
    const WorldPersistentData* data = world.PersistentData();
    return data && data->HasVisited();
}

}  // namespace

bool SwitchWorldButton::AreRequirementsMet() const {
    const Aspect* aspect = requireAspect.Get();
    const Generator* generator = requireGenerator.Get();
    return (!aspect || aspect->IsUnlocked().value()) && (!generator || generator->CurrentLevel() > 0);
}

void SwitchWorldButton::OnEnable() {
    // Dropping old listeners first means a repeated enable does not register twice.
    Unlisten();
    if (Aspect* aspect = requireAspect.Get()) {
        aspect->IsUnlocked().OnValueChanged.Add(this, "UpdateAnimation", [this] { UpdateAnimation(); });
        listenedAspect = aspect;
    }
    if (Generator* generator = requireGenerator.Get()) {
        generator->OnUpgraded.Add(this, "UpdateAnimation", [this](Vesk::Upgradable&) { UpdateAnimation(); });
        listenedGenerator = generator;
    }
    // Changes made while the button was disabled were not heard, so the state is worked out once
    // here.
    UpdateAnimation();
}

void SwitchWorldButton::OnDisable() {
    ToggleAnimation(false);
    Unlisten();
}

void SwitchWorldButton::Unlisten() {
    if (Aspect* aspect = listenedAspect.Get()) aspect->IsUnlocked().OnValueChanged.Remove(this, "UpdateAnimation");
    if (Generator* generator = listenedGenerator.Get()) generator->OnUpgraded.Remove(this, "UpdateAnimation");
    // Cleared so that a second call finds nothing to remove; OnEnable and OnDisable both come
    // through here.
    listenedAspect = nullptr;
    listenedGenerator = nullptr;
}

void SwitchWorldButton::UpdateAnimation() {
    const Vesk::World* target = targetWorld.Get();
    ToggleAnimation(target && !Visited(*target) && AreRequirementsMet());
}

void SwitchWorldButton::ToggleAnimation(bool on) {
    if (Engine::SceneObject* animation = animationObj.Get()) animation->SetActive(on);
}

void SwitchWorldButton::OnPressed() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
    TrySwitchWorld();
}

void SwitchWorldButton::TrySwitchWorld() {
    // A press for the world already being played ends here, before the requirements are looked at,
    // so it opens no popup.
    if (Vesk::World* target = targetWorld.Get(); target && target == Vesk::World::Current()) return;
    if (AreRequirementsMet()) {
        DoSwitchWorld();
        return;
    }
    if (PopupController* popups = PopupController::Instance()) {
        popups->Show<SwitchWorldReqPopup>(true, Engine::Any(), false, true);
    }
}

void SwitchWorldButton::DoSwitchWorld() {
    Vesk::World* target = targetWorld.Get();
    // Read before the switch, because afterwards the target counts as visited and the first visit
    // would be missed. Index 0, the starting world, is left out.
    const bool firstVisit = target && target->Index() > 0 && !Visited(*target);
    UniverseController* controller = UniverseController::Current();
    if (!controller) return;
    controller->SwitchWorld(target);
    if (!firstVisit) return;
    // The target cannot be null here, as firstVisit is true just for a target that exists.
    Analytics::OnUnlockWorld(*target);
    if (CommonUI* common = CommonUI::Current()) common->SpawnCongratzFireworks();
}
