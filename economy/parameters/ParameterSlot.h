#pragma once
// ParameterSlot: the members that can hold a graph node, seen through reflection.
//
// Reflection moves values as Engine::Any of exactly the member's type, while the graph hands out
// ParameterPtr. A member that holds a node is a std::shared_ptr to one of the node classes or
// interfaces (IParameter, IEvaluator, AbstractParameter, Parameter, ConstantParameter,
// BoundParameter, BridgeParameter, ClampedParameter, AbstractEvaluator, the list evaluators,
// TwoParamsEvaluator and the two-input evaluators). These functions convert between the two:
// - IsSlotType: whether a member of that value type can hold a node.
// - Box: the node as a value of the slot type. Throws std::invalid_argument, with a readable
//   reason, when the type is not a slot type or the node is not of the slot's node type (a
//   SumEvaluator for an AdaptProductEvaluator member). A null node boxes as an empty pointer.
// - Unbox: the node a slot value holds, or null (also for an Any that is not a slot value).
#include <string>
#include <typeindex>

#include "economy/parameters/IParameter.h"
#include "platform/runtime/Any.h"

namespace Vesk::ParameterSlot {

bool IsSlotType(std::type_index type);
Engine::Any Box(std::type_index slotType, const ParameterPtr& node);
ParameterPtr Unbox(const Engine::Any& value);

}  // namespace Vesk::ParameterSlot
