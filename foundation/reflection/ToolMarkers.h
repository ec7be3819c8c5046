#pragma once
// The contract of developer tools, below every folder that offers one. The developer tool registry
// (MasterTool, in devtools) names these MasterTool::IToolable and MasterTool::MethodAttribute; they
// live here so that a tool of a lower folder (the language menu) implements them without including
// the developer tools.
// - IToolable: a developer tool found in the loaded scenes; tools are listed by Order (ascending)
//   under their Label.
// - ToolMethodAttribute: marks a tool's method as an entry of the developer panel (reflection
//   marker): its group, its label (`name`; the method's own name when empty), its order, whether it
//   draws its own interface (`gui`), and whether it is offered only while the game runs.
#include <string>

#include "platform/runtime/Attribute.h"

class IToolable {
public:
    virtual ~IToolable() = default;
    virtual int Order() const = 0;
    virtual std::string Label() const = 0;
};

class ToolMethodAttribute : public Engine::Attribute {
public:
    std::string group;
    std::string name;
    int order = 0;
    bool gui = false;
    bool runtimeOnly = true;
};
