/*
 * Shows one generator as a bindable row and turns presses on it into purchases or a selection. The
 * row caches its offer and its far-locked state; events from the generator, its world and its
 * aspect refresh those caches and then raise the matching filter, so bound values are read after
 * they are up to date. The objects followed are remembered apart from the generator shown, which
 * lets the row leave exactly what it joined. A purchase goes through the generator first and the
 * world's gold second.
 */
#include "ui/main/GeneratorView.h"

#include <algorithm>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "services/analytics/Analytics.h"
#include "ui/main/MainScreenSounds.h"
#include "ui/main/RequirementView.h"

ENGINE_REFLECT(GeneratorView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(CanUpgrade);
    ENGINE_PROPERTY(IsMaxLevel);
    ENGINE_PROPERTY(ChangeVisual);
    ENGINE_PROPERTY(Unlocked);
    ENGINE_PROPERTY(DisplayUpgradeLevels);
    ENGINE_PROPERTY(IsFarLocked);
    ENGINE_PROPERTY(IsLocked);
    ENGINE_PROPERTY(UpgradeLevels);
    ENGINE_PROPERTY(UpgradeCost);
    ENGINE_PROPERTY(Income);
    ENGINE_PROPERTY(DisplayLevel);
    ENGINE_PROPERTY(DisplayLevelProgress);
    ENGINE_PROPERTY(IsSelectable);
    ENGINE_PROPERTY(IsSelected);
    ENGINE_PROPERTY(CanSelect);
    ENGINE_PROPERTY(Name);
    ENGINE_PROPERTY(Generator);
    ENGINE_METHOD(OnUpgradePressed);
    ENGINE_METHOD(OnSelectPressed);
    ENGINE_METHOD(BindAll);
}

GeneratorView::~GeneratorView() { Unsubscribe(); }

void GeneratorView::OnEnable() {
    // Subscribe adds handlers without looking for earlier ones, so whoever calls it must
    // unsubscribe first or a handler could be added twice.
    Unsubscribe();
    // Gold and levels moved on while the row was hidden: its offer is computed afresh.
    if (generator) {
        CalculateFarLocked();
        CalculateUpgrades();
    }
    Subscribe();
}

void GeneratorView::OnDisable() { Unsubscribe(); }

void GeneratorView::OnDestroy() { Unsubscribe(); }

// The world is reached through the generator's aspect; a missing link anywhere gives null, and
// callers must expect that.
Vesk::World* GeneratorView::World() const {
    ::Generator* g = generator.Get();
    ::Aspect* aspect = g ? g->Aspect() : nullptr;
    return aspect ? aspect->World().Get() : nullptr;
}

void GeneratorView::Subscribe() {
    ::Generator* g = generator.Get();
    // A hidden row stays unsubscribed even when it has a generator; OnEnable joins the events
    // later and recomputes what was missed.
    if (!g || !isActiveAndEnabled()) return;
    g->Conditions().onAnyConditionChanged.Add<&GeneratorView::OnConditionsChanged>(this);
    g->OnChanged.Add<&GeneratorView::OnGeneratorChanged>(this);
    subscribedGenerator = generator;
    if (Vesk::World* world = World()) {
        world->OnChanged.Add<&GeneratorView::OnWorldChanged>(this);
        subscribedWorld = Engine::Ref<Vesk::World>(world);
    }
    if (::Aspect* aspect = g->Aspect()) {
        aspect->OnNewGeneratorUnlocked.Add<&GeneratorView::OnNewGeneratorUnlocked>(this);
        subscribedAspect = Engine::Ref<::Aspect>(aspect);
    }
}

// Works from the remembered refs, not from the current generator, whose aspect or world may no
// longer be the one joined. Clearing the refs makes a second call harmless, which matters because
// disable, destroy and the destructor all come here.
void GeneratorView::Unsubscribe() {
    if (::Generator* g = subscribedGenerator.Get()) {
        g->Conditions().onAnyConditionChanged.Remove<&GeneratorView::OnConditionsChanged>(this);
        g->OnChanged.Remove<&GeneratorView::OnGeneratorChanged>(this);
    }
    if (Vesk::World* world = subscribedWorld.Get()) world->OnChanged.Remove<&GeneratorView::OnWorldChanged>(this);
    if (::Aspect* aspect = subscribedAspect.Get()) aspect->OnNewGeneratorUnlocked.Remove<&GeneratorView::OnNewGeneratorUnlocked>(this);
    subscribedGenerator = {};
    subscribedWorld = {};
    subscribedAspect = {};
}

