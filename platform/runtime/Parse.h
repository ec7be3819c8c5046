#pragma once
// Reading numbers from text.
//
// Accepted: optional white space (space, tab, line breaks, vertical tab, form feed) around the
// number, then an optional sign (the format info's negative or positive sign), then the digits.
// Integers are decimal digits only. Floating values are digits with an optional decimal separator
// ("5", "5.", ".5", "-1.25"), an optional exponent ("1e5", "2.5E-3"), or the symbols NaN,
// Infinity and -Infinity (the format info's symbols, letter case ignored; a sign may also precede
// the infinity symbol). Group separators are not accepted.
//
// The number format is the invariant one unless the caller passes another (a value typed or
// stored in the device's convention is read with NumberFormatInfo::Current()).
//
// Results: integers out of their type's range fail; floating texts are rounded to the nearest
// value of the type, a magnitude too large for the type fails (rather than reading as infinity),
// one too small reads as zero with its sign. The TryParse forms never throw and set `out` to 0 on
// failure; the Parse forms throw std::invalid_argument, for callers to whom a bad text is a
// programming error or who report the exception's message.
#include <cstdint>
#include <string_view>

#include "platform/runtime/NumberFormatInfo.h"

namespace Engine {

bool TryParseInt32(std::string_view text, std::int32_t& out,
                   const NumberFormatInfo& info = NumberFormatInfo::Invariant());
bool TryParseInt64(std::string_view text, std::int64_t& out,
                   const NumberFormatInfo& info = NumberFormatInfo::Invariant());
bool TryParseFloat(std::string_view text, float& out, const NumberFormatInfo& info = NumberFormatInfo::Invariant());
bool TryParseDouble(std::string_view text, double& out,
                    const NumberFormatInfo& info = NumberFormatInfo::Invariant());

std::int32_t ParseInt32(std::string_view text, const NumberFormatInfo& info = NumberFormatInfo::Invariant());
std::int64_t ParseInt64(std::string_view text, const NumberFormatInfo& info = NumberFormatInfo::Invariant());
float ParseFloat(std::string_view text, const NumberFormatInfo& info = NumberFormatInfo::Invariant());
double ParseDouble(std::string_view text, const NumberFormatInfo& info = NumberFormatInfo::Invariant());

}  // namespace Engine
