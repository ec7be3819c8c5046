#pragma once
// TutorialUI: the scene singleton of the five one-time hints.
// - A step is done when its integer preference "_tut_" + step name exists with a non-zero value;
//   SetStepDone writes 1 or 0.
// - Begin(): destroys at once every hint still shown and empties the list, then takes up, in
//   order, every step not yet done (PendingSteps). Showing a step's hint needs the main screen's
//   tab panel and pages; until a step's hint can be shown it stays pending.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/EnumInfo.h"

class TutorialUI : public Tolvane::SingletonMono<TutorialUI> {
public:
    enum class TutorialStep : std::int32_t { UnlockSquat, TapFaster, VisitLiving, UpgradeBoosters, UpgradeQuicker };

    TutorialUI() = default;
    TutorialUI(const TutorialUI& other) : SingletonMono(other) {}

    static std::string StepKey(TutorialStep step);
    static bool GetStepDone(TutorialStep step);
    static void SetStepDone(TutorialStep step, bool done);

    void Begin();
    const std::vector<TutorialStep>& PendingSteps() const { return pendingSteps; }
    // The hints shown now; Begin removes them.
    std::vector<Engine::Ref<Engine::SceneObject>>& SpawnedItems() { return spawnedItems; }

private:
    std::vector<Engine::Ref<Engine::SceneObject>> spawnedItems;
    std::vector<TutorialStep> pendingSteps;
};
