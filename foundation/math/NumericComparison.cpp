/*
 * Evaluates an authored float threshold test and gives the text symbol of its operator. Both
 * functions switch over the same six values, so a new comparison needs a case in each.
 */
#include "foundation/math/NumericComparison.h"

namespace Tolvane {

bool NumericComparison::IsTrue() const {
    switch (comp) {
        case ComparisionType::Equal: return a == b;
        case ComparisionType::NotEqual: return a != b;
        case ComparisionType::Greater: return a > b;
        case ComparisionType::GEqual: return a >= b;
        case ComparisionType::Less: return a < b;
        case ComparisionType::LEqual: return a <= b;
    }
    // Reached only when comp holds a value outside the enumeration, such as 6, since each named
    // case returns.
    return false;
}

std::string NumericComparisonStatic::OperatorString(NumericComparison::ComparisionType t) {
    using Type = NumericComparison::ComparisionType;
    switch (t) {
        case Type::Equal: return "=";
        case Type::NotEqual: return "!=";
        case Type::Greater: return ">";
        case Type::GEqual: return ">=";
        case Type::Less: return "<";
        case Type::LEqual: return "<=";
    }
    return "_?_";
}

}  // namespace Tolvane
