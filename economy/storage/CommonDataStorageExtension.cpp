/*
 * Turns a stored value into the type a caller asks for, and defines the typed getter and setter
 * pairs on top of that. A getter looks the key up and, when a value is there, passes it to the
 * Convert overload its Tag selects. The overload tests the stored alternatives in turn and throws
 * Mismatch when none fits. Integer and floating targets share the templates IntegerFrom and
 * FloatingFrom, which take the text parser as an argument. Setters do no conversion. No state is
 * kept here between calls.
 */
#include "economy/storage/CommonDataStorageExtension.h"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Parse.h"

namespace {

// The result is a view into the argument, so the caller's string must outlive it. Text made only
// of white space gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Integral target from a floating value: nearest, ties to even; out of range or NaN fails.
template <class I>
bool FromFloating(double value, I& out) {
    // Both range comparisons below are false for NaN, so without this test it would reach the
    // cast, which is undefined for it.
    if (std::isnan(value)) return false;
    // Follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // The bounds are powers of two, exact in double: [-2^(n-1), 2^(n-1)).
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    // Tested after rounding. For int32 the limit is 2147483648: 2147483647.4 rounds to 2147483647
    // and passes, 2147483647.5 rounds to the limit and fails. The upper bound is exclusive because
    // the largest int64 has no exact double.
    if (rounded < -limit || rounded >= limit) return false;
    out = static_cast<I>(rounded);
    return true;
}

// Integral target from any stored number, boolean or text: an integer outside the target's
// range, a floating value that does not round into it, or an unreadable text fails.
template <class I, class Parse>
bool IntegerFrom(const StorageValue& v, I& out, Parse parse) {
    // Compares by value before the cast, so a stored int64 of 3000000000 fails for an int32 target
    // instead of wrapping. On failure `out` is left as it was.
    const auto fromInteger = [&out](auto value) {
        if (!std::in_range<I>(value)) return false;
        out = static_cast<I>(value);
        return true;
    };
    if (const auto* i = std::get_if<std::int32_t>(&v)) return fromInteger(*i);
    if (const auto* l = std::get_if<std::int64_t>(&v)) return fromInteger(*l);
    // Widening a float to double is exact, so one routine serves both kinds.
    if (const auto* f = std::get_if<float>(&v)) return FromFloating(*f, out);
    if (const auto* d = std::get_if<double>(&v)) return FromFloating(*d, out);
    // Needs its own branch because std::in_range does not accept bool.
    if (const auto* b = std::get_if<bool>(&v)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (const auto* s = std::get_if<std::string>(&v)) return parse(*s, out);
    // Null, secured numbers, colours, vectors and records end here.
    return false;
}

// Floating target from any stored number (the nearest value of the target), boolean or text.
template <class F, class Parse>
bool FloatingFrom(const StorageValue& v, F& out, Parse parse) {
    // Precision may be lost without an error: the int64 9007199254740993 becomes the double
    // 9007199254740992.
    const auto fromNumber = [&out](auto value) {
        out = static_cast<F>(value);
        return true;
    };
    if (const auto* i = std::get_if<std::int32_t>(&v)) return fromNumber(*i);
    if (const auto* l = std::get_if<std::int64_t>(&v)) return fromNumber(*l);
    if (const auto* f = std::get_if<float>(&v)) return fromNumber(*f);
    if (const auto* d = std::get_if<double>(&v)) return fromNumber(*d);
    if (const auto* b = std::get_if<bool>(&v)) return fromNumber(*b ? 1 : 0);
    if (const auto* s = std::get_if<std::string>(&v)) return parse(*s, out);
    return false;
}

}  // namespace

// Returns the exception rather than throwing it, so that each caller's own `throw` visibly ends
// its function. The message names the stored kind, not the value.
StorageConversionError CommonDataStorageExtension::Mismatch(const StorageValue& v, std::string_view target) {
    return StorageConversionError(
        fmt::format("cannot convert a stored {} to {}", StorageValues::KindName(v), target));
}

// The only overload in this group that accepts null.
std::string CommonDataStorageExtension::Convert(const StorageValue& v, Tag<std::string>) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (const auto* i = std::get_if<std::int32_t>(&v)) return Engine::FormatNumber(*i);
    if (const auto* l = std::get_if<std::int64_t>(&v)) return Engine::FormatNumber(*l);
    if (const auto* f = std::get_if<float>(&v)) return Engine::FormatNumber(*f);
    if (const auto* d = std::get_if<double>(&v)) return Engine::FormatNumber(*d);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    throw Mismatch(v, "String");
}

