/*
 * Defines the graph of one aspect: a static table of node declarations and a reflection block that
 * ties node names to typed members. The constructor hands the table to Build, which creates and
 * wires the nodes, then calls the setters named in the reflection block with the nodes found under
 * the marked names. A renamed node therefore has to change in both the table and its mark.
 */
#include "economy/parameters/AspectParameters.h"

#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::AspectParameters) {
    using Vesk::AutoBindAttribute;
    using Vesk::Names;
    ENGINE_PROPERTY(CombinedSpeedMultiplier, SetCombinedSpeedMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::CombinedSpeedMultiplier)));
    ENGINE_PROPERTY(VideoGoldMultiplier, SetVideoGoldMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::VideoGoldMultiplier)));
    ENGINE_PROPERTY(Index, SetIndex).Mark(AutoBindAttribute(std::string(Names::AspectIndex)));
    ENGINE_PROPERTY(Unlocked, SetUnlocked)
        .Mark(AutoBindAttribute(std::string(Names::AspectUnlocked)));
    ENGINE_PROPERTY(GeneratorIncome, SetGeneratorIncome)
        .Mark(AutoBindAttribute(std::string(Names::GeneratorIncome)));
    ENGINE_PROPERTY(IncomeMultiplier, SetIncomeMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::IncomeMultiplier)));
    ENGINE_PROPERTY(IncomeMultiplierNoVideo, SetIncomeMultiplierNoVideo)
        .Mark(AutoBindAttribute(std::string(Names::IncomeMultiplierNoVideo)));
}

namespace Vesk {

// Both the node's own name and an input name in the table below, so the two uses must match
// exactly. If IncomeMultiplier is 6 and VideoGoldMultiplier is 2, IncomeMultiplierNoVideo reads 6
// + (1 - 2) = 5.
static constexpr std::string_view OneMinusVideoGoldMultiplier = "1 - VideoGoldMultiplier";

AspectParameters::AspectParameters() { Build(Declarations()); }

const ParameterDeclarations& AspectParameters::Declarations() {
    // Built on the first call and shared by later containers; each Build makes its own nodes from
    // it.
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
