#pragma once
// Composite formatting: Format("{0} of {1,5:0.#}", a, b).
//
// A format item is {index[,alignment][:formatString]}: index picks the argument (from 0), the
// alignment pads the argument's text with spaces to that many characters (code points), on the
// left when positive and on the right when negative, and the format string after ':' (up to the
// next '}') is handed to the argument. White space may follow the index and surround the
// alignment. "{{" writes "{" and "}}" writes "}" outside items. Index and alignment are below
// 1,000,000.
//
// Format never throws for a bad format: an unbalanced brace, a malformed item, an index without
// an argument, or a format string the argument's type rejects (see NumberFormat.h) gives the whole
// format text as it stands. An exception thrown by an argument's own ToString is the argument's
// fault and is not caught.
//
// Numbers use the invariant number format unless the caller passes one as the first argument:
// Format(NumberFormatInfo::Current(), "{0:0.#}", x) writes the device's decimal separator.
//
// Argument texts:
//   bool                        "True" / "False" (the format string is ignored)
//   char                        the character itself
//   integers, float, double     FormatNumber(value, formatString, info) (see NumberFormat.h)
//   const char*, std::string,
//   std::string_view            the text itself (a null pointer is empty)
//   std::optional<T>            "" when empty, else the text of the value
//   enums                       with no format string, "G" or "F": the name the enum name lookup
//                               gives for the value, else the number; any other format string
//                               formats the underlying number ("D2", "X")
//   class types                 the first of these members that exists:
//                                 std::string ToString(std::string_view format,
//                                                      const NumberFormatInfo* info) const
//                                   (info is the caller's number format, null when the caller
//                                   gave none, so the type may pick its own default)
//                                 std::string ToString(std::string_view format) const
//                                 std::string ToString() const
//                               format is the text after ':' or "" when there is none.
// A type with none of these does not compile as an argument.
//
// Enum names: the reflection registry installs one lookup for all enums with SetEnumNameLookup;
// it receives the enum's type and its value converted to a 64-bit signed integer (unsigned
// values above the signed range wrap) and answers the name, or nothing to fall back to the number.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace Engine {

using EnumNameLookup = std::function<std::optional<std::string>(std::type_index enumType, std::int64_t value)>;

// Replaces the enum name lookup; an empty function removes it. Thread-safe.
void SetEnumNameLookup(EnumNameLookup lookup);

// The name the installed lookup gives, or nothing (also when no lookup is installed).
std::optional<std::string> LookUpEnumName(std::type_index enumType, std::int64_t value);

namespace Detail {

struct FormatContext {
    const NumberFormatInfo& info;
    const NumberFormatInfo* requested = nullptr;  // null when the caller gave no number format
};

using AppendFunction = bool (*)(std::string& out, const void* value, std::string_view format,
                                const FormatContext& context);

struct FormatArgument {
    const void* value = nullptr;
    AppendFunction append = nullptr;
};

std::string FormatComposite(std::string_view format, const FormatContext& context,
                            std::span<const FormatArgument> arguments);
// As FormatComposite, writing the text into `out` in place of what it held.
void FormatCompositeTo(std::string& out, std::string_view format, const FormatContext& context,
                       std::span<const FormatArgument> arguments);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept HasToStringWithInfo = requires(const T& value, std::string_view format, const NumberFormatInfo* info) {
    { value.ToString(format, info) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToStringWithFormat = requires(const T& value, std::string_view format) {
    { value.ToString(format) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
inline constexpr bool AlwaysFalse = false;

inline bool IsNameFormat(std::string_view format) {
    return format.empty() || format == "G" || format == "g" || format == "F" || format == "f";
}

template <class T>
bool AppendNumber(std::string& out, T value, std::string_view format, const FormatContext& context) {
    return TryAppendNumber(out, value, format, context.info);
}

template <class T>
bool AppendValue(std::string& out, const T& value, std::string_view format, const FormatContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
        return true;
    } else if constexpr (std::is_same_v<T, char>) {
        out.push_back(value);
        return true;
    } else if constexpr (FormattableInteger<T> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return AppendNumber(out, value, format, context);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (value != nullptr) {
            out += value;
        }
        return true;
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        const void* end = std::memchr(value, '\0', std::extent_v<T>);
        const auto length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - value) : std::extent_v<T>;
        out.append(value, length);
        return true;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        out += value;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return value.has_value() ? AppendValue(out, *value, format, context) : true;
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        const auto number = static_cast<Underlying>(value);
        if (IsNameFormat(format)) {
            if (auto name = LookUpEnumName(std::type_index(typeid(T)), static_cast<std::int64_t>(number))) {
                out += *name;
                return true;
            }
            format = {};
        }
        if constexpr (std::is_same_v<Underlying, bool>) {
            return AppendNumber(out, static_cast<int>(number), format, context);
        } else if constexpr (std::is_same_v<Underlying, char>) {
            return AppendNumber(out, static_cast<signed char>(number), format, context);
        } else {
            return AppendNumber(out, number, format, context);
        }
    } else if constexpr (HasToStringWithInfo<T>) {
        out += value.ToString(format, context.requested);
        return true;
    } else if constexpr (HasToStringWithFormat<T>) {
        out += value.ToString(format);
        return true;
    } else if constexpr (HasToString<T>) {
        out += value.ToString();
        return true;
    } else {
        static_assert(AlwaysFalse<T>, "Format: the argument type has no text (see Format.h for the extension point)");
        return false;
    }
}

template <class T>
bool AppendErased(std::string& out, const void* value, std::string_view format, const FormatContext& context) {
    return AppendValue(out, *static_cast<const T*>(value), format, context);
}

template <class T>
FormatArgument MakeArgument(const T& value) {
    return FormatArgument{static_cast<const void*>(&value), &AppendErased<T>};
}

}  // namespace Detail

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const Detail::FormatContext context{NumberFormatInfo::Invariant(), nullptr};
    const std::array<Detail::FormatArgument, sizeof...(Args)> arguments{Detail::MakeArgument(args)...};
    return Detail::FormatComposite(format, context, arguments);
}

template <class... Args>
std::string Format(const NumberFormatInfo& info, std::string_view format, const Args&... args) {
    const Detail::FormatContext context{info, &info};
    const std::array<Detail::FormatArgument, sizeof...(Args)> arguments{Detail::MakeArgument(args)...};
    return Detail::FormatComposite(format, context, arguments);
}

// Format into a string the caller keeps: `out` is replaced by the text (the malformed case
// included) and keeps its capacity, so a text rebuilt again and again stops allocating once the
// string is large enough. Neither the format nor an argument may be `out` itself.
template <class... Args>
void FormatTo(std::string& out, std::string_view format, const Args&... args) {
    const Detail::FormatContext context{NumberFormatInfo::Invariant(), nullptr};
    const std::array<Detail::FormatArgument, sizeof...(Args)> arguments{Detail::MakeArgument(args)...};
    Detail::FormatCompositeTo(out, format, context, arguments);
}

template <class... Args>
void FormatTo(std::string& out, const NumberFormatInfo& info, std::string_view format, const Args&... args) {
    const Detail::FormatContext context{info, &info};
    const std::array<Detail::FormatArgument, sizeof...(Args)> arguments{Detail::MakeArgument(args)...};
    Detail::FormatCompositeTo(out, format, context, arguments);
}

}  // namespace Engine
