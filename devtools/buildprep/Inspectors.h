#pragma once
// Editor inspectors with no behaviour in the game: their drawing is editor code.
// - DependencyInspector: lists what objects depend on; FilterTypes maps its filter names to the
//   engine object kinds they show ("All": none, every kind).
// - ObjectInspector: shows the members of `target`.
// - IDChecker (data asset): objects whose identifiers the editor verifies; Verify does nothing.
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DependencyInspector : public Engine::Behaviour {
public:
    std::string filter = "All";
    bool onScene = true;
    bool notOnScene = false;
    bool listView = false;
    bool treeView = false;

    static const std::map<std::string, std::optional<std::type_index>>& FilterTypes();
};

class ObjectInspector : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Object> target;
};

class IDChecker : public Engine::Asset {
public:
    std::vector<Engine::Ref<Engine::Object>> data;
    void Verify() {}
};
