#pragma once
// AspectParameters: one aspect's graph. Built when constructed.
//
// The declared nodes, in order:
//   AspectUnlocked           Parameter 0 (the aspect writes 1 while unlocked)
//   __One__                  Constant 1
//   VideoGoldMultiplier      Bridge, source __One__ (re-sourced at run time to a world node)
//   1 - VideoGoldMultiplier  Subtract __One__, VideoGoldMultiplier
//   CombinedSpeedMultiplier  AdaptProduct (run time inputs)
//   AspectIndex              Sum (run time: each unlocked generator's Index)
//   GeneratorIncome          Sum (run time: each unlocked generator's IncomeFinal)
//   IncomeMultiplierNoVideo  Sum IncomeMultiplier, 1 - VideoGoldMultiplier
//   IncomeMultiplier         AdaptProduct VideoGoldMultiplier (run time: active boosters)
// The world's income product of the aspect receives GeneratorIncome, IncomeMultiplier and
// AspectUnlocked, so the aspect adds GeneratorIncome x IncomeMultiplier x AspectUnlocked.
#include <memory>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/BaseParameters.h"
#include "economy/parameters/BridgeParameter.h"
#include "economy/parameters/Parameter.h"

namespace Vesk {

class AspectParameters : public BaseParameters {
public:
    AspectParameters();

    static const ParameterDeclarations& Declarations();

    const std::shared_ptr<AdaptProductEvaluator>& CombinedSpeedMultiplier() const { return combinedSpeedMultiplier; }
    const std::shared_ptr<BridgeParameter>& VideoGoldMultiplier() const { return videoGoldMultiplier; }
    const std::shared_ptr<AbstractEvaluator>& Index() const { return index; }
    const std::shared_ptr<Parameter>& Unlocked() const { return unlocked; }
    const std::shared_ptr<AbstractEvaluator>& GeneratorIncome() const { return generatorIncome; }
    const std::shared_ptr<AbstractEvaluator>& IncomeMultiplier() const { return incomeMultiplier; }
    const std::shared_ptr<AbstractEvaluator>& IncomeMultiplierNoVideo() const { return incomeMultiplierNoVideo; }

private:
    ENGINE_REFLECTION_FRIEND;

    void SetCombinedSpeedMultiplier(std::shared_ptr<AdaptProductEvaluator> node) {
        combinedSpeedMultiplier = std::move(node);
    }
    void SetVideoGoldMultiplier(std::shared_ptr<BridgeParameter> node) { videoGoldMultiplier = std::move(node); }
    void SetIndex(std::shared_ptr<AbstractEvaluator> node) { index = std::move(node); }
    void SetUnlocked(std::shared_ptr<Parameter> node) { unlocked = std::move(node); }
    void SetGeneratorIncome(std::shared_ptr<AbstractEvaluator> node) { generatorIncome = std::move(node); }
    void SetIncomeMultiplier(std::shared_ptr<AbstractEvaluator> node) { incomeMultiplier = std::move(node); }
    void SetIncomeMultiplierNoVideo(std::shared_ptr<AbstractEvaluator> node) {
        incomeMultiplierNoVideo = std::move(node);
    }

    std::shared_ptr<AdaptProductEvaluator> combinedSpeedMultiplier;
    std::shared_ptr<BridgeParameter> videoGoldMultiplier;
    std::shared_ptr<AbstractEvaluator> index;
    std::shared_ptr<Parameter> unlocked;
    std::shared_ptr<AbstractEvaluator> generatorIncome;
    std::shared_ptr<AbstractEvaluator> incomeMultiplier;
    std::shared_ptr<AbstractEvaluator> incomeMultiplierNoVideo;
};

}  // namespace Vesk
