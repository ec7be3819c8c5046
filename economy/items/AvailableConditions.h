#pragma once
// AvailableConditions: the prerequisites of an item, all of which must hold before it may be
// bought. Held by value by every upgradable and living environment.
//
// - Type None: always available (no entries). Type Generators: one entry per GeneratorData, met
//   while that generator's level is at least the required level (1 unless authored). Type Index:
//   one entry, met while the node named by indexSelector has a value of at least indexValue.
// - WakeUp() builds the entries (anew on every call); each entry re-checks itself when its
//   generator is upgraded or its node changes, and raises onConditionerChanged. A change of an
//   entry's IsMet raises onAnyConditionChanged and then re-evaluates IsAvailable, which is set
//   (raising its event) only when the answer changed. A conditioner change without an IsMet
//   change still raises onAnyConditionChanged (the requirement views re-read their numbers).
// - Begin() re-checks every entry and IsAvailable. ForceRefresh() sets every IsMet and
//   IsAvailable again even when unchanged, so that their listeners run.
// - IsCurrentlyAvailable(): true without entries (type None) and for an empty list.
// Copying copies the authored data only (type, generators, selector, threshold); entries,
// events and the evented flag start fresh in the copy. Entries remove their handlers from
// generators and nodes when they are destroyed.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/parameters/IParameter.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/secured/SecuredDouble.h"
#include "foundation/events/EventedValue.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Event.h"

class Generator;

class AvailableConditions {
    using ParameterPtr = Vesk::ParameterPtr;
    using SecuredDouble = Vesk::SecuredDouble;

public:
    enum class Type : std::int32_t { None = 0, Generators = 1, Index = 2 };

    struct GeneratorData {
        Engine::Ref<Generator> generator;
        std::int32_t level = 1;
    };

    class ConditionEntry {
    public:
        // Met while the node's value is at least val.
        ConditionEntry(ParameterPtr param, SecuredDouble val);
        // Met while the generator's level is at least level.
        ConditionEntry(Generator* gen, std::int32_t level);
        ~ConditionEntry();
        ConditionEntry(const ConditionEntry&) = delete;
        ConditionEntry& operator=(const ConditionEntry&) = delete;

        void TryMeet();
        void ForceRefresh();

        Tolvane::EventedBool& IsMet() { return isMet; }
        const Tolvane::EventedBool& IsMet() const { return isMet; }
        Engine::Event<> onConditionerChanged;

        const ParameterPtr& Parameter() const { return parameter; }
        const Engine::Ref<Generator>& GeneratorRef() const { return generator; }
        SecuredDouble Threshold() const { return value; }

        // The requirement text "{0:0.#} {1}": the threshold in the money notation, then the
        // generator's short name when it has a non-empty one, else its display name; for a node,
        // the node's name.
        std::string desc() const;

    private:
        bool Check() const;
        void OnConditionerChanged();

        ParameterPtr parameter;
        Engine::Ref<Generator> generator;
        Tolvane::EventedBool isMet;
        std::function<bool()> check;
        SecuredDouble value;
    };

    AvailableConditions() = default;
    AvailableConditions(const AvailableConditions& other);
    AvailableConditions& operator=(const AvailableConditions& other);
    ~AvailableConditions();

    void WakeUp();
    void Begin();
    void TryAvailable();
    bool IsCurrentlyAvailable() const;
    void ForceRefresh();
    void OnAConditionMetChanged();
    void OnAConditionConditionerChanged();

    // Absent for type None.
    const std::optional<std::vector<std::unique_ptr<ConditionEntry>>>& Entries() const { return entries; }
    Tolvane::EventedBool& IsAvailable() { return isAvailable; }
    const Tolvane::EventedBool& IsAvailable() const { return isAvailable; }
    void SetIsAvailable(bool value) { isAvailable.SetValue(value); }

    // Authored data.
    Type type = Type::None;
    std::vector<GeneratorData> generators;
    Vesk::ParameterSelector indexSelector;
    SecuredDouble indexValue;

    Engine::Event<> onAnyConditionChanged;

private:
    void ClearEntries();

    std::optional<std::vector<std::unique_ptr<ConditionEntry>>> entries;
    Tolvane::EventedBool isAvailable;
};

ENGINE_DESCRIBE_ENUM(AvailableConditions::Type, None, Generators, Index);
