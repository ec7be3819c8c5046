/*
 * Gives a game file typed access to its secured gold, diamond, level, XP and tap slots. The
 * getters read through Slot, which turns a value of the wrong kind into the default, and the
 * setters store through Set. Gold takes a shorter way: both of its accessors go through GoldEntry,
 * which caches a pointer into the dictionary and compares generations before using it again.
 */
#include "economy/storage/AbstractDataStorage.h"

#include <fmt/format.h>

#include "economy/storage/CommonDataStorageExtension.h"
#include "platform/runtime/Log.h"

using Vesk::SecuredDouble;
using Vesk::SecuredInt;
using Vesk::SecuredLong;

AbstractDataStorage::AbstractDataStorage(std::string path,
                                         std::shared_ptr<const ISerializer<StorageDictionary>> serializer)
    : PersistentDataStorage(std::move(path), std::move(serializer)) {
    // The base constructor has run by now, so this sees the loaded file. A level of the wrong kind
    // also reads as 0 through Slot and is therefore replaced by 1.
    if (Slot<SecuredInt>(KeyLevel, SecuredInt(0)) == 0) {
        Set(std::string(KeyLevel), SecuredInt(1));
    }
}

template <class T>
T AbstractDataStorage::Slot(std::string_view key, T defaultValue) const {
    try {
        return CommonDataStorageExtension::Get<T>(*this, key, defaultValue);
    } catch (const StorageConversionError&) {
        if (reportedKeys_.insert(std::string(key)).second) {
            const StorageValue* stored = Find(key);
            const StorageValue fallback(defaultValue);
            Engine::Log::Error(fmt::format("[DataStorage] {}: the slot {} holds a {}, not a {}; it reads as {}", Path(),
                                           key, stored ? StorageValues::KindName(*stored) : std::string("Null"),
                                           StorageValues::KindName(fallback), StorageValues::Text(fallback)));
        }
        return defaultValue;
    }
}

StorageValue* AbstractDataStorage::GoldEntry() const {
    // A missing entry is not cached: while the pointer is null each call searches again, so an
    // entry added later is found without a change of generation.
    if (goldEntry_ == nullptr || goldGeneration_ != generation_) {
        auto it = data.find(KeyGold);
        goldEntry_ = it == data.end() ? nullptr : const_cast<StorageValue*>(&it->second);
        goldGeneration_ = generation_;
    }
    return goldEntry_;
}

SecuredDouble AbstractDataStorage::Gold() const {
    const StorageValue* entry = GoldEntry();
    if (entry == nullptr) return SecuredDouble(0.0);
    if (const auto* gold = std::get_if<SecuredDouble>(entry)) return *gold;
    // Gold of another kind ends up here, where Slot reports it once and returns 0.
    return Slot<SecuredDouble>(KeyGold, SecuredDouble(0.0));
}
void AbstractDataStorage::SetGold(SecuredDouble value) {
    // Assigning to the entry replaces whatever kind it held, so gold of the wrong kind becomes a
    // SecuredDouble at the next write.
    if (StorageValue* entry = GoldEntry()) {
        *entry = value;
    } else {
        Set(std::string(KeyGold), value);
    }
}

SecuredDouble AbstractDataStorage::Diamond() const { return Slot<SecuredDouble>(KeyDiamond, SecuredDouble(0.0)); }
void AbstractDataStorage::SetDiamond(SecuredDouble value) { Set(std::string(KeyDiamond), value); }

SecuredInt AbstractDataStorage::Level() const { return Slot<SecuredInt>(KeyLevel, SecuredInt(0)); }
void AbstractDataStorage::SetLevel(SecuredInt value) { Set(std::string(KeyLevel), value); }

SecuredDouble AbstractDataStorage::XP() const { return Slot<SecuredDouble>(KeyXP, SecuredDouble(0.0)); }
void AbstractDataStorage::SetXP(SecuredDouble value) { Set(std::string(KeyXP), value); }

SecuredLong AbstractDataStorage::Taps() const { return Slot<SecuredLong>(KeyTaps, SecuredLong(0)); }
void AbstractDataStorage::SetTaps(SecuredLong value) { Set(std::string(KeyTaps), value); }
