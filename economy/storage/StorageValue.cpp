/*
 * Names, prints and compares the values of a save dictionary by dispatching on the kind held in
 * the variant. The two text functions visit a value with one handler per kind; for records they
 * look up the class in PersistentDataRegistry by its runtime type and fall back to the engine's
 * type name when it is not registered. Text also walks the registered fields and calls itself on
 * each, so a record inside a record is printed in full. SameBits visits only its first argument
 * and fetches the second as the same type, which its opening index check makes possible.
 */
#include "economy/storage/StorageValue.h"

#include <bit>
#include <typeinfo>

#include <fmt/format.h>

#include "economy/storage/PersistentDataRegistry.h"
#include "platform/runtime/NumberFormat.h"

namespace {

// Merges a set of lambdas into one callable for std::visit. Exact parameter matches win overload
// resolution, so a bool reaches its own handler instead of converting to one of the integer
// handlers.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::string StorageValues::KindName(const StorageValue& value) {
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::string { return "Null"; },
            [](const std::string&) -> std::string { return "String"; },
            [](std::int32_t) -> std::string { return "Int32"; },
            [](std::int64_t) -> std::string { return "Int64"; },
            [](float) -> std::string { return "Single"; },
            [](double) -> std::string { return "Double"; },
            [](bool) -> std::string { return "Boolean"; },
            [](const Vesk::SecuredInt&) -> std::string { return "Vesk.SecuredInt"; },
            [](const Vesk::SecuredLong&) -> std::string { return "Vesk.SecuredLong"; },
            [](const Vesk::SecuredFloat&) -> std::string { return "Vesk.SecuredFloat"; },
            [](const Vesk::SecuredDouble&) -> std::string { return "Vesk.SecuredDouble"; },
            [](const Engine::Color&) -> std::string { return "Color"; },
            [](const Engine::Vector2&) -> std::string { return "Vector2"; },
            [](const Engine::Vector3&) -> std::string { return "Vector3"; },
            [](const PersistentRecord& record) -> std::string {
                // The null test has to come before typeid(*record), which dereferences the
                // pointer. A null record thus shares the name "Null" with an empty value, although
                // the two are different kinds in the variant.
                if (!record) return "Null";
                const auto* info = PersistentDataRegistry::FindByType(typeid(*record));
                return info ? info->name : Engine::TypeNameOf(typeid(*record));
            },
        },
        value);
}

// Null, a null record and an empty string all give an empty text; KindName tells the string from
// the others. Strings are copied without quotes or escapes, so the result cannot be parsed back
// reliably.
std::string StorageValues::Text(const StorageValue& value) {
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::string { return {}; },
            [](const std::string& s) -> std::string { return s; },
            [](std::int32_t v) -> std::string { return Engine::FormatNumber(v); },
            [](std::int64_t v) -> std::string { return Engine::FormatNumber(v); },
            [](float v) -> std::string { return Engine::FormatNumber(v); },
            [](double v) -> std::string { return Engine::FormatNumber(v); },
            [](bool v) -> std::string { return v ? "True" : "False"; },
            [](const Vesk::SecuredInt& v) -> std::string { return Engine::FormatNumber(v.Value()); },
            [](const Vesk::SecuredLong& v) -> std::string { return Engine::FormatNumber(v.Value()); },
            [](const Vesk::SecuredFloat& v) -> std::string { return Engine::FormatNumber(v.Value()); },
            [](const Vesk::SecuredDouble& v) -> std::string { return Engine::FormatNumber(v.Value()); },
            [](const Engine::Color& c) -> std::string { return c.ToString(); },
            [](const Engine::Vector2& v) -> std::string { return v.ToString(); },
            [](const Engine::Vector3& v) -> std::string { return v.ToString(); },
            [](const PersistentRecord& record) -> std::string {
                if (!record) return {};
                const auto* info = PersistentDataRegistry::FindByType(typeid(*record));
                // Without registry information there are no fields to list, so the type name
                // stands in for the content.
                if (info == nullptr) return Engine::TypeNameOf(typeid(*record));
                std::string text = "[";
                bool first = true;
                // Fields are joined as name=value pairs: a record with level 5 and done true
                // prints "[level=5, done=True]", and one without fields prints "[]".
                for (const auto* field : PersistentDataRegistry::AllFields(*info)) {
                    if (!first) text += ", ";
                    first = false;
                    text += field->name + "=" + Text(field->read(*record));
                }
                return text + "]";
            },
        },
        value);
}

bool StorageValues::SameBits(const StorageValue& a, const StorageValue& b) {
    // The kind counts as well as the number: an int32 5 and an int64 5 differ here, and so do an
    // empty value and a null record.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            // Cannot throw, because equal indexes mean that b holds the same alternative as a.
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // Comparing patterns makes a NaN equal to an identical NaN, and 0.0 different from
                // -0.0, both the opposite of what == on floats gives.
                return std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(x) ==
                       std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(y);
            } else if constexpr (std::is_same_v<T, Vesk::SecuredInt> || std::is_same_v<T, Vesk::SecuredLong>) {
                // Nothing is unmasked: the same plain number stored under two different keys
                // counts as different.
                return x.Key() == y.Key() && x.Masked() == y.Masked();
            } else if constexpr (std::is_same_v<T, Vesk::SecuredFloat> || std::is_same_v<T, Vesk::SecuredDouble>) {
                return x.Key() == y.Key() && x.MaskedBits() == y.MaskedBits();
            } else if constexpr (std::is_same_v<T, Engine::Color>) {
                return std::bit_cast<std::uint32_t>(x.r) == std::bit_cast<std::uint32_t>(y.r) &&
                       std::bit_cast<std::uint32_t>(x.g) == std::bit_cast<std::uint32_t>(y.g) &&
                       std::bit_cast<std::uint32_t>(x.b) == std::bit_cast<std::uint32_t>(y.b) &&
                       std::bit_cast<std::uint32_t>(x.a) == std::bit_cast<std::uint32_t>(y.a);
            } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
                return std::bit_cast<std::uint32_t>(x.x) == std::bit_cast<std::uint32_t>(y.x) &&
                       std::bit_cast<std::uint32_t>(x.y) == std::bit_cast<std::uint32_t>(y.y);
            } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
                return std::bit_cast<std::uint32_t>(x.x) == std::bit_cast<std::uint32_t>(y.x) &&
                       std::bit_cast<std::uint32_t>(x.y) == std::bit_cast<std::uint32_t>(y.y) &&
                       std::bit_cast<std::uint32_t>(x.z) == std::bit_cast<std::uint32_t>(y.z);
            } else {
                // Left for text, integers, booleans and records. For records == compares the
                // pointers, so two records with equal fields are still different. While a caller
                // keeps a copy of the entry, PersistentDataStorage::Store replaces the record
                // instead of refreshing it, and the comparison then reports a change even if no
                // field differs.
                return x == y;
            }
        },
        a);
}
