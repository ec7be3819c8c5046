#pragma once
// MainGameHeader: the data provider of the main screen's header (gold, diamonds, income, level).
// It has no values of its own: its binders reach the world through Controller and VisualWorld.
// The scene decides its cadence: BindInitData, BindScarceData and BindFrequentData raise the
// change event with flag 1, 2 or 4 ("init", "scarce", "frequent") and the header as data.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "ui/main/IUIViewBase.h"

namespace Vesk {
class World;
}

class MainGameHeader : public UIViewBase, public IDataProvider {
public:
    MainGameHeader() = default;
    MainGameHeader(const MainGameHeader& other) : UIViewBase(other) {}

    DataChangedEvent OnDataChangedEvent;

    void BindInitData() { Raise(1); }
    void BindScarceData() { Raise(2); }
    void BindFrequentData() { Raise(4); }
    // The same refresh for events that carry a world (the world listener).
    void OnWorldSet(Vesk::World*) { Raise(1); }

    // The current world, for the header's bound paths.
    Vesk::World* World() const;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(MainGameHeader)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

private:
    void Raise(std::int32_t flags);
};
