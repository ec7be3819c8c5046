#pragma once
// List evaluators: nodes that combine an ordered list of inputs.
//
// An evaluator is dirty when created and whenever an input raises Changed or the input list
// changes; each of those also raises the evaluator's own Changed (with the evaluator as
// argument) at once, so one write notifies everything downstream before it returns. The value is
// computed lazily: Evaluate() (and Value()) recompute from the inputs in list order only when
// dirty, then serve the cached result until the next change. Writing an evaluator is refused
// with the logged error "Setting value for Evaluator is not allowed".
//
// Inputs: AddParameter refuses a node that is already an input (logging
// "[<this description>] already contains <node description>" and changing nothing); otherwise it
// subscribes to the node, appends it, marks dirty and raises Changed. RemoveParameter
// unsubscribes and removes the node (the list is untouched when the node is not in it), marks
// dirty and raises Changed either way. RemoveAllParameters does so for all inputs and raises
// Changed once. In debug builds an AddParameter that would make the graph depend on itself
// fails an assertion: reading such a graph would recurse without end.
//
// The rules (x1 ... xn the inputs' values, each partial result a new SecuredDouble, left to
// right):
//   SumEvaluator            0 + x1 + ... + xn
//   ProductEvaluator        1 * x1 * ... * xn
//   AdaptProductEvaluator   1 + sum of (xi - 1) over the xi above 1
//   SumStackEvaluator       x1 + ... + xn, and 1 with no inputs
//   OneSumEvaluator         the sum rule over its inputs, the first of which is its own
//                           Parameter "Constant" (1 unless set: ConstValue)
// Description: "name (Full.Type)". An evaluator unsubscribes from its inputs when destroyed.
#include <string>
#include <vector>

#include "economy/parameters/IParameter.h"
#include "economy/parameters/Parameter.h"

namespace Vesk {

class AbstractEvaluator : public IEvaluator {
public:
    ~AbstractEvaluator() override;

    ChangedEvent& Changed() override { return changed; }

    // Nothing calls it; kept as the hook subclasses may fill.
    virtual void Wakeup() {}

    SecuredDouble Evaluate() const final;

    const std::string& Name() const override { return name; }
    void SetName(std::string n) override { name = std::move(n); }
    SecuredDouble Value() const override { return Evaluate(); }
    void SetValue(SecuredDouble value) override;
    std::string Description() const override;
    // The description followed by one line per input description.
    virtual std::string LongDescription() const;
    std::vector<const IParameter*> Inputs() const override;

    void AddParameter(ParameterPtr node);
    void RemoveParameter(const ParameterPtr& node);
    void RemoveAllParameters();
    const std::vector<ParameterPtr>& Parameters() const { return parameters; }

    bool IsDirty() const { return dirty; }

protected:
    explicit AbstractEvaluator(std::string name) : name(std::move(name)) {}

    // The value from the inputs' current values; called only when dirty.
    virtual SecuredDouble Compute() const = 0;

private:
    void OnParameterChanged(IParameter& node);
    void MarkChanged();
    bool DependsOnThis(const IParameter& node) const;

    ChangedEvent changed;
    std::vector<ParameterPtr> parameters;
    mutable bool dirty = true;
    mutable SecuredDouble value;
    std::string name;
};

class SumEvaluator : public AbstractEvaluator {
public:
    SumEvaluator() : SumEvaluator(std::string()) {}
    explicit SumEvaluator(std::string name) : AbstractEvaluator(std::move(name)) {}

protected:
    SecuredDouble Compute() const override;
};

class ProductEvaluator : public AbstractEvaluator {
public:
    ProductEvaluator() : ProductEvaluator(std::string()) {}
    explicit ProductEvaluator(std::string name) : AbstractEvaluator(std::move(name)) {}

protected:
    SecuredDouble Compute() const override;
};

class AdaptProductEvaluator : public AbstractEvaluator {
public:
    AdaptProductEvaluator() : AdaptProductEvaluator(std::string()) {}
    explicit AdaptProductEvaluator(std::string name) : AbstractEvaluator(std::move(name)) {}

protected:
    SecuredDouble Compute() const override;
};

class SumStackEvaluator : public AbstractEvaluator {
public:
    SumStackEvaluator() : SumStackEvaluator(std::string()) {}
    explicit SumStackEvaluator(std::string name) : AbstractEvaluator(std::move(name)) {}

protected:
    SecuredDouble Compute() const override;
};

class OneSumEvaluator : public SumEvaluator {
public:
    OneSumEvaluator() : OneSumEvaluator(std::string()) {}
    explicit OneSumEvaluator(std::string name);
    explicit OneSumEvaluator(SecuredDouble constValue);

    SecuredDouble ConstValue() const { return oneParam->Value(); }
    void SetConstValue(SecuredDouble v) { oneParam->SetValue(v); }

private:
    OneSumEvaluator(std::string name, SecuredDouble constValue);

    std::shared_ptr<Parameter> oneParam;
};

}  // namespace Vesk
