#pragma once
// Two-input evaluators: nodes computed from an A and a B input on every read (no cache).
//
//   MinEvaluator        SecuredDouble::Min(A, B)   (A when equal)
//   MaxEvaluator        SecuredDouble::Max(A, B)   (B when equal)
//   SubtractEvaluator   A - B
//   DivEvaluator        A / B                      (B = 0 gives an infinity or NaN)
//   PowEvaluator        A to the plain value of B  (SecuredDouble::Pow)
//
// They raise Changed (with themselves as argument) whenever A or B raises Changed. Setting A or B
// moves the handler from the old node to the new one and raises nothing itself. The number
// forms of the constructors create two Parameter nodes named "A" and "B"; the name-only form
// holds A = B = 0. A write is stored in a value field that the rules ignore. A missing input
// reads as 0. Description: "name (Full.Type, A=<A name>, B=<B name>)". The handlers are removed
// from A and B when the evaluator is destroyed.
#include <string>

#include "economy/parameters/IParameter.h"

namespace Vesk {

class TwoParamsEvaluator : public IParameter {
public:
    // Public so that the kinds below can inherit them; the class itself stays abstract.
    explicit TwoParamsEvaluator(std::string name);
    TwoParamsEvaluator(std::string name, ParameterPtr a, ParameterPtr b);
    TwoParamsEvaluator(std::string name, double a, double b);
    ~TwoParamsEvaluator() override;

    ChangedEvent& Changed() override { return changed; }
    const std::string& Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }

    SecuredDouble Value() const override;
    void SetValue(SecuredDouble v) override { value = v; }
    std::string Description() const override;
    std::vector<const IParameter*> Inputs() const override;

    const ParameterPtr& A() const { return a; }
    void SetA(ParameterPtr node);
    const ParameterPtr& B() const { return b; }
    void SetB(ParameterPtr node);

protected:
    virtual SecuredDouble Combine(SecuredDouble a, SecuredDouble b) const = 0;

private:
    void OnInputChanged(IParameter& node);
    void Rewire(ParameterPtr& slot, ParameterPtr node);

    ChangedEvent changed;
    ParameterPtr a;
    ParameterPtr b;
    SecuredDouble value;
    std::string name;
};

class MinEvaluator : public TwoParamsEvaluator {
public:
    using TwoParamsEvaluator::TwoParamsEvaluator;

protected:
    SecuredDouble Combine(SecuredDouble a, SecuredDouble b) const override;
};

class MaxEvaluator : public TwoParamsEvaluator {
public:
    using TwoParamsEvaluator::TwoParamsEvaluator;

protected:
    SecuredDouble Combine(SecuredDouble a, SecuredDouble b) const override;
};

class SubtractEvaluator : public TwoParamsEvaluator {
public:
    using TwoParamsEvaluator::TwoParamsEvaluator;

protected:
    SecuredDouble Combine(SecuredDouble a, SecuredDouble b) const override;
};

class DivEvaluator : public TwoParamsEvaluator {
public:
    using TwoParamsEvaluator::TwoParamsEvaluator;

protected:
    SecuredDouble Combine(SecuredDouble a, SecuredDouble b) const override;
};

class PowEvaluator : public TwoParamsEvaluator {
public:
    using TwoParamsEvaluator::TwoParamsEvaluator;

protected:
    SecuredDouble Combine(SecuredDouble a, SecuredDouble b) const override;
};

}  // namespace Vesk
