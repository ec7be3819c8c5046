#pragma once
// ScriptableEvent and RuntimeSet: an event, and a set of objects registered at run time, held in
// data assets so that scenes can share them without code.
#include <algorithm>
#include <vector>

#include "components/data/DataInterfaces.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Tolvane::DataArchitecture {

class ScriptableEvent : public Engine::Asset, public IEvent {
public:
    Engine::Event<> OnEvent;

    Engine::Event<>& OnMainEvent() override { return OnEvent; }
    void InvokeMainEvent() override { OnEvent.Invoke(); }
};

template <class T = void>
class RuntimeSet;

template <>
class RuntimeSet<void> : public Engine::Asset, public IEvent {
public:
    Engine::Event<> OnSetChanged;

    Engine::Event<>& OnMainEvent() override { return OnSetChanged; }
    void InvokeMainEvent() override { OnSetChanged.Invoke(); }
};

// Add keeps items unique: adding one that is already there changes nothing and raises nothing.
template <class T>
class RuntimeSet : public RuntimeSet<void> {
public:
    std::vector<T> list;

    void Add(const T& item) {
        if (std::find(list.begin(), list.end(), item) != list.end()) return;
        list.push_back(item);
        OnSetChanged.Invoke();
    }
    void Remove(const T& item) {
        auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) return;
        list.erase(found);
        OnSetChanged.Invoke();
    }
};

class GameObjectRuntimeSet : public RuntimeSet<Engine::Ref<Engine::SceneObject>> {};

}  // namespace Tolvane::DataArchitecture
