/*
 * Implements the leaves' writes: the value is settled first and Changed raised last, so handlers
 * that read the node see the outcome of the write.
 */
#include "economy/parameters/Parameter.h"

#include <fmt/format.h>

#include <typeinfo>

#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

std::string AbstractParameter::Description() const {
    return fmt::format("{0} ({1})", Name(), Engine::TypeNameOf(typeid(*this)));
}

void Parameter::SetValue(SecuredDouble v) {
    value = v;
    RaiseChanged();
}

void ConstantParameter::SetValue(SecuredDouble) {
    Engine::Log::Error(fmt::format("Cannot change value of {0}", Engine::TypeNameOf(typeid(*this))));
    RaiseChanged();
}

void BoundParameter::SetValue(SecuredDouble v) {
    // With bounds 0 and 1, writing 1.5 stores 1 and writing -2 stores 0.
    value = SecuredDouble::Clamp(v, minValue, maxValue);
    RaiseChanged();
}

}  // namespace Vesk
