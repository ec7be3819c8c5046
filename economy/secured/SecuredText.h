#pragma once
// The number part of the secured numbers' money texts.
//
// The money text cuts a double to 15 significant digits before it applies the pattern, so that a
// value such as 0.15 (stored a hair below 0.15) shows the "0.2" a player expects; the engine's
// general formatter rounds the exact binary expansion instead and would show "0.1". This helper
// does that two-step rounding for the digit patterns money uses: '0' and '#' placeholders, one
// '.', ',' between integer placeholders for groups, and literal text before and after the digits.
// Any other pattern (percent, exponent, quoted text, sections) goes to the engine's formatter
// unchanged. Rounding is half away from zero on the 15 digits; a result of zero never carries a
// minus sign.
#include <string>
#include <string_view>

#include "platform/runtime/NumberFormatInfo.h"

namespace Vesk::SecuredText {

// `value` must be finite.
std::string FormatPattern(double value, std::string_view pattern, const Engine::NumberFormatInfo& info);

// 10^k as the correctly rounded double for 0 <= k <= 308.
double PowerOfTen(int k);

// floor(log10(|value|)) found in the table of powers of ten, so exact at every power of ten;
// values below 1 give -1 (the callers need no finer answer there). `value` must be finite and
// non-zero.
int DecimalExponent(double value);

}  // namespace Vesk::SecuredText
