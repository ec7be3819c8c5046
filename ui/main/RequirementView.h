#pragma once
// RequirementView: one chip per availability condition of a locked generator (or of a living
// environment). Setting Requirement follows the entry's met flag (the old entry's left first).
// A press: a requirement of another tab shows the tooltip "Main/Level up {0} in {1} tab" (the
// required generator's and its aspect's display names) at the chip; one of the same tab scrolls
// the enclosing aspect page to the required generator. Nothing without a requirement or
// generator; no sound without an enclosing page.
// As a data provider: filter "default"; data is the chip. Desc and IsMet repeat the entry's for
// the template.
#include <cstdint>
#include <functional>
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
    // Where the tooltip of another tab's requirement is shown: the scene points it at the shared
    // tooltip; without one the press only plays its sound.
    static inline std::function<void(const std::string&, const Engine::Vector3&)> showTooltip;

    RequirementView() = default;
    RequirementView(const RequirementView& other) : Behaviour(other) {}
    ~RequirementView() override;

    bool DifferentTab = false;
    DataChangedEvent OnDataChangedEvent;

    Entry* Requirement() const { return entry; }
    void SetRequirement(Entry* requirement);
    std::string Desc() const { return entry ? entry->desc() : std::string(); }
    bool IsMet() const { return entry && entry->IsMet().value(); }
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
};
