#pragma once
// NumericComparison: an authored threshold test. The owner writes the measured value into `a`
// right before reading IsTrue; `b` and `comp` are authored.
//
// IsTrue (and Compare) is a plain float comparison of a with b by comp: a NaN makes every test
// false except NotEqual; a comp outside the six values gives false.
// NumericComparisonStatic::OperatorString gives "=", "!=", ">", ">=", "<", "<=" for the six
// values in order and "_?_" for anything else.
#include <string>

namespace Tolvane {

class NumericComparison {
public:
    enum class ComparisionType { Equal = 0, NotEqual = 1, Greater = 2, GEqual = 3, Less = 4, LEqual = 5 };

    float a = 0.0f;
    float b = 0.0f;
    ComparisionType comp = ComparisionType::Equal;

    bool IsTrue() const;
    bool Compare() const { return IsTrue(); }
};

struct NumericComparisonStatic {
    static std::string OperatorString(NumericComparison::ComparisionType t);
};

}  // namespace Tolvane
