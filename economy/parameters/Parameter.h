#pragma once
// The leaves of the parameter graph: values set from outside (a generator's income base, a
// power-up's factor, an aspect's unlocked flag).
//
// - Parameter stores what is written and raises Changed on every write, also when the value is
//   equal.
// - ConstantParameter refuses writes: it logs the error "Cannot change value of <type name>",
//   keeps its value and still raises Changed.
// - BoundParameter stores every write clamped to [min, max]. It starts at min, and max is stored
//   as the larger of the two, so the bound never inverts (max below min clamps every write to
//   min). The parameterless form is [0, 1] at 0.
// Description: "name (Full.Type)".
#include <string>

#include "economy/parameters/IParameter.h"

namespace Vesk {

class AbstractParameter : public IParameter {
public:
    ChangedEvent& Changed() override { return changed; }
    const std::string& Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }
    std::string Description() const override;

protected:
    AbstractParameter() = default;
    AbstractParameter(std::string name, SecuredDouble value) : value(value), name(std::move(name)) {}

    void RaiseChanged() { changed.Invoke(*this); }

    SecuredDouble value;

private:
    ChangedEvent changed;
    std::string name;
};

class Parameter : public AbstractParameter {
public:
    explicit Parameter(std::string name, SecuredDouble value = 0.0) : AbstractParameter(std::move(name), value) {}

    SecuredDouble Value() const override { return value; }
    void SetValue(SecuredDouble v) override;
};

class ConstantParameter : public AbstractParameter {
public:
    ConstantParameter(std::string name, SecuredDouble value) : AbstractParameter(std::move(name), value) {}
    explicit ConstantParameter(SecuredDouble value) : AbstractParameter("", value) {}

    SecuredDouble Value() const override { return value; }
    void SetValue(SecuredDouble v) override;
};

class BoundParameter : public AbstractParameter {
public:
    BoundParameter() : BoundParameter("", 0.0, 1.0) {}
    BoundParameter(std::string name, SecuredDouble minValue, SecuredDouble maxValue)
        : AbstractParameter(std::move(name), minValue),
          minValue(minValue),
          maxValue(SecuredDouble::Max(minValue, maxValue)) {}

    SecuredDouble Value() const override { return value; }
    void SetValue(SecuredDouble v) override;

    SecuredDouble MinValue() const { return minValue; }
    SecuredDouble MaxValue() const { return maxValue; }

private:
    SecuredDouble minValue;
    SecuredDouble maxValue;
};

}  // namespace Vesk