void GeneratorView::SetGenerator(::Generator* value) {
    Unsubscribe();
    generator = Engine::Ref<::Generator>(value);
    if (Engine::Transform* parent = requirementsParent.Get()) {
        // Runs backwards because DestroyImmediate takes the child out at once; counting upwards
        // would skip the neighbour that moves into its place.
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(parent->GetChild(i)->sceneObject());
        if (value && value->Conditions().Entries() && requirementPrefab) {
            for (const auto& entry : *value->Conditions().Entries()) {
                RequirementView* chip = Engine::Object::Instantiate(*requirementPrefab.Get(), parent);
                ::Generator* required = entry->GeneratorRef().Get();
                // An entry that requires no generator is not marked as belonging to another tab.
                chip->DifferentTab = required && required->Aspect() != value->Aspect();
                chip->SetRequirement(entry.get(), value, &value->Conditions());
            }
        }
    }
    CalculateFarLocked();
    CalculateUpgrades();
    Raise(1);
    // Raising "init" runs bound code, which may have enabled the row and subscribed it already;
    // leaving again keeps the handlers single.
    Unsubscribe();
    Subscribe();
}

void GeneratorView::CalculateUpgrades() {
    // Cleared before the early return, so a row without a generator or at its maximum level offers
    // 0 levels at cost 0.
    upgradeLevels = 0;
    upgradeCost = Vesk::SecuredDouble(0.0);
    ::Generator* g = generator.Get();
    if (!g || g->MaxUpgraded()) return;
    Vesk::World* world = World();
    // The repeat setting counts from level 1 on, so unlocking buys a single level; a setting below
    // 1 is raised to 1.
    int wanted = 1;
    if (g->CurrentLevel() > 0 && world && world->PersistentData()) {
        wanted = std::max(1, world->PersistentData()->UpgradeRepeats().value());
    }
    const auto [count, cost] = g->GetUpgrades(world ? world->Gold() : Vesk::SecuredDouble(0.0), wanted);
    upgradeLevels = static_cast<int>(count);
    upgradeCost = count > 0 ? cost : g->Price();
}

void GeneratorView::CalculateFarLocked() {
    isFarLocked = false;
    ::Generator* g = generator.Get();
    if (!g || g->CurrentLevel() > 0 || g->IsAvailable().value()) return;
    ::Aspect* aspect = g->Aspect();
    if (!aspect) return;
    const auto& sorted = aspect->SortedGenerators();
    // Starting at -1 puts the last unlocked place just before the list when nothing is unlocked
    // yet.
    int lastUnlocked = -1;
    int own = -1;
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i) {
        const ::Generator* other = sorted[static_cast<std::size_t>(i)].Get();
        if (other && other->CurrentLevel() > 0) lastUnlocked = i;
        if (other == g) own = i;
    }
    // Two places past the last unlocked generator are still near. With the last one at index 1,
    // index 3 gives 2 and shows its requirements, while index 4 gives 3 and is far-locked. With
    // none unlocked, index 1 gives 2 and index 2 gives 3.
    isFarLocked = own - lastUnlocked > 2;
}

void GeneratorView::OnGeneratorChanged(Vesk::Upgradable&) {
    CalculateUpgrades();
    Raise(2);
}

void GeneratorView::OnWorldChanged(Vesk::World&, const std::string& word) {
    if (word != "gold" && word != "simpleChanges") return;
    CalculateUpgrades();
    Raise(2);
}

// Another generator's unlock can move the last unlocked place closer to this row, so its distance
// is measured again; the offer is left as it was.
void GeneratorView::OnNewGeneratorUnlocked(::Generator&) {
    CalculateFarLocked();
    Raise(4);
}

