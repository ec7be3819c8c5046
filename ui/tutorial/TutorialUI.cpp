/*
 * Runs the tutorial as one coroutine per unfinished step, all started together by Begin. Their
 * order comes from ConditionHolds, where each step after the first requires the stored flag of the
 * one before, so marking a step done is what releases the next. Each routine waits on a small
 * functor, shows its hint, waits for the player's action, then removes the hint and calls
 * SetStepDone. Since worlds, pages and hands can vanish during a wait, the routines hold Refs and
 * resolve them again after each co_await.
 */
#include "ui/tutorial/TutorialUI.h"

#include <map>

#include "economy/items/AbstractBooster.h"
#include "economy/items/Aspect.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "economy/world/UniverseController.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/RoomType.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/UIViewsController.h"

ENGINE_REFLECT(TutorialUI) {
    reflect.Base<Engine::Behaviour>();
    // Both properties are registered with their setters, so that a write by name also refreshes
    // tapFasterSub.
    ENGINE_PROPERTY(TapFasterTabBased, SetTapFasterTabBased);
    ENGINE_PROPERTY(TapFasterRoomBased, SetTapFasterRoomBased);
    ENGINE_METHOD(UpdateTapFasterSub);
}

using Step = TutorialUI::TutorialStep;

namespace {

Vesk::World* CurrentWorld() { return Vesk::World::Current(); }

// Functors for the waits: g++ 12 mishandles capturing lambda temporaries in co_await.
struct StepCondition {
    Engine::Ref<TutorialUI> tutorial;
    Step step;
    // Also true once the tutorial is gone. That ends the wait, and the routine then sees the dead
    // reference and leaves.
    bool operator()() const { return !tutorial || tutorial->ConditionHolds(step); }
};

// Waits for the Health page only, not for its generator or button. If either is missing once the
// page is there, ShowUnlockSquat ends without a hint.
struct HealthPageShown {
    Engine::Ref<TutorialUI> tutorial;
    bool operator()() const {
        TutorialUI* t = tutorial.Get();
        return !t || !t->Tabs() || t->HealthPageAnchor().page;
    }
};

// A lost hand ends the wait as well, so the caller must check the hand before it marks the step
// done.
struct GeneratorUnlocked {
    Engine::Ref<Generator> generator;
    Engine::Ref<Engine::SceneObject> hand;
    bool operator()() const { return !generator || !hand || generator->CurrentLevel() > 0; }
};

struct TabSelected {
    Engine::Ref<MainGameTabPointer> button;
    Engine::Ref<Engine::SceneObject> hand;
    bool operator()() const { return !button || !hand || button->IsSelected(); }
};

struct TapsCounted {
    Engine::Ref<TutorialUI> tutorial;
    bool operator()() const { return !tutorial || tutorial->TapCount() >= TutorialUI::TapsToFinish; }
};

// Waits until the player changes the upgrade count. The call operator is not const because it
// moves its own baseline when the world changes.
struct RepeatsChanged {
    Engine::Ref<Engine::SceneObject> hand;
    Engine::Ref<Vesk::World> world;
    std::int32_t repeats = 1;
    static std::int32_t RepeatsOf(Vesk::World* w) {
        WorldPersistentData* data = w ? w->PersistentData() : nullptr;
        // A world without data counts as 1, the same as the field's default.
        return data ? data->UpgradeRepeats().value() : 1;
    }
    bool operator()() {
        if (!hand) return true;
        Vesk::World* now = CurrentWorld();
        // A world switch can bring another count without any press, so it only sets a new
        // baseline. Going from a world at 1 to one at 10 returns false and stores 10; a later
        // change to 100 ends the wait.
        if (now != world.Get()) {
            world = Engine::Ref<Vesk::World>(now);
            repeats = RepeatsOf(now);
            return false;
        }
        return RepeatsOf(now) != repeats;
    }
};

Engine::Routine ShowUnlockSquat(Engine::Ref<TutorialUI> tutorial) {
    Engine::WaitUntil ready(StepCondition{tutorial, Step::UnlockSquat});
    co_await ready;
    if (!tutorial) co_return;
    if (UniverseController* controller = UniverseController::Current()) {
        if (VisualWorld* visual = controller->visualWorld()) {
            // Brings the player to the Health room, since the hand needs a row on that page as its
            // parent.
            if (RoomController* rooms = visual->rooms()) rooms->SelectRoom(::RoomType::Health, true);
        }
    }
    Engine::WaitUntil pageShown(HealthPageShown{tutorial});
    co_await pageShown;
    TutorialUI* t = tutorial.Get();
    if (!t) co_return;
    // Read after the wait rather than kept from before it, because the rows belong to the page
    // selected now.
    const TutorialUI::HealthAnchor anchor = t->HealthPageAnchor();
    Generator* first = anchor.generator;
    if (!first || !anchor.upgradeButton) co_return;
    Engine::SceneObject* hand = t->SpawnHand(t->unlockSquatHand, anchor.upgradeButton);
    if (!hand) co_return;
    Engine::Ref<Engine::SceneObject> handRef(hand);
    Engine::WaitUntil upgraded(GeneratorUnlocked{Engine::Ref<Generator>(first), handRef});
    co_await upgraded;
    // If the hand vanished, the wait ended without the upgrade, so the step stays open for the
    // next Begin.
    if (!tutorial || !handRef) co_return;
    tutorial->DestroyHand(handRef.Get());
    // The stored flag also starts the TapFaster delay in ConditionHolds.
    TutorialUI::SetStepDone(Step::UnlockSquat, true);
}

Engine::Routine ShowTapFaster(Engine::Ref<TutorialUI> tutorial) {
    Engine::WaitUntil ready(StepCondition{tutorial, Step::TapFaster});
    co_await ready;
    TutorialUI* t = tutorial.Get();
    if (!t) co_return;
    if (Engine::SceneObject* hint = t->tapFaster.Get()) hint->SetActive(true);
    // Starts from zero when the hint appears, so taps made during the five-second delay do not
    // count towards the five needed.
    t->StartTapCount();
    Engine::WaitUntil tapped(TapsCounted{tutorial});
    co_await tapped;
    // The earlier pointer may have died during the wait, so it is fetched again before use.
    t = tutorial.Get();
    if (!t) co_return;
    t->StopTapCount();
    // This hint is an object of the scene that is switched on and off; unlike the hands it is
    // neither cloned nor destroyed.
    if (Engine::SceneObject* hint = t->tapFaster.Get()) hint->SetActive(false);
    TutorialUI::SetStepDone(Step::TapFaster, true);
}

// The Living and booster hints: a hand under a tab button until that tab is selected.
Engine::Routine ShowTabHint(Engine::Ref<TutorialUI> tutorial, Step step, std::int32_t tabType) {
    // The step passed in selects the condition, the hand and the flag, while tabType selects only
    // the button; Begin has to pass a matching pair.
    Engine::WaitUntil ready(StepCondition{tutorial, step});
    co_await ready;
    TutorialUI* t = tutorial.Get();
    if (!t) co_return;
    MainGameTabPointer* button = t->TabButton(tabType);
    if (!button) co_return;
    // Begin uses this routine for two steps only, so anything other than VisitLiving takes the
    // booster hand.
    const Engine::Ref<Engine::SceneObject>& hand = step == Step::VisitLiving ? t->visitLivingHand : t->upgradeBoosters;
    Engine::SceneObject* shown = t->SpawnHand(hand, button->transform());
    if (!shown) co_return;
    Engine::Ref<Engine::SceneObject> handRef(shown);
    Engine::WaitUntil selected(TabSelected{Engine::Ref<MainGameTabPointer>(button), handRef});
    co_await selected;
    if (!tutorial || !handRef) co_return;
    tutorial->DestroyHand(handRef.Get());
    TutorialUI::SetStepDone(step, true);
}

Engine::Routine ShowUpgradeQuicker(Engine::Ref<TutorialUI> tutorial) {
    Engine::WaitUntil ready(StepCondition{tutorial, Step::UpgradeQuicker});
    co_await ready;
    TutorialUI* t = tutorial.Get();
    // Tabs is null when the tutorial is gone, so the one test below covers both, and t can be used
    // after it.
    MainGameTabs* tabs = t ? t->Tabs() : nullptr;
    if (!tabs || !tabs->repeatsGroup) co_return;
    Engine::SceneObject* shown = t->SpawnHand(t->upgradeQuicker, tabs->repeatsGroup->transform());
    if (!shown) co_return;
    Engine::Ref<Engine::SceneObject> handRef(shown);
    Vesk::World* world = CurrentWorld();
    // The baseline is taken from the same world pointer that is stored; otherwise the first poll
    // could compare counts of two worlds.
    Engine::WaitUntil pressed(RepeatsChanged{handRef, Engine::Ref<Vesk::World>(world), RepeatsChanged::RepeatsOf(world)});
    co_await pressed;
    if (!tutorial || !handRef) co_return;
    tutorial->DestroyHand(handRef.Get());
    TutorialUI::SetStepDone(Step::UpgradeQuicker, true);
}

}  // namespace

