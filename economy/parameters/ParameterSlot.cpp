/*
 * Converts between graph nodes and the exactly typed shared pointers that reflection moves around.
 * A table holds one Slot per supported node class, each with a pair of functions instantiated for
 * that class. Box and Unbox look up the entry by run-time type and call its function, so neither
 * needs to know the classes itself.
 */
#include "economy/parameters/ParameterSlot.h"

#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/BridgeParameter.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/TwoParamsEvaluator.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TypeName.h"

namespace Vesk::ParameterSlot {
namespace {

struct Slot {
    std::type_index slotType;
    std::type_index nodeType;
    // The node as a slot value; empty when the node is not of the slot's node type.
    std::optional<Engine::Any> (*box)(const ParameterPtr&);
    // Call this only with a value whose type is slotType; Unbox ensures it by choosing the slot
    // from the value's own type.
    ParameterPtr (*unbox)(const Engine::Any&);
};

template <class T>
Slot MakeSlot() {
    return Slot{
        typeid(std::shared_ptr<T>),
        typeid(T),
        [](const ParameterPtr& node) -> std::optional<Engine::Any> {
            std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(node);
            // The cast gives null both for a null node and for a node of another class, so the
            // node is tested too. A ConstantParameter offered to a Parameter slot is refused,
            // because the two are siblings under AbstractParameter.
            if (node && !typed) return std::nullopt;
            return Engine::Any(std::move(typed));
        },
        [](const Engine::Any& value) -> ParameterPtr { return value.Get<std::shared_ptr<T>>(); },
    };
}

template <class... T>
std::vector<Slot> MakeSlots() {
    return {MakeSlot<T>()...};
}

const std::vector<Slot>& Slots() {
    // Built once and not changed afterwards, so the pointers FindSlot returns stay valid. A new
    // node class needs an entry here before members of its pointer type count as slots.
    static const std::vector<Slot> slots =
        MakeSlots<IParameter, IEvaluator, AbstractParameter, Parameter, ConstantParameter, BoundParameter,
                  BridgeParameter, ClampedParameter, AbstractEvaluator, SumEvaluator, ProductEvaluator,
                  AdaptProductEvaluator, SumStackEvaluator, OneSumEvaluator, TwoParamsEvaluator, MinEvaluator,
                  MaxEvaluator, SubtractEvaluator, DivEvaluator, PowEvaluator>();
    return slots;
}

const Slot* FindSlot(std::type_index type) {
    for (const Slot& slot : Slots()) {
        // The match is exact: a pointer to a derived class does not match its base's slot, hence
        // an entry for each class.
        if (slot.slotType == type) return &slot;
    }
    return nullptr;
}

}  // namespace

bool IsSlotType(std::type_index type) { return FindSlot(type) != nullptr; }

Engine::Any Box(std::type_index slotType, const ParameterPtr& node) {
    const Slot* slot = FindSlot(slotType);
    if (!slot) {
        throw std::invalid_argument(
            Engine::Format("A member of type {0} cannot hold a parameter", Engine::TypeNameOf(slotType)));
    }
    std::optional<Engine::Any> value = slot->box(node);
    if (!value) {
        // Dereferencing is possible here because a null node boxes successfully and does not reach
        // this branch.
        throw std::invalid_argument(Engine::Format("Object of type {0} cannot be converted to type {1}",
                                                   Engine::TypeNameOf(typeid(*node)),
                                                   Engine::TypeNameOf(slot->nodeType)));
    }
    return std::move(*value);
}

ParameterPtr Unbox(const Engine::Any& value) {
    const Slot* slot = FindSlot(value.Type());
    return slot ? slot->unbox(value) : nullptr;
}

}  // namespace Vesk::ParameterSlot
