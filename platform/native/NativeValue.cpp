/*
 * Turns plugin values and their kinds into the text used in log lines and error messages.
 */
#include "platform/native/NativeValue.h"

#include <fmt/format.h>

namespace Engine {

std::string_view NativeKindName(NativeKind kind) {
    switch (kind) {
        case NativeKind::Null: return "null";
        case NativeKind::Bool: return "boolean";
        case NativeKind::Int: return "int";
        case NativeKind::Long: return "long";
        case NativeKind::Float: return "float";
        case NativeKind::String: return "String";
    }
    return "?";
}

// KindOf casts the variant's index, so NativeKind must list its kinds in the variant's order; out
// of step, std::get would throw here.
std::string NativeValueText(const NativeValue& value) {
    switch (KindOf(value)) {
        case NativeKind::Null: return "null";
        case NativeKind::Bool: return std::get<bool>(value) ? "true" : "false";
        case NativeKind::Int: return fmt::format("{}", std::get<std::int32_t>(value));
        case NativeKind::Long: return fmt::format("{}", std::get<std::int64_t>(value));
        case NativeKind::Float: return fmt::format("{}", std::get<float>(value));
        // The quotes keep an empty text and the text "null" apart from a null value.
        case NativeKind::String: return "\"" + std::get<std::string>(value) + "\"";
    }
    return "?";
}

}  // namespace Engine