// The step's name is part of the stored key, for example _tut_TapFaster. Renaming an enumerator
// would make players see that hint again.
std::string TutorialUI::StepKey(TutorialStep step) { return "_tut_" + Engine::Enums::Text(step); }

bool TutorialUI::GetStepDone(TutorialStep step) {
    // Asked every frame by the waiting hints: each step's key is made once.
    static std::map<TutorialStep, std::string> keys;
    auto it = keys.find(step);
    if (it == keys.end()) it = keys.emplace(step, StepKey(step)).first;
    const std::string& key = it->second;
    // A missing key and a stored 0 both mean not done.
    return Engine::PlayerPrefs::HasKey(key) && Engine::PlayerPrefs::GetInt(key, 0) != 0;
}

void TutorialUI::SetStepDone(TutorialStep step, bool done) { Engine::PlayerPrefs::SetInt(StepKey(step), done ? 1 : 0); }

void TutorialUI::StopRoutines() {
    for (const auto& routine : routines) {
        if (routine.IsRunning()) StopCoroutine(routine);
    }
    routines.clear();
    // A routine stopped while it waits for taps never reaches its own StopTapCount, so the handler
    // is removed here.
    StopTapCount();
}

// The tap handler captures this and must not outlive the object.
void TutorialUI::OnDestroy() { StopTapCount(); }

