#pragma once
// Text of one float component for the value types' ToString forms.
//
// The format is a standard numeric format as the game writes it: "F<n>" fixed point, "N<n>"
// fixed point with thousands separators, "E<n>" exponent, "G" or empty for the shortest text that
// reads back to the same float. Invariant culture: '.' decimal point, ',' group separator.
// An unknown format yields the format text as it stands rather than throwing.
#include <string>
#include <string_view>

namespace Engine::MathText {

std::string Number(float value, std::string_view format);
std::string Number(int value, std::string_view format);

}  // namespace Engine::MathText
