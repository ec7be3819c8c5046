#pragma once
// DataSetter: copies members of a data source (an IDataGiver) into reflected targets, on enable and
// whenever the source reports a change on one of the channels it listens to.
//
// - Enabled: subscribed once to the source's OnDataChanged (removed, then added), then Set() when
//   `setOnEnable`. Disabled or destroyed: unsubscribed.
// - OnGiverDataChanged(channel): Set() when channel & listenChannels is not 0.
// - Set(): each rule in order reads `getPath` from the source and writes the converted value into
//   its `setTarget`. A rule keeps its reading target while the source and the path stay the same.
#include <optional>
#include <string>
#include <vector>

#include "components/data/Converter.h"
#include "components/data/DataInterfaces.h"
#include "components/data/ReflectionTarget.h"
#include "platform/core/Behaviour.h"

namespace Tolvane::DataArchitecture {

struct SetRule {
    std::vector<std::string> getPath;
    ReflectionTarget setTarget;
    Converter converter;
    std::optional<ReflectionTarget> _cachedSetTarget;

    void Set(Engine::Object* obj);
};

class DataSetter : public Engine::Behaviour {
public:
    bool setOnEnable = true;
    Engine::Ref<Engine::Object> dataSource;
    int listenChannels = 1;
    std::vector<SetRule> setRules;

    void Set();
    void OnGiverDataChanged(int channel);
    void AddListeners();
    void RemoveListeners();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    IDataGiver* Giver() const;
};

class TestDataGiver : public Engine::Behaviour, public IDataGiver {
public:
    Engine::Event<int>& OnDataChanged() override { return onDataChanged_; }
    void SetOnDataChanged(Engine::Event<int> chain) override { onDataChanged_ = std::move(chain); }
    std::vector<std::string> DataChannelLabels() const override {
        return {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    }

private:
    Engine::Event<int> onDataChanged_;
};

}  // namespace Tolvane::DataArchitecture
