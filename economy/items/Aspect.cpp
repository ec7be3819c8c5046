/*
 * Connects the generators of one aspect to the income graph and keeps their unlock state,
 * selection and saved records in step. Wakeup wires the parameter nodes and orders the generators,
 * Load then restores the stored values, and Begin acts on the restored levels, so the three have
 * to run in that order. A purchase comes back through OnUpgradableUnlocked to OnGeneratorUnlocked,
 * which extends the sums, updates the evented values and asks for a save. The authored generator
 * list may hold empty references, while the sorted list built in Wakeup holds none and gives the
 * positions used for indices and identifiers.
 */
#include "economy/items/Aspect.h"

#include <algorithm>

#include "economy/items/Generator.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/localization/T.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

// The constant exists only so that its initializer runs the registration; its value is not read.
[[maybe_unused]] static const bool aspectRecordRegistered = PersistentDataRegistry::Register<Aspect::PersistentData>(
    [](auto& record) {
        record.Field("isUnlocked", &Aspect::PersistentData::isUnlocked);
        record.Field("selectedGeneratorID", &Aspect::PersistentData::selectedGeneratorID);
    });

ENGINE_REFLECT(Aspect) {
    reflect.Base<Vesk::UpgradableManager>();
    reflect.Implements<IDataPersistent>();
    reflect.Implements<IBoosterTarget>();
    reflect.Implements<IDMeta>();
    reflect.Implements<ITabPointerTarget>();
    reflect.Implements<IOfferTrigger>();
    ENGINE_SERIALIZE_FIELD(guid);
    ENGINE_SERIALIZE_FIELD(unlockCost);
    ENGINE_SERIALIZE_FIELD(iconOn);
    ENGINE_SERIALIZE_FIELD(iconOff);
    ENGINE_SERIALIZE_FIELD(iconLocked);
    ENGINE_SERIALIZE_FIELD(defaultStatusKey);
    ENGINE_SERIALIZE_FIELD(upgradeCongratzKey);
    ENGINE_SERIALIZE_FIELD(displayNameKey);
    // The three selectors take their nodes from the world's graph by their own names.
    ENGINE_SERIALIZE_FIELD(incomeParamSelector)
        .Mark(Vesk::InjectParameterAttribute());
    ENGINE_SERIALIZE_FIELD(incomeNoVideoParamSelector)
        .Mark(Vesk::InjectParameterAttribute());
    ENGINE_SERIALIZE_FIELD(speedUpParamSelector)
        .Mark(Vesk::InjectParameterAttribute());
    ENGINE_SERIALIZE_FIELD(generators);
    ENGINE_PROPERTY(UnlockedCount);
    reflect.Factory();
}

using Vesk::SecuredDouble;

namespace {

// The cast gives null for an empty pointer as well as for a plain parameter, so neither case needs
// a check at the call.
void AddIncomeInputs(const Vesk::ParameterPtr& target, std::initializer_list<Vesk::ParameterPtr> inputs) {
    auto evaluator = std::dynamic_pointer_cast<Vesk::AbstractEvaluator>(target);
    if (!evaluator) return;
    for (const auto& input : inputs) evaluator->AddParameter(input);
}

}  // namespace

Aspect::Aspect() = default;

// Generators are referenced assets that can outlive this aspect, so handlers bound to it must be
// taken off them. Only generators that were never bought still carry one, and the removal is made
// for all without checking.
Aspect::~Aspect() {
    _isUnlocked.OnValueChanged.Remove(this, "OnIsUnlockedChanged");
    _isUnlocked.OnValueChanged.Remove(this, "SaveWorld");
    for (const auto& g : generators) {
        if (Generator* generator = g.Get()) generator->OnUpgraded.Remove<&Aspect::OnUpgradableUnlocked>(this);
    }
}

std::int32_t Aspect::UnlockedCount() const {
    std::int32_t count = 0;
    for (const auto& g : generators) {
        if (g && g->CurrentLevel() > 0) ++count;
    }
    return count;
}

std::int32_t Aspect::CountVisual() const {
    std::int32_t count = 0;
    for (const auto& g : generators) {
        if (g && g->CurrentLevel() > 0 && g->evolveVisual) ++count;
    }
    return count;
}

