#include "economy/storage/CommonDataStorageExtension.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Parse.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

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
    if (std::isnan(value)) return false;
    const double rounded = std::nearbyint(value);
    // The bounds are powers of two, exact in double: [-2^(n-1), 2^(n-1)).
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    if (rounded < -limit || rounded >= limit) return false;
    out = static_cast<I>(rounded);
    return true;
}

}  // namespace

StorageConversionError CommonDataStorageExtension::Mismatch(const StorageValue& v, std::string_view target) {
    return StorageConversionError(
        fmt::format("cannot convert a stored {} to {}", StorageValues::KindName(v), target));
}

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
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    std::int32_t out = 0;
    if (const auto* l = std::get_if<std::int64_t>(&v)) {
        if (*l >= std::numeric_limits<std::int32_t>::min() && *l <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(*l);
        }
    } else if (const auto* f = std::get_if<float>(&v)) {
        if (FromFloating(*f, out)) return out;
    } else if (const auto* d = std::get_if<double>(&v)) {
        if (FromFloating(*d, out)) return out;
    } else if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? 1 : 0;
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        if (Engine::TryParseInt32(*s, out)) return out;
    }
    throw Mismatch(v, "Int32");
}

std::int64_t CommonDataStorageExtension::Convert(const StorageValue& v, Tag<std::int64_t>) {
    if (const auto* l = std::get_if<std::int64_t>(&v)) return *l;
    std::int64_t out = 0;
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        return *i;
    } else if (const auto* f = std::get_if<float>(&v)) {
        if (FromFloating(*f, out)) return out;
    } else if (const auto* d = std::get_if<double>(&v)) {
        if (FromFloating(*d, out)) return out;
    } else if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? 1 : 0;
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        if (Engine::TryParseInt64(*s, out)) return out;
    }
    throw Mismatch(v, "Int64");
}

float CommonDataStorageExtension::Convert(const StorageValue& v, Tag<float>) {
    if (const auto* f = std::get_if<float>(&v)) return *f;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return static_cast<float>(*i);
    if (const auto* l = std::get_if<std::int64_t>(&v)) return static_cast<float>(*l);
    if (const auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    if (const auto* s = std::get_if<std::string>(&v)) {
        float out = 0;
        if (Engine::TryParseFloat(*s, out)) return out;
    }
    throw Mismatch(v, "Single");
}

double CommonDataStorageExtension::Convert(const StorageValue& v, Tag<double>) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (const auto* l = std::get_if<std::int64_t>(&v)) return static_cast<double>(*l);
    if (const auto* f = std::get_if<float>(&v)) return *f;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        double out = 0;
        if (Engine::TryParseDouble(*s, out)) return out;
    }
    throw Mismatch(v, "Double");
}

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

#define TYPED_PAIR(Name, Type)                                                                              \
    Type CommonDataStorageExtension::Get##Name(const StorageDictionaryStorage& s, std::string_view key,     \
                                               Type defaultValue) {                                         \
        return Get<Type>(s, key, std::move(defaultValue));                                                  \
    }                                                                                                       \
    void CommonDataStorageExtension::Set##Name(StorageDictionaryStorage& s, std::string_view key, Type value) { \
        s.Set(std::string(key), StorageValue(std::in_place_type<Type>, std::move(value)));                  \
    }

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
        if (!first) text += "\n";
        first = false;
        const bool isNull = std::holds_alternative<std::monostate>(value) ||
                            (std::holds_alternative<PersistentRecord>(value) && !std::get<PersistentRecord>(value));
        text += fmt::format("{}  =>  ({}) {}", key, isNull ? std::string() : StorageValues::KindName(value),
                            StorageValues::Text(value));
    }
    return text;
}
