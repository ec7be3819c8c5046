#include "platform/math/NumberText.h"

#include "platform/runtime/NumberFormat.h"

namespace Engine::MathText {

std::string Number(float value, std::string_view format) { return FormatNumber(value, format); }

std::string Number(int value, std::string_view format) { return FormatNumber(value, format); }

}  // namespace Engine::MathText
