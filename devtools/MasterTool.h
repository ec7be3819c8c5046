#pragma once
// MasterTool: the developer tool registry. For now it holds the contract that tools implement:
// - MasterTool::IToolable: a developer tool found in the loaded scenes; tools are listed by Order
//   (ascending) under their Label.
// - MasterTool::MethodAttribute: marks a tool's method as an entry of the developer panel (reflection
//   marker): its group, its label (`name`; the method's own name when empty), its order, whether it
//   draws its own interface (`gui`), and whether it is offered only while the game runs.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/runtime/Reflection.h"

class MasterTool : public Engine::Behaviour {
public:
    class IToolable {
    public:
        virtual ~IToolable() = default;
        virtual int Order() const = 0;
        virtual std::string Label() const = 0;
    };

    class MethodAttribute : public Engine::Attribute {
    public:
        std::string group;
        std::string name;
        int order = 0;
        bool gui = false;
        bool runtimeOnly = true;
    };
};
