#pragma once
// MasterTool: the developer tool registry. For now it holds the contract that tools implement,
// under the names the tools use (defined in foundation/reflection/ToolMarkers.h):
// - MasterTool::IToolable: a developer tool found in the loaded scenes; tools are listed by Order
//   (ascending) under their Label.
// - MasterTool::MethodAttribute: marks a tool's method as an entry of the developer panel.
#include "foundation/reflection/ToolMarkers.h"
#include "platform/core/Behaviour.h"

class MasterTool : public Engine::Behaviour {
public:
    using IToolable = ::IToolable;
    using MethodAttribute = ::ToolMethodAttribute;
};