void Aspect::Wakeup() {
    AddIncomeInputs(incomeParamSelector.Parameter(),
                    {parameters.GeneratorIncome(), parameters.IncomeMultiplier(), parameters.Unlocked()});
    AddIncomeInputs(incomeNoVideoParamSelector.Parameter(),
                    {parameters.GeneratorIncome(), parameters.IncomeMultiplierNoVideo(), parameters.Unlocked()});

    const Vesk::ParameterPtr speedUp = speedUpParamSelector.Parameter();
    if (speedUp) {
        // The speed-up node feeds two places: it becomes the source of the gold multiplier and one
        // input of the combined speed. Without a node both keep what they had.
        parameters.VideoGoldMultiplier()->SetSource(speedUp);
        parameters.CombinedSpeedMultiplier()->AddParameter(speedUp);
    }
    if (Vesk::World* world = World().Get()) {
        if (::Universe* universe = world->Universe().Get()) {
            if (universe->TapSpeedMultiplier()) parameters.CombinedSpeedMultiplier()->AddParameter(universe->TapSpeedMultiplier());
        }
    }

    // Rebuilt from scratch, so that a repeated wakeup does not list a generator twice and shift
    // the positions.
    sortedGenerators.clear();
    for (const auto& g : generators) {
        if (g) sortedGenerators.push_back(g);
    }
    // Second-level costs of 30, 10 and 10 for A, B and C give the order B, C, A: equal costs keep
    // their authored order, so indices do not depend on the sort's internals. Empty references
    // were dropped above because the comparison dereferences both sides.
    std::stable_sort(sortedGenerators.begin(), sortedGenerators.end(),
                     [](const Engine::Ref<Generator>& a, const Engine::Ref<Generator>& b) {
                         return a->GetCost(1).Value() < b->GetCost(1).Value();
                     });
    for (std::size_t i = 0; i < sortedGenerators.size(); ++i) {
        Generator& generator = *sortedGenerators[i];
        // Index and manager are set before the generator wakes, so its Wakeup can already rely on
        // both.
        generator.SetIndex(static_cast<std::int32_t>(i));
        generator.SetManager(Engine::Ref<Vesk::UpgradableManager>(this));
        generator.Wakeup();
    }

    // Removing by name first leaves exactly one handler after a repeated wakeup.
    _isUnlocked.OnValueChanged.Remove(this, "OnIsUnlockedChanged");
    _isUnlocked.OnValueChanged.Add(this, "OnIsUnlockedChanged", [this] { OnIsUnlockedChanged(); });
}

void Aspect::OnIsUnlockedChanged() { parameters.Unlocked()->SetValue(_isUnlocked.value() ? 1.0 : 0.0); }

// A missing record skips the binding and leaves the current values as they are. Generators are
// looked up by their own ID, not by position, so reordering the list does not mix up their
// records.
void Aspect::Load(IPersistentDataStorage& file) {
    UpgradableManager::Load(file);
    if (PersistentRecord record = file.GetData(guid)) BindPersistentData(record.get());
    for (const auto& g : generators) {
        if (!g) continue;
        if (PersistentRecord record = file.GetData(g->ID())) g->BindPersistentData(record.get());
    }
}

void Aspect::BindPersistentData(const AbstractPersistentData* data) {
    // A null record fails this cast in the same way as one of another class, so both leave the
    // aspect untouched.
    const auto* record = dynamic_cast<const PersistentData*>(data);
    if (!record) return;
    _isUnlocked.SetValue(record->isUnlocked);
    // Stays empty when no ID was stored or when the stored one matches no generator, so an ID that
    // has left the content clears the selection.
    Engine::Ref<Generator> selected;
    if (!record->selectedGeneratorID.empty()) {
        for (const auto& g : generators) {
            if (g && g->ID() == record->selectedGeneratorID) {
                selected = g;
                break;
            }
        }
    }
    _selectedGenerator.SetValue(selected);
}

std::unique_ptr<AbstractPersistentData> Aspect::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    // The qualified name calls this class's version directly, without virtual dispatch, matching
    // the record type created above.
    Aspect::RefreshPersistentData(*record);
    return record;
}

bool Aspect::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record, [this](PersistentData& data) {
        data.isUnlocked = _isUnlocked.value();
        if (Generator* selected = _selectedGenerator.value().Get()) {
            data.selectedGeneratorID = selected->ID();
        } else {
            // The record handed in may already hold an ID from an earlier refresh, so having no
            // selection must erase it.
            data.selectedGeneratorID.clear();
        }
    });
}

void Aspect::Begin() {
    // This loop finishes before any generator begins, so the sums already hold every owned
    // generator and the purchase handlers are in place when the second loop runs.
    for (const auto& g : generators) {
        if (!g) continue;
        // Removed first: a repeated begin must not unlock the generator twice on its purchase.
        g->OnUpgraded.Remove<&Aspect::OnUpgradableUnlocked>(this);
        if (g->CurrentLevel() > 0) {
            OnGeneratorUnlocked(*g);
        } else {
            g->OnUpgraded.Add<&Aspect::OnUpgradableUnlocked>(this);
        }
    }
    for (const auto& g : generators) {
        if (g) g->Begin();
    }
    // Attached last, so the unlock flag restored by Load does not trigger a save on a first launch
    // through the phases.
    _isUnlocked.OnValueChanged.Remove(this, "SaveWorld");
    _isUnlocked.OnValueChanged.Add(this, "SaveWorld", [this] { SaveWorld(); });
}

