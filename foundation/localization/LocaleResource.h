#pragma once
// LocaleResource: the translation table of one language, a data asset divided into categories of
// typed entries ("Main" holds "Main/Whoops", ...).
//
// Contract:
// - Keys are full keys (category and name joined by "/") and compare by ordinal equality. Keys
//   are meant to be unique within one resource; when an authored table repeats one, the first in
//   category and entry order wins.
// - Entries() is the key map over the entries of all categories in order, built on the first
//   lookup and kept for the asset's lifetime. It locates entries by position; a lookup checks that
//   the entry found still carries its key, so a table changed after the map was built can make a
//   key read as absent but never reach a wrong or missing entry.
// - Category::Get(key): the first entry of that key, or null. Category::Set(key, entry): copies
//   entry's data into the existing entry of that key, else appends a new entry with that key and a
//   copy of entry's data.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/binding/BindingData.h"
#include "platform/assets/Asset.h"
#include "platform/runtime/SystemLanguage.h"

class LocaleResource : public Engine::Asset {
public:
    class Category {
    public:
        std::string name;
        std::vector<LocaleEntry> translations;

        std::vector<LocaleEntry>& Translations() { return translations; }
        const std::vector<LocaleEntry>& Translations() const { return translations; }
        LocaleEntry* Get(std::string_view key);
        const LocaleEntry* Get(std::string_view key) const;
        void Set(std::string_view key, const LocaleEntry& entry);
    };

    // Category index and entry index of a key.
    using Position = std::pair<std::size_t, std::size_t>;

    LocaleResource();
    LocaleResource(const LocaleResource& other);
    ~LocaleResource() override;

    Engine::SystemLanguage language = Engine::SystemLanguage::English;
    std::vector<Category> categories;

    std::vector<Category>& Categories() { return categories; }
    const std::vector<Category>& Categories() const { return categories; }
    const std::unordered_map<std::string, Position>& Entries() const;
    bool Contains(std::string_view key) const { return Get(key) != nullptr; }
    const LocaleEntry* Get(std::string_view key) const;

private:
    mutable std::unordered_map<std::string, Position> entries_;
    mutable bool built_ = false;
};
