#include "ui/tutorial/TutorialUI.h"

#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"

[[maybe_unused]] static const bool tutorialStepsDescribed = [] {
    using S = TutorialUI::TutorialStep;
    Engine::Enums::Register<S>({{"UnlockSquat", S::UnlockSquat},
                                {"TapFaster", S::TapFaster},
                                {"VisitLiving", S::VisitLiving},
                                {"UpgradeBoosters", S::UpgradeBoosters},
                                {"UpgradeQuicker", S::UpgradeQuicker}});
    return true;
}();

ENGINE_REFLECT(TutorialUI) { reflect.Base<Engine::Behaviour>(); }

std::string TutorialUI::StepKey(TutorialStep step) { return "_tut_" + Engine::Enums::Text(step); }

bool TutorialUI::GetStepDone(TutorialStep step) {
    const std::string key = StepKey(step);
    return Engine::PlayerPrefs::HasKey(key) && Engine::PlayerPrefs::GetInt(key, 0) != 0;
}

void TutorialUI::SetStepDone(TutorialStep step, bool done) { Engine::PlayerPrefs::SetInt(StepKey(step), done ? 1 : 0); }

void TutorialUI::Begin() {
    for (const auto& item : spawnedItems) {
        if (Engine::SceneObject* hint = item.Get()) Engine::Object::DestroyImmediate(hint);
    }
    spawnedItems.clear();
    pendingSteps.clear();
    for (TutorialStep step : Engine::Enums::Values<TutorialStep>()) {
        if (!GetStepDone(step)) pendingSteps.push_back(step);
    }
}