std::int32_t CommonDataStorageExtension::Convert(const StorageValue& v, Tag<std::int32_t>) {
    std::int32_t out = 0;
    if (IntegerFrom(v, out, [](std::string_view s, std::int32_t& o) { return Engine::TryParseInt32(s, o); })) return out;
    throw Mismatch(v, "Int32");
}

std::int64_t CommonDataStorageExtension::Convert(const StorageValue& v, Tag<std::int64_t>) {
    std::int64_t out = 0;
    if (IntegerFrom(v, out, [](std::string_view s, std::int64_t& o) { return Engine::TryParseInt64(s, o); })) return out;
    throw Mismatch(v, "Int64");
}

float CommonDataStorageExtension::Convert(const StorageValue& v, Tag<float>) {
    float out = 0;
    if (FloatingFrom(v, out, [](std::string_view s, float& o) { return Engine::TryParseFloat(s, o); })) return out;
    throw Mismatch(v, "Single");
}

double CommonDataStorageExtension::Convert(const StorageValue& v, Tag<double>) {
    double out = 0;
    if (FloatingFrom(v, out, [](std::string_view s, double& o) { return Engine::TryParseDouble(s, o); })) return out;
    throw Mismatch(v, "Double");
}

// Any number other than zero is true, which includes NaN; negative zero is false. Text must be one
// of the two words once trimmed, so "1" or an empty text falls through to the throw.
bool CommonDataStorageExtension::Convert(const StorageValue& v, Tag<bool>) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i != 0;
    if (const auto* l = std::get_if<std::int64_t>(&v)) return *l != 0;
    if (const auto* f = std::get_if<float>(&v)) return *f != 0.0f;
    if (const auto* d = std::get_if<double>(&v)) return *d != 0.0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        const std::string_view text = Trim(*s);
        if (EqualsIgnoreCase(text, "true")) return true;
        if (EqualsIgnoreCase(text, "false")) return false;
    }
    throw Mismatch(v, "Boolean");
}

// Each use defines one getter and one setter, whose signatures must match the declarations in the
// class. The setter names the alternative with in_place_type, so the stored kind is exactly Type
// and is not left to the variant's overload choice.
#define TYPED_PAIR(Name, Type)                                                                              \
    Type CommonDataStorageExtension::Get##Name(const StorageDictionaryStorage& s, std::string_view key,     \
                                               Type defaultValue) {                                         \
        return Get<Type>(s, key, std::move(defaultValue));                                                  \
    }                                                                                                       \
    void CommonDataStorageExtension::Set##Name(StorageDictionaryStorage& s, std::string_view key, Type value) { \
        s.Set(std::string(key), StorageValue(std::in_place_type<Type>, std::move(value)));                  \
    }

// The kind chosen on writing matters on reading: a value stored by SetInt can be read by GetLong
// or GetString through conversion, but GetSecuredInt throws on it.
TYPED_PAIR(String, std::string)
TYPED_PAIR(Int, std::int32_t)
TYPED_PAIR(SecuredInt, Vesk::SecuredInt)
TYPED_PAIR(Long, std::int64_t)
TYPED_PAIR(SecuredLong, Vesk::SecuredLong)
TYPED_PAIR(Float, float)
TYPED_PAIR(SecuredFloat, Vesk::SecuredFloat)
TYPED_PAIR(Double, double)
TYPED_PAIR(SecuredDouble, Vesk::SecuredDouble)
TYPED_PAIR(Bool, bool)
TYPED_PAIR(Color, Engine::Color)
TYPED_PAIR(Vector2, Engine::Vector2)
TYPED_PAIR(Vector3, Engine::Vector3)

#undef TYPED_PAIR

std::string CommonDataStorageExtension::DetailDescription(const StorageDictionaryStorage& storage) {
    std::string text;
    bool first = true;
    for (const auto& [key, value] : storage) {
        // The separator goes before every entry but the first, so there is no trailing line break
        // and an empty storage gives an empty text.
        if (!first) text += "\n";
        first = false;
        // A record alternative that holds no record counts as null too, so its kind is also left
        // blank.
        const bool isNull = std::holds_alternative<std::monostate>(value) ||
                            (std::holds_alternative<PersistentRecord>(value) && !std::get<PersistentRecord>(value));
        text += fmt::format("{}  =>  ({}) {}", key, isNull ? std::string() : StorageValues::KindName(value),
                            StorageValues::Text(value));
    }
    return text;
}
