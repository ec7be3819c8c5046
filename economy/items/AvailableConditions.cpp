/*
 * Decides whether something is available by watching generator levels or one graph value against
 * thresholds. WakeUp builds one entry per condition from the authored settings, and Begin
 * evaluates them. From then on a change in a watched generator or node runs through its entry's
 * met flag to the combined flag, which is true only when all entries are met. Handlers are
 * registered under the address of their receiver, so entries and the owning object each take
 * theirs off before they go.
 */
#include "economy/items/AvailableConditions.h"

#include "economy/items/Generator.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AvailableConditions::GeneratorData) {
    ENGINE_SERIALIZE_FIELD(generator);
    ENGINE_SERIALIZE_FIELD(level);
    reflect.Factory();
}

ENGINE_REFLECT(AvailableConditions) {
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(generators);
    // The world's graph resolves the threshold node by the selector's own name.
    ENGINE_SERIALIZE_FIELD(indexSelector).Mark(Vesk::InjectParameterAttribute());
    ENGINE_SERIALIZE_FIELD(indexValue);
    reflect.Factory();
}

// --- ConditionEntry ---------------------------------------------------------------------------

AvailableConditions::ConditionEntry::ConditionEntry(ParameterPtr param, SecuredDouble val)
    : parameter(std::move(param)), value(val) {
    // With no parameter the check stays empty, Check returns false and the entry can never be met.
    if (parameter) {
        // The raw pointer stays valid because the entry itself shares ownership of the node for as
        // long as the check exists.
        Vesk::IParameter* node = parameter.get();
        check = [node, val] { return node->Value() >= val; };
        parameter->Changed().Add(this, "OnConditionerChanged",
                                 [this](Vesk::IParameter&) { OnConditionerChanged(); });
    }
    TryMeet();
}

AvailableConditions::ConditionEntry::ConditionEntry(Generator* gen, std::int32_t level)
    : generator(gen), value(static_cast<double>(level)) {
    // A missing generator also leaves the check empty, so a single empty reference in the authored
    // list keeps the whole set unavailable.
    if (gen) {
        Engine::Ref<Generator> ref(gen);
        // Reaching the level is enough: with level 25, a generator at 24 fails and one at 25
        // passes.
        check = [ref, level] { return ref && ref->CurrentLevel() >= level; };
        gen->OnUpgraded.Add(this, "OnConditionerChanged", [this](Vesk::Upgradable&) { OnConditionerChanged(); });
    }
    TryMeet();
}

AvailableConditions::ConditionEntry::~ConditionEntry() {
    if (parameter) parameter->Changed().Remove(this, "OnConditionerChanged");
    if (Generator* gen = generator.Get()) gen->OnUpgraded.Remove(this, "OnConditionerChanged");
}

bool AvailableConditions::ConditionEntry::Check() const { return check ? check() : false; }

void AvailableConditions::ConditionEntry::TryMeet() {
    const bool met = Check();
    // Written only on a real change, so upgrades that leave the condition met or unmet do not
    // announce anything through this flag.
    if (met != isMet.value()) isMet.SetValue(met);
}

void AvailableConditions::ConditionEntry::ForceRefresh() { isMet.ForceSet(Check()); }

// Gives the threshold followed by a name, such as "25 " and the generator's name. The short name
// is preferred, and an absent or empty one falls back to the full name.
std::string AvailableConditions::ConditionEntry::desc() const {
    std::string name;
    if (const Generator* gen = generator.Get()) {
        const std::optional<std::string> shortName = gen->ShortDisplayName();
        name = shortName && !shortName->empty() ? *shortName : gen->DisplayName();
    } else if (parameter) {
        name = parameter->Name();
    }
    return value.ToString("0.#") + " " + name;
}

void AvailableConditions::ConditionEntry::OnConditionerChanged() {
    // The flag is updated first, so listeners of the event below read the new state.
    TryMeet();
    onConditionerChanged.Invoke();
}

// --- AvailableConditions ----------------------------------------------------------------------

AvailableConditions::AvailableConditions(const AvailableConditions& other)
    : type(other.type), generators(other.generators), indexSelector(other.indexSelector), indexValue(other.indexValue) {}

// Copies the authored settings only. Entries already built here stay as they were, since their
// handlers point at this object; the new settings take effect at the next WakeUp.
AvailableConditions& AvailableConditions::operator=(const AvailableConditions& other) {
    if (this != &other) {
        type = other.type;
        generators = other.generators;
        indexSelector = other.indexSelector;
        indexValue = other.indexValue;
    }
    return *this;
}

AvailableConditions::~AvailableConditions() { ClearEntries(); }

void AvailableConditions::ClearEntries() {
    if (!entries) return;
    // Handlers of the old entries on this object go with them.
    for (auto& entry : *entries) {
        entry->onConditionerChanged.Remove(this, "OnAConditionConditionerChanged");
        entry->IsMet().OnValueChanged.Remove(this, "OnAConditionMetChanged");
    }
    entries.reset();
}

void AvailableConditions::WakeUp() {
    ClearEntries();
    switch (type) {
        case Type::Generators:
            entries.emplace();
            for (const GeneratorData& data : generators) {
                // Each entry is allocated separately because its handlers capture its address,
                // which must not move when the vector grows.
                entries->push_back(std::make_unique<ConditionEntry>(data.generator.Get(), data.level));
            }
            break;
        case Type::Index:
            entries.emplace();
            entries->push_back(std::make_unique<ConditionEntry>(indexSelector.Parameter(), indexValue));
            break;
        case Type::None:
        default:
            // No entries are created, which IsCurrentlyAvailable reads as available.
            return;
    }
    // The entries were first evaluated in their constructors, before these handlers existed, so
    // that result reaches the combined flag only through Begin.
    for (auto& entry : *entries) {
        entry->onConditionerChanged.Add(this, "OnAConditionConditionerChanged",
                                        [this] { OnAConditionConditionerChanged(); });
        entry->IsMet().OnValueChanged.Add(this, "OnAConditionMetChanged", [this] { OnAConditionMetChanged(); });
    }
}

void AvailableConditions::Begin() {
    if (entries) {
        for (auto& entry : *entries) entry->TryMeet();
    }
    TryAvailable();
}

void AvailableConditions::OnAConditionMetChanged() {
    // Raised before the combined flag is updated, so a listener that reads the flag here still
    // sees the earlier value.
    onAnyConditionChanged.Invoke();
    TryAvailable();
}

void AvailableConditions::OnAConditionConditionerChanged() { onAnyConditionChanged.Invoke(); }

bool AvailableConditions::IsCurrentlyAvailable() const {
    // An empty list of generators gives the same answer: the loop finds no unmet entry and the
    // result is true.
    if (!entries) return true;
    for (const auto& entry : *entries) {
        if (!entry->IsMet().value()) return false;
    }
    return true;
}

void AvailableConditions::TryAvailable() {
    const bool available = IsCurrentlyAvailable();
    if (available != isAvailable.value()) isAvailable.SetValue(available);
}

// Entries are refreshed before the combined flag, which is computed from their results and then
// set even if it is unchanged.
void AvailableConditions::ForceRefresh() {
    if (entries) {
        for (auto& entry : *entries) entry->ForceRefresh();
    }
    isAvailable.ForceSet(IsCurrentlyAvailable());
}
