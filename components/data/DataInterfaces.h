#pragma once
// The contracts of the data-architecture module: something with one main event, something that
// injects a value, and a component that hands out data on numbered channels.
#include <string>
#include <vector>

#include "platform/runtime/Event.h"

namespace Tolvane::DataArchitecture {

class ReflectionTarget;
struct Converter;

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual Engine::Event<>& OnMainEvent() = 0;
    virtual void InvokeMainEvent() = 0;
};

class IInjector {
public:
    virtual ~IInjector() = default;
    virtual void Inject() = 0;
};

class IReflectionInjector : public IInjector {
public:
    virtual ReflectionTarget& Source() = 0;
    virtual ReflectionTarget& Dest() = 0;
    virtual Converter& GetConverter() = 0;
};

// Handlers receive the mask of the channels whose data changed; bit i stands for label i.
class IDataGiver {
public:
    virtual ~IDataGiver() = default;
    virtual Engine::Event<int>& OnDataChanged() = 0;
    virtual void SetOnDataChanged(Engine::Event<int> chain) = 0;
    virtual std::vector<std::string> DataChannelLabels() const = 0;
};

}  // namespace Tolvane::DataArchitecture
