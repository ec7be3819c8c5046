/*
 * Keeps one process-wide table of enum descriptions, keyed by runtime type, and translates between
 * names and raw 64-bit values. A description is checked for duplicate names and sorted once, when
 * it is built; Register then stores it or returns the equal one already held. Lookups scan the
 * sorted entries from the front, so entry order decides which name or value wins. A start-up hook
 * gives the formatter a lookup that goes through the same table.
 */
#include "platform/runtime/EnumInfo.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/runtime/Format.h"
#include "platform/runtime/TypeName.h"
#include "platform/runtime/TypeTable.h"

namespace Engine {

namespace {

// Values are stored signed, so an unsigned 64-bit maximum is held as -1. Compared as signed it
// would sort before 0; the cast puts it last.
bool LessByValue(const EnumEntry& a, const EnumEntry& b, bool isUnsigned) {
    if (isUnsigned) return static_cast<std::uint64_t>(a.value) < static_cast<std::uint64_t>(b.value);
    return a.value < b.value;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

using EnumTable = TypeTable<EnumInfo>;

// A function-local static is built on first use, so enums that register during another source
// file's start-up still find a constructed table.
EnumTable& Table() {
    static EnumTable table;
    return table;
}

// Installed whenever this registry is linked in, which is whenever any enum has names to give.
[[maybe_unused]] const bool formatterLookupInstalled = [] {
    Enums::InstallFormatterNames();
    return true;
}();

}  // namespace

EnumInfo::EnumInfo(std::type_index type, bool isUnsigned, std::vector<EnumEntry> entries)
    : type_(type), unsigned_(isUnsigned), entries_(std::move(entries)) {
    // The set holds views into the entries' own strings, so this check has to finish before the
    // sort moves those strings.
    std::unordered_set<std::string_view> seen;
    for (const auto& entry : entries_) {
        if (!seen.insert(entry.name).second) {
            throw std::logic_error(
                fmt::format("Enum {} has the name {} twice", TypeNameOf(type_), entry.name));
        }
    }
    // Stability matters because NameOf returns the first match: among names sharing a value, the
    // one registered first must stay in front.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [this](const EnumEntry& a, const EnumEntry& b) { return LessByValue(a, b, unsigned_); });
}

std::string EnumInfo::FullName() const { return TypeNameOf(type_); }

std::vector<std::string> EnumInfo::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

std::vector<std::int64_t> EnumInfo::Values() const {
    std::vector<std::int64_t> values;
    values.reserve(entries_.size());
    for (const auto& entry : entries_) values.push_back(entry.value);
    return values;
}

// The returned view points into the stored entry, so it is good only as long as this EnumInfo.
std::optional<std::string_view> EnumInfo::NameOf(std::int64_t value) const {
    for (const auto& entry : entries_) {
        if (entry.value == value) return std::string_view(entry.name);
    }
    return std::nullopt;
}

// An exact match anywhere beats a case-insensitive one. With ok = 1 and OK = 2, asking for "OK"
// while ignoring case gives 2, and "Ok" gives 1, the earlier entry.
std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name, bool ignoreCase) const {
    for (const auto& entry : entries_) {
        if (entry.name == name) return entry.value;
    }
    if (ignoreCase) {
        for (const auto& entry : entries_) {
            if (EqualIgnoringCase(entry.name, name)) return entry.value;
        }
    }
    return std::nullopt;
}

std::string EnumInfo::Text(std::int64_t value) const {
    if (auto name = NameOf(value)) return std::string(*name);
    return Enums::NumberText(value, unsigned_);
}

// Both lists are already sorted, so distinct values may be registered in any order and still
// compare equal; names that share a value must come in the same order.
bool EnumInfo::SameEntries(const EnumInfo& other) const {
    if (unsigned_ != other.unsigned_ || entries_.size() != other.entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name != other.entries_[i].name || entries_[i].value != other.entries_[i].value) return false;
    }
    return true;
}

namespace Enums {

const EnumInfo& Register(EnumInfo info) {
    auto& table = Table();
    // One exclusive lock spans the search and the insertion, so two threads registering the same
    // type cannot both find it absent.
    std::unique_lock lock(table.mutex);
    auto found = table.byType.find(info.Type());
    if (found != table.byType.end()) {
        if (!found->second->SameEntries(info)) {
            throw std::logic_error(
                fmt::format("Enum {} is already registered with other names or values", info.FullName()));
        }
        return *found->second;
    }
    // The key is copied out first because the next line moves from info.
    const std::type_index type = info.Type();
    // Held by pointer, so the reference handed out stays valid as the table grows.
    auto stored = std::make_unique<EnumInfo>(std::move(info));
    const EnumInfo& result = *stored;
    table.byType.emplace(type, std::move(stored));
    return result;
}

const EnumInfo* Find(std::type_index type) {
    return Table().Find(type);
}

const EnumInfo* FindByName(std::string_view fullName) {
    return Table().FindByName(fullName);
}

void InstallFormatterNames() {
    SetEnumNameLookup([](std::type_index type, std::int64_t value) -> std::optional<std::string> {
        const EnumInfo* info = Find(type);
        if (!info) return std::nullopt;
        if (auto name = info->NameOf(value)) return std::string(*name);
        return std::nullopt;
    });
}

// A raw -1 prints as 18446744073709551615 when unsigned and as -1 otherwise.
std::string NumberText(std::int64_t raw, bool isUnsigned) {
    if (isUnsigned) return fmt::format("{}", static_cast<std::uint64_t>(raw));
    return fmt::format("{}", raw);
}

}  // namespace Enums

}  // namespace Engine
