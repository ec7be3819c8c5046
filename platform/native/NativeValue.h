#pragma once
// Values that cross the boundary to the device's native plugin, and the error it raises.
//
// The plugin's static methods take and return only these kinds: nothing (a void result, or a null
// text argument), bool, 32-bit and 64-bit integers, float and text. Widths matter: the plugin
// picks an overload by the exact kinds of its arguments, so a 64-bit length is not a 32-bit one.
// Every failure of a call (unknown class or method, wrong argument kinds, an error inside the
// plugin) is a NativeError that reaches the caller; nothing is swallowed on this side.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string>;

enum class NativeKind { Null, Bool, Int, Long, Float, String };

inline NativeKind KindOf(const NativeValue& value) { return static_cast<NativeKind>(value.index()); }
// "null", "boolean", "int", "long", "float", "String": the names the plugin's signatures use.
std::string_view NativeKindName(NativeKind kind);
// The value as a log text: texts in double quotes, null as null.
std::string NativeValueText(const NativeValue& value);

class NativeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline NativeValue ToNative(bool v) { return v; }
inline NativeValue ToNative(std::int32_t v) { return v; }
inline NativeValue ToNative(std::int64_t v) { return v; }
inline NativeValue ToNative(float v) { return v; }
inline NativeValue ToNative(const char* v) { return v ? NativeValue(std::string(v)) : NativeValue(); }
inline NativeValue ToNative(std::string_view v) { return std::string(v); }
inline NativeValue ToNative(const std::string& v) { return v; }
inline NativeValue ToNative(const std::optional<std::string>& v) { return v ? NativeValue(*v) : NativeValue(); }
inline NativeValue ToNative(std::nullptr_t) { return {}; }

}  // namespace Engine
