#pragma once
// TutorialUI: the scene singleton of the five one-time hints.
// - A step is done when its integer preference "_tut_" + step name exists with a non-zero value;
//   SetStepDone writes 1 or 0. Done is for the installation (both worlds) and for good.
// - Begin() (start-up and every world switch): removes the hands on screen at once, ends the
//   routines and the tap count of the previous Begin(), hides the tap hint, then starts one
//   routine per step not yet done. Each waits, frame by frame, until its step's condition holds in
//   the current world, shows its hint and marks the step done once the hinted action happened.
//   Ending the previous routines is what keeps a world switch from showing two hands or counting
//   taps twice.
// - visitLivingConditionGenerator holds one generator per world; the Living hint reads the one of
//   the current world, so both worlds reach the later hints.
// - A hint whose anchor (the Health page's first generator row, a tab button of the needed type,
//   the upgrade-count control) is missing ends without showing anything and without marking.
// - TapFasterTabBased and TapFasterRoomBased (set by activators of the scene): tapFasterSub shows
//   exactly while both are true.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/Generator.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/time/Routine.h"

namespace Vesk {
class World;
}
class MainGameTabs;
class MainGameTabPointer;

class TutorialUI : public Tolvane::SingletonMono<TutorialUI> {
public:
    enum class TutorialStep : std::int32_t { UnlockSquat, TapFaster, VisitLiving, UpgradeBoosters, UpgradeQuicker };
    static constexpr int TapsToFinish = 5;
    static constexpr float TapFasterDelay = 5.0f;

    TutorialUI() = default;
    TutorialUI(const TutorialUI& other)
        : SingletonMono(other),
          unlockSquatHand(other.unlockSquatHand),
          tapFaster(other.tapFaster),
          tapFasterSub(other.tapFasterSub),
          visitLivingConditionGenerator(other.visitLivingConditionGenerator),
          visitLivingHand(other.visitLivingHand),
          upgradeBoosters(other.upgradeBoosters),
          upgradeQuicker(other.upgradeQuicker) {}

    Engine::Ref<Engine::SceneObject> unlockSquatHand;
    Engine::Ref<Engine::SceneObject> tapFaster;
    Engine::Ref<Engine::SceneObject> tapFasterSub;
    std::vector<Engine::Ref<Generator>> visitLivingConditionGenerator;
    Engine::Ref<Engine::SceneObject> visitLivingHand;
    Engine::Ref<Engine::SceneObject> upgradeBoosters;
    Engine::Ref<Engine::SceneObject> upgradeQuicker;

    static std::string StepKey(TutorialStep step);
    static bool GetStepDone(TutorialStep step);
    static void SetStepDone(TutorialStep step, bool done);

    void Begin();
    const std::vector<TutorialStep>& PendingSteps() const { return pendingSteps; }
    // The hints shown now; Begin removes them.
    std::vector<Engine::Ref<Engine::SceneObject>>& SpawnedItems() { return spawnedItems; }

    bool TapFasterTabBased() const { return _tapFasterTabBased; }
    void SetTapFasterTabBased(bool value);
    bool TapFasterRoomBased() const { return _tapFasterRoomBased; }
    void SetTapFasterRoomBased(bool value);
    void UpdateTapFasterSub();

    // The step's condition in the current world, polled every frame while the step waits.
    bool ConditionHolds(TutorialStep step);
    // The current world's generator among visitLivingConditionGenerator.
    Generator* VisitLivingGenerator() const;
    int TapCount() const { return tapCount; }

    // The steps' routines (coroutines need reachable members).
    Engine::SceneObject* SpawnHand(const Engine::Ref<Engine::SceneObject>& hand, Engine::Transform* parent);
    void DestroyHand(Engine::SceneObject* hand);
    void StartTapCount();
    void StopTapCount();
    MainGameTabs* Tabs() const;
    // The selected page when it is the Health page, its aspect's first generator in sorted order
    // and that generator's upgrade button.
    struct HealthAnchor {
        Engine::Object* page = nullptr;
        Generator* generator = nullptr;
        Engine::Transform* upgradeButton = nullptr;
    };
    HealthAnchor HealthPageAnchor() const;
    MainGameTabPointer* TabButton(std::int32_t type) const;

protected:
    void OnDestroy() override;

private:
    void StopRoutines();

    std::vector<Engine::Ref<Engine::SceneObject>> spawnedItems;
    std::vector<TutorialStep> pendingSteps;
    std::vector<Engine::RoutineHandle> routines;
    std::optional<float> _tapFasterStartCheckTime;
    bool _tapFasterTabBased = false;
    bool _tapFasterRoomBased = false;
    int tapCount = 0;
    bool counting = false;
};

ENGINE_DESCRIBE_ENUM(TutorialUI::TutorialStep, UnlockSquat, TapFaster, VisitLiving, UpgradeBoosters,
                     UpgradeQuicker);
