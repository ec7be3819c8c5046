#pragma once
// Small provider and target classes for the binding tests, registered with the reflection registry
// the way game views register themselves.
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"

namespace BindingTests {

// A data object reached through a pointer member.
class Wallet {
public:
    double gold = 0.0;
    std::string owner;
    Wallet* next = nullptr;
};

// A view that provides itself, with three filters.
class ShopView : public Engine::Behaviour, public IDataProvider {
public:
    Wallet* wallet = nullptr;
    std::string title;
    int level = 0;
    double Gold() const { return wallet ? wallet->gold : -1.0; }
    int Twice() const { return level * 2; }
    // Present only to be called with an argument, which a path cannot do.
    int Scaled(int factor) const { return level * factor; }

    static inline std::string motto = "Work hard";

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(ShopView)); }
    Engine::Any GetData() override {
        ++dataReads;
        return BindableObjects::Box(this);
    }
    const std::vector<std::string>& BindingFilters() const override {
        static const std::vector<std::string> filters{"default", "progress", "upgrade"};
        return filters;
    }

    void Raise(int flags) { OnDataChangedEvent.Invoke(this, flags, Engine::Any(std::string("ignored"))); }

    DataChangedEvent OnDataChangedEvent;
    int dataReads = 0;
};

// A target whose members misbehave on purpose.
class Gauge : public Engine::Behaviour {
public:
    float fill = 0.0f;
    std::vector<Engine::Any> received;
    int Value() const { return value_; }
    void SetValue(int value) {
        if (value < 0) throw std::out_of_range("a gauge cannot go below zero");
        value_ = value;
    }
    void Receive(const Engine::Any& data) { received.push_back(data); }
    void Pulse() { ++pulses; }
    void Pulse(int times) { pulses += times; }
    int pulses = 0;

private:
    void Hidden() { ++pulses; }
    int value_ = 0;
    ENGINE_REFLECTION_FRIEND;
};

// A class whose static members a static provider exposes.
class Tuning {
public:
    static inline int maxLevel = 100;
    int instanceOnly = 5;
};

}  // namespace BindingTests