// Clears everything left from the previous run before starting anew. The order matters: the old
// routines must end before new ones start, or two would drive the same hint.
void TutorialUI::Begin() {
    for (const auto& item : spawnedItems) {
        // Immediate, so the old hand is gone before a new routine can show another. Hands already
        // destroyed give null and are skipped.
        if (Engine::SceneObject* hint = item.Get()) Engine::Object::DestroyImmediate(hint);
    }
    spawnedItems.clear();
    pendingSteps.clear();
    StopRoutines();
    if (Engine::SceneObject* hint = tapFaster.Get()) hint->SetActive(false);
    Engine::Ref<TutorialUI> self(this);
    for (TutorialStep step : Engine::Enums::Values<TutorialStep>()) {
        if (GetStepDone(step)) continue;
        // Records what was open at this start. Steps finished later stay in the list until the
        // next Begin.
        pendingSteps.push_back(step);
        switch (step) {
            case Step::UnlockSquat:
                routines.push_back(StartCoroutine(ShowUnlockSquat(self)));
                break;
            case Step::TapFaster:
                routines.push_back(StartCoroutine(ShowTapFaster(self)));
                break;
            case Step::VisitLiving:
                routines.push_back(StartCoroutine(ShowTabHint(self, step, static_cast<std::int32_t>(MainGameTabs::TabType::Living))));
                break;
            case Step::UpgradeBoosters:
                routines.push_back(StartCoroutine(ShowTabHint(self, step, static_cast<std::int32_t>(MainGameTabs::TabType::Upgrade))));
                break;
            case Step::UpgradeQuicker:
                routines.push_back(StartCoroutine(ShowUpgradeQuicker(self)));
                break;
        }
    }
}

// Goes through the configured generators in order and returns the first that one of the current
// world's aspects owns, compared by pointer. Null without a world or a match keeps the Living step
// waiting.
Generator* TutorialUI::VisitLivingGenerator() const {
    Vesk::World* world = CurrentWorld();
    if (!world) return nullptr;
    for (const auto& candidate : visitLivingConditionGenerator) {
        Generator* g = candidate.Get();
        if (!g) continue;
        for (::Aspect* aspect : world->Aspects()) {
            if (!aspect) continue;
            for (const auto& owned : aspect->generators) {
                if (owned.Get() == g) return g;
            }
        }
    }
    return nullptr;
}

// Besides answering, this keeps the TapFaster timer, so its result for that step depends on being
// polled regularly.
bool TutorialUI::ConditionHolds(TutorialStep step) {
    Vesk::World* world = CurrentWorld();
    switch (step) {
        case Step::UnlockSquat:
            return true;
        case Step::TapFaster:
            if (!GetStepDone(Step::UnlockSquat)) {
                // Dropping the start time makes the delay count from the unlock and not from an
                // earlier poll.
                _tapFasterStartCheckTime.reset();
                return false;
            }
            // Set on the first poll after the unlock. If that is at 12.0, the condition holds from
            // 17.0 on.
            if (!_tapFasterStartCheckTime) _tapFasterStartCheckTime = Engine::Time::time();
            return Engine::Time::time() - *_tapFasterStartCheckTime >= TapFasterDelay;
        case Step::VisitLiving: {
            if (!GetStepDone(Step::TapFaster)) return false;
            Generator* g = VisitLivingGenerator();
            return g && g->CurrentLevel() > 0;
        }
        case Step::UpgradeBoosters: {
            if (!GetStepDone(Step::VisitLiving) || !world) return false;
            ::BoosterManager* boosters = world->BoosterManager();
            if (!boosters) return false;
            const Vesk::SecuredDouble gold = world->Gold();
            for (const auto& ref : boosters->DisplayBoosters()) {
                Booster* b = ref.Get();
                // Only a booster the player has never upgraded qualifies, and its target must be
                // available and the gold sufficient, so that the hint points to something that can
                // be done now.
                if (!b || b->CurrentLevel() != 0 || !b->Available()) continue;
                IBoosterTarget* target = b->Target();
                if (target && target->Available() && b->CanUpgrade(gold)) return true;
            }
            return false;
        }
        case Step::UpgradeQuicker: {
            if (!GetStepDone(Step::UpgradeBoosters) || !world) return false;
            const Vesk::SecuredDouble gold = world->Gold();
            for (::Aspect* aspect : world->Aspects()) {
                if (!aspect) continue;
                for (const auto& ref : aspect->SortedGenerators()) {
                    Generator* g = ref.Get();
                    if (!g || !g->IsAvailable().value()) continue;
                    // The first value must reach the full 100 for a single generator; 60 on one
                    // and 40 on another do not add up.
                    if (g->GetUpgrades(gold, 100).first >= 100) return true;
                }
            }
            return false;
        }
    }
    // Each case above returns, so this is reached only by a value outside the enumeration.
    return false;
}

