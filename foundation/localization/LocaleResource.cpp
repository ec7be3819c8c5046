/*
 * Finds translations by full key in two ways: a category scans its own list, while the resource
 * uses a cached map from key to category and entry index. Entries() fills that map inside const
 * lookups, which is why it is mutable. Entries added through Category::Set need to be in place
 * before the first lookup on the resource to be found there.
 */
#include "foundation/localization/LocaleResource.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(LocaleResource::Category) {
    ENGINE_SERIALIZE_FIELD(name);
    ENGINE_SERIALIZE_FIELD(translations);
    reflect.Factory();
}

ENGINE_REFLECT(LocaleResource) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(language);
    ENGINE_SERIALIZE_FIELD(categories);
    reflect.Factory();
}

// The pointer leads into the translations vector, so an append by Set can invalidate it.
LocaleEntry* LocaleResource::Category::Get(std::string_view key) {
    for (auto& entry : translations) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

const LocaleEntry* LocaleResource::Category::Get(std::string_view key) const {
    for (const auto& entry : translations) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

void LocaleResource::Category::Set(std::string_view key, const LocaleEntry& entry) {
    if (LocaleEntry* existing = Get(key)) {
        existing->CopyFrom(entry);
        return;
    }
    LocaleEntry added;
    added.key = std::string(key);
    added.CopyFrom(entry);
    translations.push_back(std::move(added));
}

LocaleResource::LocaleResource() = default;
// A copy builds its own key map on its first lookup.
LocaleResource::LocaleResource(const LocaleResource& other)
    : Asset(other), language(other.language), categories(other.categories) {}
LocaleResource::~LocaleResource() = default;

const std::unordered_map<std::string, LocaleResource::Position>& LocaleResource::Entries() const {
    if (!built_) {
        for (std::size_t c = 0; c < categories.size(); ++c) {
            const auto& translations = categories[c].translations;
            // try_emplace leaves an existing key alone: a key at (0, 2) and again at (1, 0) stays
            // mapped to (0, 2).
            for (std::size_t e = 0; e < translations.size(); ++e) entries_.try_emplace(translations[e].key, c, e);
        }
        built_ = true;
    }
    return entries_;
}

const LocaleEntry* LocaleResource::Get(std::string_view key) const {
    const auto& map = Entries();
    const auto found = map.find(std::string(key));
    if (found == map.end()) return nullptr;
    const auto [c, e] = found->second;
    // Positions may be stale, so both indexes are checked before use and the key is compared
    // afterwards.
    if (c >= categories.size() || e >= categories[c].translations.size()) return nullptr;
    const LocaleEntry& entry = categories[c].translations[e];
    return entry.key == key ? &entry : nullptr;
}