// The handler takes itself off after the first purchase; otherwise each later level would add the
// same income node to the sum again.
void Aspect::OnUpgradableUnlocked(Vesk::Upgradable& u) {
    if (auto* generator = dynamic_cast<Generator*>(&u)) OnGeneratorUnlocked(*generator);
    u.OnUpgraded.Remove<&Aspect::OnUpgradableUnlocked>(this);
}

void Aspect::OnGeneratorUnlocked(Generator& g) {
    parameters.GeneratorIncome()->AddParameter(g.IncomeFinal());
    parameters.Index()->AddParameter(g.IndexParameter());
    // The generator's level is already above 0 here, so the count includes it. The value is
    // written only when the count differs, and a generator without evolveVisual therefore
    // announces no visual change.
    const std::int32_t visual = CountVisual();
    if (visual != _visualLevel.value()) _visualLevel.SetValue(visual);
    if (g.selectable) g.Select();
    OnNewGeneratorUnlocked.Invoke(g);
    offerTrigger.Invoke(0, g.Index() + 1);
    // Saving comes last, after the selection and the listeners of the two events have had their
    // turn.
    SaveWorld();
}

// Does nothing while the aspect has no world or the world has no universe.
void Aspect::SaveWorld() {
    Vesk::World* world = World().Get();
    if (!world) return;
    if (::Universe* universe = world->Universe().Get()) universe->Save(false, world);
}

void Aspect::Save() {
    IPersistentDataStorage* file = Storage();
    if (!file) return;
    file->Store(*this);
    for (const auto& g : generators) {
        if (g) file->Store(*g);
    }
}

// Unlike the recount in OnGeneratorUnlocked, this writes the value even when the count is
// unchanged.
void Aspect::RefreshVisualLevel() { _visualLevel.ForceSet(CountVisual()); }

// Repairs a selection whose generator is no longer owned. An empty selection is not replaced: it
// takes the other branch, which sets the current value again.
void Aspect::RefreshSelectedGenerator() {
    Generator* selected = _selectedGenerator.value().Get();
    if (selected && selected->CurrentLevel() <= 0) {
        Engine::Ref<Generator> last;
        // The last match wins, so the choice is the owned selectable generator with the highest
        // second-level cost. If none qualifies, the selection becomes empty.
        for (const auto& g : sortedGenerators) {
            if (g && g->CurrentLevel() > 0 && g->selectable) last = g;
        }
        _selectedGenerator.SetValue(last);
    } else {
        _selectedGenerator.SetValue(_selectedGenerator.value());
    }
}

std::string Aspect::DisplayName() const { return T::_(displayNameKey).value_or(std::string()); }
std::string Aspect::DefaultStatusString() const { return T::_(defaultStatusKey).value_or(std::string()); }
std::string Aspect::UpgradeCongratzString() const { return T::_(upgradeCongratzKey).value_or(std::string()); }
std::string Aspect::Description() const { return DisplayName(); }

std::vector<IDMeta::Entry> Aspect::Meta() const {
    std::vector<Entry> entries;
    for (const auto& g : generators) {
        if (g) entries.emplace_back(g->ID(), Engine::Ref<Engine::Object>(g.Get()));
    }
    // The entry needs a reference to a mutable object, while this method is const; the cast
    // bridges the two and nothing is modified here.
    entries.emplace_back(guid, Engine::Ref<Engine::Object>(const_cast<Aspect*>(this)));
    return entries;
}

// Asks for attention only while the aspect is locked and affordable; gold exactly equal to the
// cost counts as enough.
bool Aspect::ShouldTargetBeNotified() const {
    if (_isUnlocked.value()) return false;
    Vesk::World* world = World().Get();
    return world && world->Gold() >= unlockCost;
}

// The answer of ShouldTargetBeNotified depends on gold, so the callback goes to the world's gold
// event. Without a world the callback is dropped, not kept for later.
void Aspect::AddTargetNotifyListener(Callback cb) {
    if (Vesk::World* world = World().Get()) world->OnGoldChanged.Add(std::move(cb));
}

void Aspect::RemoveTargetNotifyListener(const Callback& cb) {
    if (Vesk::World* world = World().Get()) world->OnGoldChanged.Remove(cb);
}

// Names count from 1 in sorted order, so three generators give Generator1 to Generator3, and
// Generator1 has the lowest second-level cost. Before Wakeup the list is empty. A change of costs
// can move a name to another generator.
std::vector<std::string> Aspect::GetIdentifiers() const {
    std::vector<std::string> ids;
    ids.reserve(sortedGenerators.size());
    for (std::size_t i = 0; i < sortedGenerators.size(); ++i) ids.push_back("Generator" + std::to_string(i + 1));
    return ids;
}

// Must build names exactly as GetIdentifiers does. The whole text is compared, so Generator0 or
// Generator01 finds nothing and gives null.
Generator* Aspect::Select(std::string_view id) const {
    for (std::size_t i = 0; i < sortedGenerators.size(); ++i) {
        if (id == "Generator" + std::to_string(i + 1)) return sortedGenerators[i].Get();
    }
    return nullptr;
}
