#pragma once
// Parameters: a world's income graph. Built when constructed; the world sets itself as World.
//
// The declared nodes, in order (run-time inputs are added later by the owners of the leaves):
//   IncomeFinalNoVideo         Product  IncomeBaseNoVideo, IncomeMultiplierNoVideo
//   IncomeMultiplierNoVideo    Product  IncomeMultiplierSumNoVideo, IncomeMultiplierProduct
//   IncomeBase                 Sum      HealthIncome, CareerIncome, SocialIncome
//   IncomeBaseNoVideo          Sum      HealthIncomeNoVideo, CareerIncomeNoVideo, SocialIncomeNoVideo
//   IncomeFinal                Product  IncomeBase, IncomeMultiplier
//   __Zero__                   Constant 0
//   IncomeMultiplierProduct    Product  (run time: permanent income multipliers)
//   IncomeMultiplier           Product  IncomeMultiplierSum, IncomeMultiplierProduct
//   IncomeMultiplierSumNoVideo Sum      IncomeMultiplier, 1 - VideoGoldMultiplier
//   CombinedSpeedMultiplier    AdaptProduct VideoGoldMultiplier<=2 (run time: tap speed)
//   IncomeMultiplierSum        AdaptProduct VideoGoldMultiplier
//   VideoGoldMultiplier        SumStack (run time: active power-up factors)
//   VideoGoldMultiplier<=2     Min      __Two__, VideoGoldMultiplier
//   1 - VideoGoldMultiplier    Subtract __One__, VideoGoldMultiplier
//   VideoCareerMultiplier 1, VideoSocialMultiplier 1, VideoCostReducer 0 (Parameters)
//   HealthIndex Sum, HealthStage 0, HealthIncome Product, HealthIncomeNoVideo Product,
//   CareerIndex Sum, CareerStage 0, CareerIncome Product, VideoHealthMultiplier 1,
//   CareerIncomeNoVideo Product, SocialIndex Sum, SocialStage 0, SocialIncome Product,
//   SocialIncomeNoVideo Product, __One__ Constant 1, __Two__ Constant 2
//
// So IncomeFinal = IncomeBase x IncomeMultiplierSum x IncomeMultiplierProduct, and the no-video
// chain multiplies IncomeMultiplierProduct in twice: IncomeMultiplierNoVideo =
// (IncomeMultiplier + 1 - VideoGoldMultiplier) x IncomeMultiplierProduct, where IncomeMultiplier
// already holds it once. That is how the income has always been computed, so it stays.
#include <memory>
#include <string_view>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/BaseParameters.h"
#include "platform/core/Ref.h"

namespace Vesk {

class World;

class Parameters : public BaseParameters {
public:
    static constexpr std::string_view Name = "Global Parameters";

    Parameters();

    static const ParameterDeclarations& Declarations();

    const ParameterPtr& FinalIncomeNoVideo() const { return finalIncomeNoVideo; }
    const ParameterPtr& FinalIncome() const { return finalIncome; }
    const ParameterPtr& BaseIncome() const { return baseIncome; }
    const ParameterPtr& BaseIncomeNoVideo() const { return baseIncomeNoVideo; }
    const std::shared_ptr<AdaptProductEvaluator>& CombinedSpeedMultiplier() const { return combinedSpeedMultiplier; }
    const std::shared_ptr<AbstractEvaluator>& HealthIndex() const { return healthIndex; }
    const std::shared_ptr<AbstractEvaluator>& CareerIndex() const { return careerIndex; }
    const std::shared_ptr<AbstractEvaluator>& SocialIndex() const { return socialIndex; }
    const std::shared_ptr<AbstractEvaluator>& HealthIncome() const { return healthIncome; }
    const std::shared_ptr<AbstractEvaluator>& CareerIncome() const { return careerIncome; }
    const std::shared_ptr<AbstractEvaluator>& SocialIncome() const { return socialIncome; }
    const std::shared_ptr<AbstractEvaluator>& IncomeMultiplierProduct() const { return incomeMultiplierProduct; }

    // The owning world; absent until it sets itself.
    const Engine::Ref<Vesk::World>& World() const { return world; }
    void SetWorld(Engine::Ref<Vesk::World> owner) { world = std::move(owner); }

private:
    ENGINE_REFLECTION_FRIEND;

    void SetFinalIncomeNoVideo(ParameterPtr node) { finalIncomeNoVideo = std::move(node); }
    void SetFinalIncome(ParameterPtr node) { finalIncome = std::move(node); }
    void SetBaseIncome(ParameterPtr node) { baseIncome = std::move(node); }
    void SetBaseIncomeNoVideo(ParameterPtr node) { baseIncomeNoVideo = std::move(node); }
    void SetCombinedSpeedMultiplier(std::shared_ptr<AdaptProductEvaluator> node) {
        combinedSpeedMultiplier = std::move(node);
    }
    void SetHealthIndex(std::shared_ptr<AbstractEvaluator> node) { healthIndex = std::move(node); }
    void SetCareerIndex(std::shared_ptr<AbstractEvaluator> node) { careerIndex = std::move(node); }
    void SetSocialIndex(std::shared_ptr<AbstractEvaluator> node) { socialIndex = std::move(node); }
    void SetHealthIncome(std::shared_ptr<AbstractEvaluator> node) { healthIncome = std::move(node); }
    void SetCareerIncome(std::shared_ptr<AbstractEvaluator> node) { careerIncome = std::move(node); }
    void SetSocialIncome(std::shared_ptr<AbstractEvaluator> node) { socialIncome = std::move(node); }
    void SetIncomeMultiplierProduct(std::shared_ptr<AbstractEvaluator> node) {
        incomeMultiplierProduct = std::move(node);
    }

    ParameterPtr finalIncomeNoVideo;
    ParameterPtr finalIncome;
    ParameterPtr baseIncome;
    ParameterPtr baseIncomeNoVideo;
    std::shared_ptr<AdaptProductEvaluator> combinedSpeedMultiplier;
    std::shared_ptr<AbstractEvaluator> healthIndex;
    std::shared_ptr<AbstractEvaluator> careerIndex;
    std::shared_ptr<AbstractEvaluator> socialIndex;
    std::shared_ptr<AbstractEvaluator> healthIncome;
    std::shared_ptr<AbstractEvaluator> careerIncome;
    std::shared_ptr<AbstractEvaluator> socialIncome;
    std::shared_ptr<AbstractEvaluator> incomeMultiplierProduct;
    Engine::Ref<Vesk::World> world;
};

}  // namespace Vesk
