/*
 * Supplies the table that pairs each listed constant's identifier with its text, and checks such
 * tables for repeated texts. ValidateProperties passes the table from Constants to ValidateValues,
 * which only logs what it finds, so a duplicate does not stop the caller. The table is written by
 * hand: a constant added to the header is checked only once it has an entry here too.
 */
#include "economy/parameters/Names.h"

#include <array>
#include <set>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"

namespace Vesk {

// One identifier yields both the string and the value, so an entry cannot pair a constant with
// another one's name.
#define VESK_NAMES_CONSTANT(field) Names::Constant{#field, Names::field}

std::span<const Names::Constant> Names::Constants() {
    // Static storage keeps the returned span valid after the call; the array's size is deduced
    // from its entries.
    static constexpr std::array constants{
        VESK_NAMES_CONSTANT(Two),
        VESK_NAMES_CONSTANT(One),
        VESK_NAMES_CONSTANT(Zero),
        VESK_NAMES_CONSTANT(VideoGoldMultiplier),
        VESK_NAMES_CONSTANT(VideoHealthMultiplier),
        VESK_NAMES_CONSTANT(VideoCareerMultiplier),
        VESK_NAMES_CONSTANT(VideoSocialMultiplier),
        VESK_NAMES_CONSTANT(VideoCostReducer),
        VESK_NAMES_CONSTANT(HealthIndex),
        VESK_NAMES_CONSTANT(HealthStage),
        VESK_NAMES_CONSTANT(HealthIncome),
        VESK_NAMES_CONSTANT(HealthIncomeNoVideo),
        VESK_NAMES_CONSTANT(CareerIndex),
        VESK_NAMES_CONSTANT(CareerStage),
        VESK_NAMES_CONSTANT(CareerIncome),
        VESK_NAMES_CONSTANT(CareerIncomeNoVideo),
        VESK_NAMES_CONSTANT(SocialIndex),
        VESK_NAMES_CONSTANT(SocialStage),
        VESK_NAMES_CONSTANT(SocialIncome),
        VESK_NAMES_CONSTANT(SocialIncomeNoVideo),
        VESK_NAMES_CONSTANT(IncomeBase),
        VESK_NAMES_CONSTANT(IncomeBaseNoVideo),
        VESK_NAMES_CONSTANT(IncomeFinal),
        VESK_NAMES_CONSTANT(IncomeFinalNoVideo),
        VESK_NAMES_CONSTANT(IncomeMultiplierSumNoVideo),
        VESK_NAMES_CONSTANT(IncomeMultiplierSum),
        VESK_NAMES_CONSTANT(IncomeMultiplierNoVideo),
        VESK_NAMES_CONSTANT(IncomeMultiplierProduct),
        VESK_NAMES_CONSTANT(IncomeMultiplier),
        VESK_NAMES_CONSTANT(CombinedSpeedMultiplier),
        VESK_NAMES_CONSTANT(GeneratorIncome),
        VESK_NAMES_CONSTANT(AspectIndex),
        VESK_NAMES_CONSTANT(AspectUnlocked),
        VESK_NAMES_CONSTANT(Index),
    };
    return constants;
}

#undef VESK_NAMES_CONSTANT

void Names::ValidateProperties() { ValidateValues(Constants()); }

void Names::ValidateValues(std::span<const Constant> constants) {
    std::set<std::string_view> seen;
    for (const Constant& constant : constants) {
        // insert gives false in second when the text is already present: for the texts A, B, A the
        // one error names the third entry's field.
        if (!seen.insert(constant.value).second) {
            Engine::Log::Error(Engine::Format("Duplicate value: field {0}, value {1}", constant.field, constant.value));
        }
    }
}

}  // namespace Vesk
