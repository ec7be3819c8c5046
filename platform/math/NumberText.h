#pragma once
// Text of one component for the value types' ToString forms: the engine's number formatting
// (platform/runtime/NumberFormat.h) in the invariant culture, so "F2", "N0", "0.0#" and the
// default shortest text behave exactly as they do everywhere else in the game. A malformed
// format yields the format text as it stands rather than throwing.
// Tuple writes the components in that text, in order, as "(a, b, ...)".
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::MathText {

std::string Number(float value, std::string_view format);
std::string Number(int value, std::string_view format);

std::string Tuple(std::initializer_list<float> components, std::string_view format);
std::string Tuple(std::initializer_list<int> components, std::string_view format);

}  // namespace Engine::MathText
