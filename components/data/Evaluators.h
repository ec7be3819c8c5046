#pragma once
// Evaluators: value assets whose value is derived from a constant and a list of other value assets,
// recomputed whenever one of them changes while the evaluator is enabled.
//
// - GetCurrentValue(): from `constant`, for each live variable in order: Sum adds it, Product
//   multiplies by it, SubOneSum adds it minus 1, AddOneProduct multiplies by it plus 1.
// - Recalculate(): stores GetCurrentValue() and raises OnValueChanged. A Recalculate reached again
//   while it is already running on the same evaluator (variables that listen to each other) logs
//   the error "Evaluator cycle in {name}" and returns, so that a cycle ends instead of recursing.
// - SetValue logs "You can't change evaluator value directly. Instead this will recalculate." and
//   recalculates; the given value is ignored. Value() returns the stored value without computing.
// - Enabled (Asset::Enable): Listen() subscribes Recalculate to every live variable once (never to
//   itself); disabled: Unlisten() removes it.
#include <string>
#include <vector>

#include "components/data/ScriptableValue.h"

namespace Tolvane::DataArchitecture {

template <class Base, class Number>
class Evaluator : public Base {
public:
    enum class Type { Sum = 0, Product = 10, SubOneSum = 100, AddOneProduct = 110 };
    using Stored = typename Base::ValueType;

    Stored constant{};
    std::vector<Engine::Ref<Base>> variables;
    Type type = Type::Sum;

    Stored Value() const override { return this->_value; }
    void SetValue(Stored value) override;

    virtual Number GetCurrentValue() const;
    void Listen();
    void Unlisten();
    void Recalculate();
    std::string GetFormulaString() const;

protected:
    void OnEnable() override { Listen(); }
    void OnDisable() override { Unlisten(); }

private:
    bool recalculating_ = false;
};

class DoubleEvaluator : public Evaluator<DoubleValue, double> {};
class FloatEvaluator : public Evaluator<FloatValue, float> {};

extern template class Evaluator<DoubleValue, double>;
extern template class Evaluator<FloatValue, float>;

}  // namespace Tolvane::DataArchitecture
