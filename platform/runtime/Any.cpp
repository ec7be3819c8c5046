#include "platform/runtime/Any.h"

#include <cmath>
#include <cstdio>

namespace Engine {

BadAnyCast::BadAnyCast(std::type_index held, std::type_index wanted)
    : message_(held == std::type_index(typeid(void))
                   ? fmt::format("Any holds no value, not {}", TypeNameOf(wanted))
                   : fmt::format("Any holds {}, not {}", TypeNameOf(held), TypeNameOf(wanted))) {}

namespace {

// printf's %G already writes the general form with at most `digits` significant digits, no
// trailing zeros, and a signed exponent of at least two digits ("1E+15", "1.5E-05").
std::string GeneralText(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // no "-0"
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return buffer;
}

}  // namespace

std::string GeneralNumberText(double value) { return GeneralText(value, 15); }
std::string GeneralNumberText(float value) { return GeneralText(static_cast<double>(value), 7); }

}  // namespace Engine
