#pragma once
// RequirementView: one chip per availability condition of a locked generator (or of a living
// environment). Setting Requirement follows the entry's met flag (the old entry's left first).
// A press: a requirement of another tab shows the scene's tooltip (SimpleTooltip) with "Main/Level
// up {0} in {1} tab" (the required generator's and its aspect's display names) at the chip; one of the same tab scrolls
// the enclosing aspect page to the required generator. Nothing without a requirement or
// generator; no sound without an enclosing page.
// As a data provider: filter "default"; data is the chip. Desc and IsMet repeat the entry's for
// the template.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/items/AvailableConditions.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class RequirementView : public Engine::Behaviour, public IDataProvider {
public:
    using Entry = AvailableConditions::ConditionEntry;

    RequirementView() = default;
    RequirementView(const RequirementView& other) : Behaviour(other) {}
    ~RequirementView() override;

    bool DifferentTab = false;
    DataChangedEvent OnDataChangedEvent;

    // The entry while its owner (the generator or environment whose conditions hold it) lives and
    // still lists it; none otherwise.
    Entry* Requirement() const;
    void SetRequirement(Entry* requirement, Engine::Object* owner, const AvailableConditions* conditions);
    std::string Desc() const;
    bool IsMet() const;
    bool IsDifferentTab() const { return DifferentTab; }
    std::string DifferentTabIcon() const;

    void OnPressed();
    void BindDefault() { Raise(1); }
    void BindAll() { Raise(0xFFFF); }

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(RequirementView)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnDestroy() override;

private:
    void Raise(std::int32_t flags);
    void Leave();
    Entry* entry = nullptr;
    Engine::Ref<Engine::Object> owner;
    const AvailableConditions* conditions = nullptr;
};
