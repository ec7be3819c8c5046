/*
 * Declares the income graph as one static list and exposes twelve of its nodes as reflected
 * properties. The constructor hands the list to Build, inherited from BaseParameters. Each
 * property is marked with the name of the node it stands for, so the strings in Names tie the
 * declarations, their inputs and the properties together. Renaming a node therefore means using
 * the same constant in all three places.
 */
#include "economy/parameters/Parameters.h"

#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::Parameters) {
    using Vesk::AutoBindAttribute;
    using Vesk::Names;
    // The mark carries the node's name explicitly because it can differ from the property's:
    // FinalIncomeNoVideo stands for the node IncomeFinalNoVideo.
    ENGINE_PROPERTY(FinalIncomeNoVideo, SetFinalIncomeNoVideo)
        .Mark(AutoBindAttribute(std::string(Names::IncomeFinalNoVideo)));
    ENGINE_PROPERTY(FinalIncome, SetFinalIncome)
        .Mark(AutoBindAttribute(std::string(Names::IncomeFinal)));
    ENGINE_PROPERTY(BaseIncome, SetBaseIncome)
        .Mark(AutoBindAttribute(std::string(Names::IncomeBase)));
    ENGINE_PROPERTY(BaseIncomeNoVideo, SetBaseIncomeNoVideo)
        .Mark(AutoBindAttribute(std::string(Names::IncomeBaseNoVideo)));
    // This setter takes an AdaptProductEvaluator, narrower than the ParameterPtr of the four
    // above, so the node's declaration and the setter's type have to change together.
    ENGINE_PROPERTY(CombinedSpeedMultiplier, SetCombinedSpeedMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::CombinedSpeedMultiplier)));
    // From here on the setters take an AbstractEvaluator; their nodes are declared as sums or
    // products, not as plain or constant parameters.
    ENGINE_PROPERTY(HealthIndex, SetHealthIndex)
        .Mark(AutoBindAttribute(std::string(Names::HealthIndex)));
    ENGINE_PROPERTY(CareerIndex, SetCareerIndex)
        .Mark(AutoBindAttribute(std::string(Names::CareerIndex)));
    ENGINE_PROPERTY(SocialIndex, SetSocialIndex)
        .Mark(AutoBindAttribute(std::string(Names::SocialIndex)));
    ENGINE_PROPERTY(HealthIncome, SetHealthIncome)
        .Mark(AutoBindAttribute(std::string(Names::HealthIncome)));
    ENGINE_PROPERTY(CareerIncome, SetCareerIncome)
        .Mark(AutoBindAttribute(std::string(Names::CareerIncome)));
    ENGINE_PROPERTY(SocialIncome, SetSocialIncome)
        .Mark(AutoBindAttribute(std::string(Names::SocialIncome)));
    ENGINE_PROPERTY(IncomeMultiplierProduct, SetIncomeMultiplierProduct)
        .Mark(AutoBindAttribute(std::string(Names::IncomeMultiplierProduct)));
}

namespace Vesk {

// Names that only the declarations use.
static constexpr std::string_view OneMinusVideoGoldMultiplier = "1 - VideoGoldMultiplier";
// Names the Min node that caps the video factor for speed only: with VideoGoldMultiplier at 5,
// CombinedSpeedMultiplier gets 2 as its input while IncomeMultiplierSum still gets 5.
static constexpr std::string_view VideoGoldMultiplierAtMostTwo = "VideoGoldMultiplier<=2";

Parameters::Parameters() { Build(Declarations()); }

// The list is built on the first call and shared by later Parameters objects, so it must hold
// nothing that belongs to one world.
const ParameterDeclarations& Parameters::Declarations() {
    // Entries may name inputs declared further down, as the first one does, so the list is not in
    // dependency order. Example with IncomeBase and IncomeBaseNoVideo 60, VideoGoldMultiplier and
    // IncomeMultiplierSum 2, IncomeMultiplierProduct 3: IncomeMultiplier is 6 and IncomeFinal 360;
    // IncomeMultiplierSumNoVideo is 6 + (1 - 2) = 5, IncomeMultiplierNoVideo 15 and
    // IncomeFinalNoVideo 900.
    static const ParameterDeclarations declarations{
        ProductAttribute(Names::IncomeFinalNoVideo, {Names::IncomeBaseNoVideo, Names::IncomeMultiplierNoVideo}),
        ProductAttribute(Names::IncomeMultiplierNoVideo, {Names::IncomeMultiplierSumNoVideo, Names::IncomeMultiplierProduct}),
        SumAttribute(Names::IncomeBase, {Names::HealthIncome, Names::CareerIncome, Names::SocialIncome}),
        SumAttribute(Names::IncomeBaseNoVideo,
                     {Names::HealthIncomeNoVideo, Names::CareerIncomeNoVideo, Names::SocialIncomeNoVideo}),
        ProductAttribute(Names::IncomeFinal, {Names::IncomeBase, Names::IncomeMultiplier}),
        ConstantParameterAttribute(Names::Zero, 0.0f),
        ProductAttribute(Names::IncomeMultiplierProduct),
        ProductAttribute(Names::IncomeMultiplier, {Names::IncomeMultiplierSum, Names::IncomeMultiplierProduct}),
        SumAttribute(Names::IncomeMultiplierSumNoVideo, {Names::IncomeMultiplier, OneMinusVideoGoldMultiplier}),
        AdaptProductAttribute(Names::CombinedSpeedMultiplier, {VideoGoldMultiplierAtMostTwo}),
        AdaptProductAttribute(Names::IncomeMultiplierSum, {Names::VideoGoldMultiplier}),
        SumStackAttribute(Names::VideoGoldMultiplier),
        MinAttribute(VideoGoldMultiplierAtMostTwo, Names::Two, Names::VideoGoldMultiplier),
        SubtractAttribute(OneMinusVideoGoldMultiplier, Names::One, Names::VideoGoldMultiplier),
        ParameterAttribute(Names::VideoCareerMultiplier, 1.0f),
        ParameterAttribute(Names::VideoSocialMultiplier, 1.0f),
        ParameterAttribute(Names::VideoCostReducer, 0.0f),
        SumAttribute(Names::HealthIndex),
        ParameterAttribute(Names::HealthStage, 0.0f),
        ProductAttribute(Names::HealthIncome),
        ProductAttribute(Names::HealthIncomeNoVideo),
        SumAttribute(Names::CareerIndex),
        ParameterAttribute(Names::CareerStage, 0.0f),
        ProductAttribute(Names::CareerIncome),
        ParameterAttribute(Names::VideoHealthMultiplier, 1.0f),
        ProductAttribute(Names::CareerIncomeNoVideo),
        SumAttribute(Names::SocialIndex),
        ParameterAttribute(Names::SocialStage, 0.0f),
        ProductAttribute(Names::SocialIncome),
        ProductAttribute(Names::SocialIncomeNoVideo),
        ConstantParameterAttribute(Names::One, 1.0f),
        ConstantParameterAttribute(Names::Two, 2.0f),
    };
    return declarations;
}

}  // namespace Vesk
