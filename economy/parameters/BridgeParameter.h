#pragma once
// Nodes that stand for another node.
//
// BridgeParameter reads its source's value, or its default value while it has no source, and
// raises its own Changed (with itself as argument) whenever the source raises Changed. Writing
// a bridge is a programming error: it throws std::logic_error. Setting Source moves the
// bridge's handler from the old source to the new one and raises nothing itself.
// Description: "name (Full.Type, source=<source name>)", "none" for a missing source.
//
// ClampedParameter reads (source value, or 0 without a source) clamped to [Min, Max]; the bounds
// are kept as given. Writes go unchanged to the source; without a source a write is refused with
// a logged error. Description: "name (Full.Type, source=<name>, min=<min>, max=<max>)".
//
// Both remove their handler from the source when they are destroyed.
#include <string>

#include "economy/parameters/IParameter.h"

namespace Vesk {

class BridgeParameter : public IParameter {
public:
    BridgeParameter(std::string name, ParameterPtr source, double defaultValue);
    ~BridgeParameter() override;

    ChangedEvent& Changed() override { return changed; }
    const std::string& Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }

    std::string Description() const override;
    SecuredDouble Value() const override;
    void SetValue(SecuredDouble value) override;
    std::vector<const IParameter*> Inputs() const override;

    const ParameterPtr& Source() const { return source; }
    void SetSource(ParameterPtr node);

protected:
    std::string SourceName() const;

    SecuredDouble defaultValue;

private:
    void OnSourceChanged(IParameter& node);

    ChangedEvent changed;
    ParameterPtr source;
    std::string name;
};

class ClampedParameter : public BridgeParameter {
public:
    ClampedParameter(std::string name, ParameterPtr source, SecuredDouble min, SecuredDouble max);

    std::string Description() const override;
    SecuredDouble Value() const override;
    void SetValue(SecuredDouble value) override;

    SecuredDouble Min() const { return min; }
    void SetMin(SecuredDouble v) { min = v; }
    SecuredDouble Max() const { return max; }
    void SetMax(SecuredDouble v) { max = v; }

private:
    SecuredDouble min;
    SecuredDouble max;
};

}  // namespace Vesk
