#pragma once
// GeneratorParameters: one generator's graph. Built when constructed.
//
// The declared nodes, in order:
//   IncomeBase        Parameter 0 (the generator writes its income at its level)
//   IncomeMultiplier  Product (run time: active boosters that target the generator)
//   IncomeFinal       Product IncomeMultiplier, IncomeBase
//   Index             Parameter 0 (the generator writes its index value at its level)
//
// UpdateNames(index) renames the Index and IncomeFinal nodes to "Generator {0} " (index + 1, the
// blank included) followed by their registered name, so that debug texts tell generators apart
// ("Generator 3 IncomeFinal" for index 2). The map keys stay; calling it again gives the same
// names.
#include <memory>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/BaseParameters.h"

namespace Vesk {

class GeneratorParameters : public BaseParameters {
public:
    GeneratorParameters();

    static const ParameterDeclarations& Declarations();

    void UpdateNames(int generatorIndex);

    const ParameterPtr& Index() const { return index; }
    const ParameterPtr& IncomeBase() const { return incomeBase; }
    const std::shared_ptr<AbstractEvaluator>& IncomeMultiplier() const { return incomeMultiplier; }
    const std::shared_ptr<AbstractEvaluator>& IncomeFinal() const { return incomeFinal; }

private:
    ENGINE_REFLECTION_FRIEND;

    void SetIndex(ParameterPtr node) { index = std::move(node); }
    void SetIncomeBase(ParameterPtr node) { incomeBase = std::move(node); }
    void SetIncomeMultiplier(std::shared_ptr<AbstractEvaluator> node) { incomeMultiplier = std::move(node); }
    void SetIncomeFinal(std::shared_ptr<AbstractEvaluator> node) { incomeFinal = std::move(node); }

    ParameterPtr index;
    ParameterPtr incomeBase;
    std::shared_ptr<AbstractEvaluator> incomeMultiplier;
    std::shared_ptr<AbstractEvaluator> incomeFinal;
};

}  // namespace Vesk