bool GeneratorView::CanUpgrade() const {
    const ::Generator* g = generator.Get();
    // Relies on the cached count, so the offer must be recomputed whenever gold or level changes.
    // At the maximum level the count is 0 and this is false.
    return g && g->IsAvailable().value() && upgradeLevels > 0;
}

bool GeneratorView::IsMaxLevel() const { return generator && generator->MaxUpgraded(); }

bool GeneratorView::ChangeVisual() const { return generator && (generator->evolveVisual || generator->selectable); }

bool GeneratorView::Unlocked() const { return generator && generator->CurrentLevel() > 0; }

bool GeneratorView::IsLocked() const { return generator && !Unlocked() && !generator->IsAvailable().value() && !isFarLocked; }

Vesk::SecuredDouble GeneratorView::Income() const {
    const ::Generator* g = generator.Get();
    return g && g->IncomeFinal() ? g->IncomeFinal()->Value() : Vesk::SecuredDouble(0.0);
}

std::string GeneratorView::DisplayLevel() const {
    const ::Generator* g = generator.Get();
    if (!g) return "0/0";
    return Engine::Format("{0}/{1}", g->CurrentLevel(), g->MaxLevel().Value());
}

float GeneratorView::DisplayLevelProgress() const {
    const ::Generator* g = generator.Get();
    // A maximum of 0 would divide by zero, so it shows an empty bar; level 3 of 4 gives 0.75.
    if (!g || g->MaxLevel().Value() <= 0) return 0.0f;
    return static_cast<float>(g->CurrentLevel()) / static_cast<float>(g->MaxLevel().Value());
}

bool GeneratorView::IsSelectable() const {
    const ::Generator* g = generator.Get();
    return g && g->selectable && g->IsAvailable().value() && g->CurrentLevel() > 0;
}

bool GeneratorView::IsSelected() const { return generator && generator->IsSelected(); }

std::string GeneratorView::Name() const { return generator ? generator->DisplayName() : std::string(); }

void GeneratorView::OnUpgradePressed() {
    ::Generator* g = generator.Get();
    if (!g || !CanUpgrade()) return;
    // Buying and spending run handlers that may destroy the row or the generator, so both are held
    // by refs and tested again before further use.
    Engine::Ref<GeneratorView> self(this);
    Engine::Ref<::Generator> keep(g);
    // Must come before BulkUpgrades: afterwards the level is no longer 0 and the first purchase
    // could not be told from later ones.
    if (g->CurrentLevel() == 0) Analytics::OnGeneratorUnlocked(*g);
    // The returned cost is what gets spent. The cached upgradeCost may already describe the next
    // offer, because a change of the generator recomputes it.
    const Vesk::SecuredDouble cost = g->BulkUpgrades(upgradeLevels);
    if (Vesk::World* world = keep ? World() : nullptr) world->SpendGold(cost);
    // The gold is already spent here; what follows needs the row's own members.
    if (!self) return;
    for (const auto& ref : animatedTransforms) {
        Engine::Transform* pulsing = ref.Get();
        if (!pulsing) continue;
        // Ends the earlier tween on this transform before starting a new punch, so quick presses
        // do not pile up scale changes.
        Engine::Tween::Tweens::KillTarget(pulsing, true);
        Engine::Tween::PunchScale(*pulsing, {0.25f, 0.25f, 0.25f}, 0.3f, 6, 1.0f);
    }
    if (keep) Analytics::OnGeneratorUpgraded(*keep);
    MainScreenSounds::Upgrade();
}

void GeneratorView::OnSelectPressed() {
    ::Generator* g = generator.Get();
    if (!g || !IsSelectable() || g->IsSelected()) return;
    g->Select();
    MainScreenSounds::Button();
}

const std::vector<std::string>& GeneratorView::BindingFilters() const {
    // The place in this list gives the bit passed to Raise: "init" is 1, "dynamic" 2, "related" 4.
    // Reordering the words means changing those calls too.
    static const std::vector<std::string> filters{"init", "dynamic", "related"};
    return filters;
}
