/*
 * Changes are pushed and values are pulled: an input's Changed reaches OnInputChanged, which only
 * announces this node, and a listener that then reads Value makes it read both inputs and call the
 * subclass's Combine. Both slots are filled, replaced and emptied through Rewire, which keeps each
 * pointer and its handler in step.
 */
#include "economy/parameters/TwoParamsEvaluator.h"

#include <fmt/format.h>

#include <typeinfo>

#include "economy/parameters/Parameter.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

TwoParamsEvaluator::TwoParamsEvaluator(std::string name) : TwoParamsEvaluator(std::move(name), 0.0, 0.0) {}

TwoParamsEvaluator::TwoParamsEvaluator(std::string name, ParameterPtr a, ParameterPtr b) : name(std::move(name)) {
    // Goes through the setter, not the initialiser list, so that the handler is added along with
    // the pointer.
    SetA(std::move(a));
    SetB(std::move(b));
}

TwoParamsEvaluator::TwoParamsEvaluator(std::string name, double a, double b)
    : TwoParamsEvaluator(std::move(name), std::make_shared<Parameter>("A", a), std::make_shared<Parameter>("B", b)) {}

// Inputs are shared and can outlive this node; a handler left on one would call into a destroyed
// object.
TwoParamsEvaluator::~TwoParamsEvaluator() {
    Rewire(a, nullptr);
    Rewire(b, nullptr);
}

SecuredDouble TwoParamsEvaluator::Value() const {
    const SecuredDouble x = a ? a->Value() : SecuredDouble(0.0);
    const SecuredDouble y = b ? b->Value() : SecuredDouble(0.0);
    return Combine(x, y);
}

std::string TwoParamsEvaluator::Description() const {
    // typeid of the dereferenced object gives the concrete class, such as MinEvaluator, not this
    // base.
    return fmt::format("{0} ({1}, A={2}, B={3})", Name(), Engine::TypeNameOf(typeid(*this)),
                       a ? a->Name() : std::string("none"), b ? b->Name() : std::string("none"));
}

// The pointers are borrowed and hold only while the slots keep their nodes.
std::vector<const IParameter*> TwoParamsEvaluator::Inputs() const {
    std::vector<const IParameter*> inputs;
    if (a) inputs.push_back(a.get());
    if (b) inputs.push_back(b.get());
    return inputs;
}

void TwoParamsEvaluator::SetA(ParameterPtr node) { Rewire(a, std::move(node)); }
void TwoParamsEvaluator::SetB(ParameterPtr node) { Rewire(b, std::move(node)); }

void TwoParamsEvaluator::Rewire(ParameterPtr& slot, ParameterPtr node) {
    // Must come before the assignment, which may release the last reference to the old node.
    if (slot) slot->Changed().Remove<&TwoParamsEvaluator::OnInputChanged>(this);
    slot = std::move(node);
    if (slot) slot->Changed().Add<&TwoParamsEvaluator::OnInputChanged>(this);
}

void TwoParamsEvaluator::OnInputChanged(IParameter&) { changed.Invoke(*this); }

SecuredDouble MinEvaluator::Combine(SecuredDouble a, SecuredDouble b) const { return SecuredDouble::Min(a, b); }
SecuredDouble MaxEvaluator::Combine(SecuredDouble a, SecuredDouble b) const { return SecuredDouble::Max(a, b); }
SecuredDouble SubtractEvaluator::Combine(SecuredDouble a, SecuredDouble b) const { return a - b; }
SecuredDouble DivEvaluator::Combine(SecuredDouble a, SecuredDouble b) const { return a / b; }
SecuredDouble PowEvaluator::Combine(SecuredDouble a, SecuredDouble b) const { return a.Pow(b.Value()); }

}  // namespace Vesk
