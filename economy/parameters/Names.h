#pragma once
// Names: the node names of the income graphs, the keys under which the containers register
// their nodes and by which aspects, generators, boosters, power-ups and selectors find them.
//
// Every constant's text is its own name except the three shared constants "__Two__", "__One__"
// and "__Zero__". ValidateProperties walks the constants in declaration order and logs the error
// "Duplicate value: field {0}, value {1}" (constant name, text) for every text seen before; the
// constants below are distinct, so it logs nothing. ValidateValues runs the same check over any
// list of (constant name, text).
#include <span>
#include <string_view>

namespace Vesk {

class Names {
public:
    Names() = delete;

    struct Constant {
        std::string_view field;
        std::string_view value;
    };

    static constexpr std::string_view Two = "__Two__";
    static constexpr std::string_view One = "__One__";
    static constexpr std::string_view Zero = "__Zero__";
    static constexpr std::string_view VideoGoldMultiplier = "VideoGoldMultiplier";
    static constexpr std::string_view VideoHealthMultiplier = "VideoHealthMultiplier";
    static constexpr std::string_view VideoCareerMultiplier = "VideoCareerMultiplier";
    static constexpr std::string_view VideoSocialMultiplier = "VideoSocialMultiplier";
    static constexpr std::string_view VideoCostReducer = "VideoCostReducer";
    static constexpr std::string_view HealthIndex = "HealthIndex";
    static constexpr std::string_view HealthStage = "HealthStage";
    static constexpr std::string_view HealthIncome = "HealthIncome";
    static constexpr std::string_view HealthIncomeNoVideo = "HealthIncomeNoVideo";
    static constexpr std::string_view CareerIndex = "CareerIndex";
    static constexpr std::string_view CareerStage = "CareerStage";
    static constexpr std::string_view CareerIncome = "CareerIncome";
    static constexpr std::string_view CareerIncomeNoVideo = "CareerIncomeNoVideo";
    static constexpr std::string_view SocialIndex = "SocialIndex";
    static constexpr std::string_view SocialStage = "SocialStage";
    static constexpr std::string_view SocialIncome = "SocialIncome";
    static constexpr std::string_view SocialIncomeNoVideo = "SocialIncomeNoVideo";
    static constexpr std::string_view IncomeBase = "IncomeBase";
    static constexpr std::string_view IncomeBaseNoVideo = "IncomeBaseNoVideo";
    static constexpr std::string_view IncomeFinal = "IncomeFinal";
    static constexpr std::string_view IncomeFinalNoVideo = "IncomeFinalNoVideo";
    static constexpr std::string_view IncomeMultiplierSumNoVideo = "IncomeMultiplierSumNoVideo";
    static constexpr std::string_view IncomeMultiplierSum = "IncomeMultiplierSum";
    static constexpr std::string_view IncomeMultiplierNoVideo = "IncomeMultiplierNoVideo";
    static constexpr std::string_view IncomeMultiplierProduct = "IncomeMultiplierProduct";
    static constexpr std::string_view IncomeMultiplier = "IncomeMultiplier";
    static constexpr std::string_view CombinedSpeedMultiplier = "CombinedSpeedMultiplier";
    static constexpr std::string_view GeneratorIncome = "GeneratorIncome";
    static constexpr std::string_view AspectIndex = "AspectIndex";
    static constexpr std::string_view AspectUnlocked = "AspectUnlocked";
    static constexpr std::string_view Index = "Index";

    // Every constant above, in declaration order.
    static std::span<const Constant> Constants();

    static void ValidateProperties();
    static void ValidateValues(std::span<const Constant> constants);
};

}  // namespace Vesk
