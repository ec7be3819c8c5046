#pragma once
// SkinColorPopupOpener: opens the skin-colour popup for its world, once the player has been
// there (filter "default"; IsAvailable says so to the binders).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "economy/world/World.h"
#include "platform/core/Ref.h"


class SkinColorPopupOpener : public Engine::Behaviour, public IDataProvider {
public:
    Engine::Ref<Vesk::World> world;
    DataChangedEvent OnDataChangedEvent;

    bool IsAvailable() const;
    void OnPressed();
    void BindAll();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(SkinColorPopupOpener); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;
};
