#pragma once
// VideoListener: publishes whether a rewarded video is available. While enabled it listens to
// RewardedAvailabilityChanged on the event bus (priority 0) and reads Mediation's availability;
// only a change (or the first value) raises the data-changed event (this provider, mask 0xFFFF,
// this provider as data) and then `listener` with the new value. GetData is the availability,
// false while none was read. Filter list "default".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/events/EventType.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/runtime/Any.h"

class VideoListener : public Engine::Behaviour, public IDataProvider {
public:
    using Listener = Engine::SceneEvent<bool>;

    DataChangedEvent OnDataChangedEvent;
    Listener listener;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(bool); }
    Engine::Any GetData() override { return Engine::Any(_available.value_or(false)); }
    const std::vector<std::string>& BindingFilters() const override;

    std::optional<bool> Available() const { return _available; }
    void SetAvailable(bool available);

    void OnAdsChanged(Vesk::EventType key, const Engine::Any& data);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<bool> _available;
};
