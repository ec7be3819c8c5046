/*
 * Turns declarations of parameters into graph nodes in two steps. CreateParameter builds a node
 * from the declaration's own name and numbers, leaving sources unset and adding no declared
 * inputs. Wire then resolves the declared input names through the given Lookup and connects the
 * results, so those nodes must be available to the Lookup by then. Wire also expects a node of the
 * type its declaration creates, which As checks.
 */
#include "economy/parameters/AbstractParameterAttribute.h"

#include <stdexcept>
#include <typeinfo>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/BridgeParameter.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/TwoParamsEvaluator.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

// Checks the dynamic type and throws std::logic_error on a mismatch, so the Wire methods can use
// the result without a test of their own.
template <class T>
T& AbstractParameterAttribute::As(IParameter& node) {
    if (auto* typed = dynamic_cast<T*>(&node)) return *typed;
    throw std::logic_error(Engine::Format("Declaration of {0} cannot wire a node of type {1}", node.Name(),
                                          Engine::TypeNameOf(typeid(node))));
}

// Does nothing, which suits declarations that have no other nodes to connect.
void AbstractParameterAttribute::Wire(IParameter&, const Lookup&) const {}

ParameterPtr ParameterAttribute::CreateParameter() const { return std::make_shared<Parameter>(Name(), value); }

ParameterPtr ConstantParameterAttribute::CreateParameter() const {
    return std::make_shared<ConstantParameter>(Name(), value);
}

ParameterPtr BoundParameterAttribute::CreateParameter() const {
    return std::make_shared<BoundParameter>(Name(), minValue, maxValue);
}

ParameterPtr BridgeParameterAttribute::CreateParameter() const {
    // The source stays null until Wire sets it.
    return std::make_shared<BridgeParameter>(Name(), nullptr, 0.0);
}

void BridgeParameterAttribute::Wire(IParameter& node, const Lookup& find) const {
    As<BridgeParameter>(node).SetSource(find(source));
}

ParameterPtr ClampedParameterAttribute::CreateParameter() const {
    return std::make_shared<ClampedParameter>(Name(), nullptr, min, max);
}

void ClampedParameterAttribute::Wire(IParameter& node, const Lookup& find) const {
    As<ClampedParameter>(node).SetSource(find(source));
}

ListEvaluatorAttribute::ListEvaluatorAttribute(std::string_view name,
                                               std::initializer_list<std::string_view> inputNames)
    : AbstractParameterAttribute(name) {
    // The names are copied into owned strings because Wire needs them later, when the text behind
    // the views may be gone.
    inputs.reserve(inputNames.size());
    for (std::string_view input : inputNames) inputs.emplace_back(input);
}

void ListEvaluatorAttribute::Wire(IParameter& node, const Lookup& find) const {
    auto& evaluator = As<AbstractEvaluator>(node);
    // Inputs are added in declared order, which is also the order of evaluation. A name that
    // resolves to null makes AddParameter throw, and one that resolves to a node already in the
    // list is logged and skipped.
    for (const std::string& input : inputs) evaluator.AddParameter(find(input));
}

ParameterPtr SumAttribute::CreateParameter() const { return std::make_shared<SumEvaluator>(Name()); }

ParameterPtr ProductAttribute::CreateParameter() const { return std::make_shared<ProductEvaluator>(Name()); }

ParameterPtr AdaptProductAttribute::CreateParameter() const {
    return std::make_shared<AdaptProductEvaluator>(Name());
}

ParameterPtr SumStackAttribute::CreateParameter() const { return std::make_shared<SumStackEvaluator>(Name()); }

ParameterPtr OneSumAttribute::CreateParameter() const {
    auto evaluator = std::make_shared<OneSumEvaluator>(Name());
    // The constructor taking both name and constant is private, so the constant is set afterwards.
    // It is already the first input, ahead of those Wire adds: a constant of 1 with inputs 2 and 3
    // gives 6.
    evaluator->SetConstValue(value);
    return evaluator;
}

// Unlike a list evaluator, this node has fixed input slots, so each one is set by its own call
// instead of being appended.
void TwoParamsAttribute::Wire(IParameter& node, const Lookup& find) const {
    auto& evaluator = As<TwoParamsEvaluator>(node);
    evaluator.SetA(find(a));
    evaluator.SetB(find(b));
}

ParameterPtr MinAttribute::CreateParameter() const { return std::make_shared<MinEvaluator>(Name()); }

ParameterPtr MaxAttribute::CreateParameter() const { return std::make_shared<MaxEvaluator>(Name()); }

ParameterPtr SubtractAttribute::CreateParameter() const { return std::make_shared<SubtractEvaluator>(Name()); }

ParameterPtr DivAttribute::CreateParameter() const { return std::make_shared<DivEvaluator>(Name()); }

ParameterPtr PowAttribute::CreateParameter() const { return std::make_shared<PowEvaluator>(Name()); }

// Dereferencing inside typeid names the concrete declaration class, not the base it is held by.
std::string ParameterDeclaration::TypeName() const { return Engine::TypeNameOf(typeid(*declaration)); }

}  // namespace Vesk