// Clones the hand under its anchor and returns the clone, or null if either is missing, in which
// case the callers stop without marking the step.
Engine::SceneObject* TutorialUI::SpawnHand(const Engine::Ref<Engine::SceneObject>& hand, Engine::Transform* parent) {
    Engine::SceneObject* original = hand.Get();
    if (!original || !parent) return nullptr;
    Engine::SceneObject* shown = Engine::Object::Instantiate(*original, parent);
    Engine::Transform* t = shown->transform();
    // The local transform is reset so that the hand sits exactly on its anchor, whatever placement
    // the original had.
    t->SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 0.0f));
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    shown->SetActive(true);
    // Recorded so that Begin can remove the hand if its routine is stopped halfway.
    spawnedItems.emplace_back(shown);
    return shown;
}

void TutorialUI::DestroyHand(Engine::SceneObject* hand) {
    if (hand) Engine::Object::Destroy(hand);
}

// The count restarts on each call, but the handler is added only once; a second one would count
// each tap twice.
void TutorialUI::StartTapCount() {
    tapCount = 0;
    if (counting) return;
    counting = true;
    TapProcessor::OnTapped.Add(this, "TutorialTap", [this](const Engine::Vector2&) { ++tapCount; });
}

void TutorialUI::StopTapCount() {
    if (!counting) return;
    counting = false;
    TapProcessor::OnTapped.Remove(this, "TutorialTap");
}

// Fills the result in stages, and HealthPageShown relies on it: a null page means Health is not
// selected, while a page without a generator or button means there is nothing to point at.
TutorialUI::HealthAnchor TutorialUI::HealthPageAnchor() const {
    HealthAnchor anchor;
    MainGameTabs* tabs = Tabs();
    auto* page = tabs ? dynamic_cast<MainGameTabAspect*>(tabs->SelectedPage()) : nullptr;
    ::Aspect* aspect = page ? page->Aspect() : nullptr;
    if (!aspect || aspect->AspectType() != ::AspectType::Health) return anchor;
    anchor.page = page;
    if (aspect->SortedGenerators().empty()) return anchor;
    anchor.generator = aspect->SortedGenerators().front().Get();
    for (GeneratorView* row : page->generatorViews()) {
        // The row is matched by its generator, not by position, so the order of the views does not
        // matter.
        if (row && row->Generator() == anchor.generator && row->upgradeBtnTransform) {
            anchor.upgradeButton = row->upgradeBtnTransform.Get();
        }
    }
    return anchor;
}

// Null if any link of the chain is missing, which can be the case while a world is being set up.
MainGameTabs* TutorialUI::Tabs() const {
    UniverseController* controller = UniverseController::Current();
    UIViewsController* views = controller ? controller->uiViewsController() : nullptr;
    return views ? views->mainGameTabs() : nullptr;
}

MainGameTabPointer* TutorialUI::TabButton(std::int32_t type) const {
    MainGameTabs* tabs = Tabs();
    if (!tabs) return nullptr;
    for (TabPointer* pointer : tabs->TabPointers()) {
        // The cast gives null for null entries and for other kinds of pointer alike, so one test
        // skips both.
        auto* button = dynamic_cast<MainGameTabPointer*>(pointer);
        if (button && static_cast<std::int32_t>(button->TabType) == type) return button;
    }
    return nullptr;
}

void TutorialUI::SetTapFasterTabBased(bool value) {
    _tapFasterTabBased = value;
    UpdateTapFasterSub();
}

void TutorialUI::SetTapFasterRoomBased(bool value) {
    _tapFasterRoomBased = value;
    UpdateTapFasterSub();
}

void TutorialUI::UpdateTapFasterSub() {
    // With one flag true and the other false the object is hidden. If it is not assigned, the
    // flags are still kept for a later call.
    if (Engine::SceneObject* sub = tapFasterSub.Get()) sub->SetActive(_tapFasterTabBased && _tapFasterRoomBased);
}
