#pragma once
// Text of one component for the value types' ToString forms: the engine's number formatting
// (platform/runtime/NumberFormat.h) in the invariant culture, so "F2", "N0", "0.0#" and the
// default shortest text behave exactly as they do everywhere else in the game. A malformed
// format yields the format text as it stands rather than throwing.
#include <string>
#include <string_view>

namespace Engine::MathText {

std::string Number(float value, std::string_view format);
std::string Number(int value, std::string_view format);

}  // namespace Engine::MathText
