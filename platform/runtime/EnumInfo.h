#pragma once
// Names and values of enumerations, registered once per enum type.
//
// The game lists an enumeration's values (developer menus step through them, random picks take
// one), prints values by name (log lines, object texts) and reads names back (keys authored as
// text). This registry answers those questions at run time.
//
// Contract:
// - An enum is registered either with an explicit list of (name, value) pairs, or by describing
//   it with ENGINE_DESCRIBE_ENUM(E, names...) next to its declaration (at namespace scope), which
//   registers it at start-up. An enum described with plain BOOST_DESCRIBE_ENUM registers itself
//   only when first asked through the templates below, so lookups by runtime type (the formatter's
//   enum names) would not see it before that: prefer ENGINE_DESCRIBE_ENUM.
// - Entries() lists the values ascending by numeric value (unsigned order for enums with an
//   unsigned underlying type); names that share a value keep their registration order, and the
//   first of them is the value's name.
// - Names are unique within an enum; a duplicate name, or registering a type again with a
//   different list, is a programming error (std::logic_error). Registering the same list again is
//   harmless.
// - Parse accepts a registered name only (exact, or ASCII case-insensitive on request); anything
//   else, including numbers, gives no value.
// - Text(value) is the value's name, or its decimal number when it has none or the enum is not
//   registered. Engine::Format writes enum arguments the same way (the registry installs itself
//   as the formatter's enum name lookup at start-up).
//
// Thread-safe. EnumInfo objects live for the whole process once registered.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

namespace Engine {

struct EnumEntry {
    std::string name;
    std::int64_t value = 0;  // an unsigned 64-bit value is stored by its bit pattern
};

class EnumInfo {
public:
    EnumInfo(std::type_index type, bool isUnsigned, std::vector<EnumEntry> entries);

    std::type_index Type() const { return type_; }
    std::string FullName() const;
    bool IsUnsigned() const { return unsigned_; }

    const std::vector<EnumEntry>& Entries() const { return entries_; }
    std::vector<std::string> Names() const;
    std::vector<std::int64_t> Values() const;

    bool IsDefined(std::int64_t value) const { return NameOf(value).has_value(); }
    std::optional<std::string_view> NameOf(std::int64_t value) const;
    std::optional<std::int64_t> ValueOf(std::string_view name, bool ignoreCase = false) const;
    std::string Text(std::int64_t value) const;

    bool SameEntries(const EnumInfo& other) const;

private:
    std::type_index type_;
    bool unsigned_;
    std::vector<EnumEntry> entries_;
};

namespace Enums {

// Registers `info`, returning the stored description (the earlier one when identical).
const EnumInfo& Register(EnumInfo info);

// The description of a runtime enum type, or null when it was never registered.
const EnumInfo* Find(std::type_index type);
// By full dotted type name ("Vesk.EventType").
const EnumInfo* FindByName(std::string_view fullName);

// Makes Engine::Format write enum arguments by their registered names. Done at start-up; call it
// again to restore the lookup after something replaced it (SetEnumNameLookup is process-wide).
void InstallFormatterNames();

// Decimal text of a raw value as the enum's underlying type reads it.
std::string NumberText(std::int64_t raw, bool isUnsigned);

template <class E>
constexpr std::int64_t Raw(E value) {
    static_assert(std::is_enum_v<E>);
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
}

template <class E>
constexpr bool IsUnsigned() {
    return std::is_unsigned_v<std::underlying_type_t<E>>;
}

template <class E>
const EnumInfo& Register(std::initializer_list<std::pair<std::string_view, E>> entries) {
    std::vector<EnumEntry> list;
    list.reserve(entries.size());
    for (const auto& [name, value] : entries) list.push_back({std::string(name), Raw(value)});
    return Register(EnumInfo(typeid(E), IsUnsigned<E>(), std::move(list)));
}

// The description of E; a described enum registers itself here on first use. Null when E is
// neither registered nor described.
template <class E>
const EnumInfo* Find() {
    static_assert(std::is_enum_v<E>);
    if (const EnumInfo* info = Find(typeid(E))) return info;
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        std::vector<EnumEntry> list;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
            [&](auto d) { list.push_back({d.name, Raw(d.value)}); });
        return &Register(EnumInfo(typeid(E), IsUnsigned<E>(), std::move(list)));
    } else {
        return nullptr;
    }
}

template <class E>
std::vector<E> Values() {
    std::vector<E> values;
    if (const EnumInfo* info = Find<E>()) {
        for (const auto& entry : info->Entries()) values.push_back(static_cast<E>(entry.value));
    }
    return values;
}

template <class E>
std::vector<std::string> Names() {
    const EnumInfo* info = Find<E>();
    return info ? info->Names() : std::vector<std::string>{};
}

template <class E>
std::optional<std::string> NameOf(E value) {
    if (const EnumInfo* info = Find<E>()) {
        if (auto name = info->NameOf(Raw(value))) return std::string(*name);
    }
    return std::nullopt;
}

template <class E>
std::string Text(E value) {
    if (const EnumInfo* info = Find<E>()) return info->Text(Raw(value));
    return NumberText(Raw(value), IsUnsigned<E>());
}

template <class E>
std::optional<E> Parse(std::string_view text, bool ignoreCase = false) {
    if (const EnumInfo* info = Find<E>()) {
        if (auto raw = info->ValueOf(text, ignoreCase)) return static_cast<E>(*raw);
    }
    return std::nullopt;
}

template <class E>
bool IsDefined(E value) {
    const EnumInfo* info = Find<E>();
    return info && info->IsDefined(Raw(value));
}

}  // namespace Enums

}  // namespace Engine

// Describes an enum for Boost.Describe and registers its names at start-up. Stands at the
// namespace scope of the enum, after its declaration; an enum declared in a class is named with
// its class (ENGINE_DESCRIBE_ENUM(World::State, None, Operating)) after the class's definition.
// The start-up flag has internal linkage, so that a header that describes several enums, or two
// headers that do on the same line, never clash.
#define ENGINE_DESCRIBE_ENUM_CAT_(a, b) a##b
#define ENGINE_DESCRIBE_ENUM_CAT(a, b) ENGINE_DESCRIBE_ENUM_CAT_(a, b)
#define ENGINE_DESCRIBE_ENUM(E, ...)                                                          \
    BOOST_DESCRIBE_ENUM(E, __VA_ARGS__)                                                       \
    [[maybe_unused]] static const bool ENGINE_DESCRIBE_ENUM_CAT(engineEnumDescribed_, __COUNTER__) = \
        (::Engine::Enums::Find<E>() != nullptr);
