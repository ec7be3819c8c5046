/*
 * Implements nodes that forward to a source node, plain or clamped. Reads are computed from the
 * source on each call, with nothing cached, and the source's Changed event is passed on under the
 * bridge's own identity. SetSource is the single place that attaches the handler, so source and
 * subscription stay in step.
 */
#include "economy/parameters/BridgeParameter.h"

#include <fmt/format.h>

#include <stdexcept>
#include <typeinfo>

#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

BridgeParameter::BridgeParameter(std::string name, ParameterPtr source, double defaultValue)
    : defaultValue(defaultValue), name(std::move(name)) {
    SetSource(std::move(source));
}

BridgeParameter::~BridgeParameter() {
    // The event would otherwise keep a handler bound to a destroyed bridge, since the source can
    // outlive it.
    if (source) source->Changed().Remove<&BridgeParameter::OnSourceChanged>(this);
}

std::string BridgeParameter::SourceName() const { return source ? source->Name() : std::string("none"); }

std::string BridgeParameter::Description() const {
    return fmt::format("{0} ({1}, source={2})", Name(), Engine::TypeNameOf(typeid(*this)), SourceName());
}

SecuredDouble BridgeParameter::Value() const { return source ? source->Value() : defaultValue; }

void BridgeParameter::SetValue(SecuredDouble) {
    throw std::logic_error("BridgeParameter cannot be written: " + Description());
}

std::vector<const IParameter*> BridgeParameter::Inputs() const {
    if (!source) return {};
    return {source.get()};
}

void BridgeParameter::SetSource(ParameterPtr node) {
    // Detach before the pointer is replaced, while the old source is still reachable. Setting the
    // same node again thus leaves one subscription, not two.
    if (source) source->Changed().Remove<&BridgeParameter::OnSourceChanged>(this);
    source = std::move(node);
    if (source) source->Changed().Add<&BridgeParameter::OnSourceChanged>(this);
}

void BridgeParameter::OnSourceChanged(IParameter&) { changed.Invoke(*this); }

ClampedParameter::ClampedParameter(std::string name, ParameterPtr source, SecuredDouble min, SecuredDouble max)
    : BridgeParameter(std::move(name), std::move(source), 0.0), min(min), max(max) {}

std::string ClampedParameter::Description() const {
    return fmt::format("{0} ({1}, source={2}, min={3}, max={4})", Name(), Engine::TypeNameOf(typeid(*this)),
                       SourceName(), min.ToString(), max.ToString());
}

SecuredDouble ClampedParameter::Value() const {
    const SecuredDouble raw = Source() ? Source()->Value() : defaultValue;
    // With bounds 1 and 5, a source at 7 reads as 5; with no source the default 0 reads as 1.
    return SecuredDouble::Clamp(raw, min, max);
}

void ClampedParameter::SetValue(SecuredDouble value) {
    if (!Source()) {
        Engine::Log::Error(fmt::format("Cannot write {0}: it has no source", Description()));
        return;
    }
    // The source gets the unclamped value: writing 9 under a maximum of 5 passes on 9. A plain
    // BridgeParameter as source throws here.
    Source()->SetValue(value);
}

}  // namespace Vesk
