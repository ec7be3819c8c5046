#pragma once
// SpinItemView: one slot of the prize wheel; its widgets bind the slot data's members (Icon,
// Type, Value, Probability, BonusValue, DisplayValue) through Data. Filters "default",
// "progress", "upgrade".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "ui/popups/SpinItemData.h"

class SpinItemView : public Engine::Behaviour, public IDataProvider {
public:
    SpinItemView() = default;
    SpinItemView(const SpinItemView& other) : Behaviour(other), data(other.data) {}

    SpinItemData* Data() const { return data.Get(); }
    void SetData(SpinItemData* value) { data = Engine::Ref<SpinItemData>(value); }
    void TriggerChanged(std::int32_t mask);

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(SpinItemData); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

private:
    Engine::Ref<SpinItemData> data;
};
