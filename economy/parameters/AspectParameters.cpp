#include "economy/parameters/AspectParameters.h"

#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"

ENGINE_REFLECT(Vesk::AspectParameters) {
    using P = Vesk::AspectParameters;
    using Vesk::AutoBindAttribute;
    using Vesk::Names;
    reflect.Property("CombinedSpeedMultiplier", &P::CombinedSpeedMultiplier, &P::SetCombinedSpeedMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::CombinedSpeedMultiplier)));
    reflect.Property("VideoGoldMultiplier", &P::VideoGoldMultiplier, &P::SetVideoGoldMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::VideoGoldMultiplier)));
    reflect.Property("Index", &P::Index, &P::SetIndex).Mark(AutoBindAttribute(std::string(Names::AspectIndex)));
    reflect.Property("Unlocked", &P::Unlocked, &P::SetUnlocked)
        .Mark(AutoBindAttribute(std::string(Names::AspectUnlocked)));
    reflect.Property("GeneratorIncome", &P::GeneratorIncome, &P::SetGeneratorIncome)
        .Mark(AutoBindAttribute(std::string(Names::GeneratorIncome)));
    reflect.Property("IncomeMultiplier", &P::IncomeMultiplier, &P::SetIncomeMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::IncomeMultiplier)));
    reflect.Property("IncomeMultiplierNoVideo", &P::IncomeMultiplierNoVideo, &P::SetIncomeMultiplierNoVideo)
        .Mark(AutoBindAttribute(std::string(Names::IncomeMultiplierNoVideo)));
}

namespace Vesk {

static constexpr std::string_view OneMinusVideoGoldMultiplier = "1 - VideoGoldMultiplier";

AspectParameters::AspectParameters() { Build(Declarations()); }

const ParameterDeclarations& AspectParameters::Declarations() {
    static const ParameterDeclarations declarations{
        ParameterAttribute(Names::AspectUnlocked, 0.0f),
        ConstantParameterAttribute(Names::One, 1.0f),
        BridgeParameterAttribute(Names::VideoGoldMultiplier, Names::One),
        SubtractAttribute(OneMinusVideoGoldMultiplier, Names::One, Names::VideoGoldMultiplier),
        AdaptProductAttribute(Names::CombinedSpeedMultiplier),
        SumAttribute(Names::AspectIndex),
        SumAttribute(Names::GeneratorIncome),
        SumAttribute(Names::IncomeMultiplierNoVideo, {Names::IncomeMultiplier, OneMinusVideoGoldMultiplier}),
        AdaptProductAttribute(Names::IncomeMultiplier, {Names::VideoGoldMultiplier}),
    };
    return declarations;
}

}  // namespace Vesk
