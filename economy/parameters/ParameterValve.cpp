/*
 * Drives the coupling by adding or removing one handler on the source's Changed event; the handler
 * reads the source afresh each time it runs.
 */
#include "economy/parameters/ParameterValve.h"

#include <stdexcept>

namespace Vesk {

ParameterValve::ParameterValve(ParameterPtr source, ParameterPtr target)
    : source(std::move(source)), target(std::move(target)) {
    if (!this->source || !this->target) throw std::invalid_argument("ParameterValve needs a source and a target");
}

// A constructor that throws gets no destructor call, so source is non-null here.
ParameterValve::~ParameterValve() { source->Changed().Remove<&ParameterValve::OnSourceChanged>(this); }

void ParameterValve::Block(SecuredDouble lastDrop) {
    source->Changed().Remove<&ParameterValve::OnSourceChanged>(this);
    target->SetValue(lastDrop);
}

void ParameterValve::Release() {
    // Removing first keeps repeated calls from stacking handlers.
    source->Changed().Remove<&ParameterValve::OnSourceChanged>(this);
    source->Changed().Add<&ParameterValve::OnSourceChanged>(this);
    target->SetValue(source->Value());
}

void ParameterValve::OnSourceChanged(IParameter&) { target->SetValue(source->Value()); }

}  // namespace Vesk
