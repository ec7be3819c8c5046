/*
 * Combines a list of observed nodes into one cached value and passes changes on through the graph.
 * Changes are pushed: an input's event or an edit of the list reaches MarkChanged, which marks the
 * cache stale and notifies listeners. Values are pulled: Evaluate calls the subclass's Compute,
 * which reads the inputs and so refreshes stale evaluators among them. List membership and event
 * subscription must stay paired, so adding and removing handle both.
 */
#include "economy/parameters/AbstractEvaluator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

AbstractEvaluator::~AbstractEvaluator() {
    for (const auto& node : parameters) node->Changed().Remove<&AbstractEvaluator::OnParameterChanged>(this);
}

SecuredDouble AbstractEvaluator::Evaluate() const {
    if (dirty) {
        // The flag is cleared only after Compute returns, so if it throws, the next read computes
        // again.
        value = Compute();
        dirty = false;
    }
    return value;
}

void AbstractEvaluator::SetValue(SecuredDouble) { Engine::Log::Error("Setting value for Evaluator is not allowed"); }

// typeid of the object gives its most derived type, so subclasses get their own type name without
// an override.
std::string AbstractEvaluator::Description() const {
    return fmt::format("{0} ({1})", Name(), Engine::TypeNameOf(typeid(*this)));
}

std::string AbstractEvaluator::LongDescription() const {
    std::string text = Description() + " = " + Evaluate().ToString();
    for (const auto& node : parameters) text += "\n  " + node->Description();
    return text;
}

std::vector<const IParameter*> AbstractEvaluator::Inputs() const {
    std::vector<const IParameter*> inputs;
    inputs.reserve(parameters.size());
    for (const auto& node : parameters) inputs.push_back(node.get());
    return inputs;
}

// Walks the inputs with an explicit stack, starting at the node itself, so adding an evaluator to
// itself is caught too. The seen set visits shared nodes once and ends the walk even on a cycle.
bool AbstractEvaluator::DependsOnThis(const IParameter& node) const {
    std::vector<const IParameter*> pending{&node};
    std::unordered_set<const IParameter*> seen;
    while (!pending.empty()) {
        const IParameter* current = pending.back();
        pending.pop_back();
        if (current == this) return true;
        if (!seen.insert(current).second) continue;
        for (const IParameter* input : current->Inputs()) pending.push_back(input);
    }
    return false;
}

void AbstractEvaluator::AddParameter(ParameterPtr node) {
    if (!node) throw std::invalid_argument("AddParameter needs a node: " + Description());
    if (std::find(parameters.begin(), parameters.end(), node) != parameters.end()) {
        Engine::Log::Error(fmt::format("[{0}] already contains {1}", Description(), node->Description()));
        return;
    }
    assert(!DependsOnThis(*node) && "AddParameter would make the evaluator depend on itself");
    node->Changed().Add<&AbstractEvaluator::OnParameterChanged>(this);
    parameters.push_back(std::move(node));
    // Raised after the node is in the list, so a listener that reads the value at once already
    // gets the new input.
    MarkChanged();
}

void AbstractEvaluator::RemoveParameter(const ParameterPtr& node) {
    if (node) node->Changed().Remove<&AbstractEvaluator::OnParameterChanged>(this);
    const auto found = std::find(parameters.begin(), parameters.end(), node);
    // node may be a reference into this very list, so it must not be read after the erase.
    if (found != parameters.end()) parameters.erase(found);
    MarkChanged();
}

void AbstractEvaluator::RemoveAllParameters() {
    for (const auto& node : parameters) node->Changed().Remove<&AbstractEvaluator::OnParameterChanged>(this);
    parameters.clear();
    MarkChanged();
}

void AbstractEvaluator::OnParameterChanged(IParameter&) { MarkChanged(); }

void AbstractEvaluator::MarkChanged() {
    // The flag must be set before the event, or a listener reading the value would get the old
    // cached one.
    dirty = true;
    changed.Invoke(*this);
}

SecuredDouble SumEvaluator::Compute() const {
    SecuredDouble sum = 0.0;
    for (const auto& node : Parameters()) sum = sum + node->Value();
    return sum;
}

SecuredDouble ProductEvaluator::Compute() const {
    SecuredDouble product = 1.0;
    for (const auto& node : Parameters()) product = product * node->Value();
    return product;
}

SecuredDouble AdaptProductEvaluator::Compute() const {
    SecuredDouble result = 1.0;
    for (const auto& node : Parameters()) {
        const SecuredDouble x = node->Value();
        // Inputs 1.5, 0.8 and 1.2 give 1 + 0.5 + 0.2 = 1.7; the 0.8 is ignored instead of lowering
        // the result.
        if (x > 1.0) result = result + (x - 1.0);
    }
    return result;
}

SecuredDouble SumStackEvaluator::Compute() const {
    const auto& inputs = Parameters();
    if (inputs.empty()) return 1.0;
    SecuredDouble sum = inputs.front()->Value();
    for (std::size_t i = 1; i < inputs.size(); ++i) sum = sum + inputs[i]->Value();
    return sum;
}

OneSumEvaluator::OneSumEvaluator(std::string name) : OneSumEvaluator(std::move(name), 1.0) {}

OneSumEvaluator::OneSumEvaluator(SecuredDouble constValue) : OneSumEvaluator(std::string(), constValue) {}

OneSumEvaluator::OneSumEvaluator(std::string name, SecuredDouble constValue)
    : SumEvaluator(std::move(name)), oneParam(std::make_shared<Parameter>("Constant", 1.0)) {
    // Set before the node is added, so this write does not come back as a change of an input.
    oneParam->SetValue(constValue);
    AddParameter(oneParam);
}

}  // namespace Vesk
