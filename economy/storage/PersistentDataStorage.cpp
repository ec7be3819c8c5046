#include "economy/storage/PersistentDataStorage.h"

PersistentDataStorage::PersistentDataStorage(std::string path,
                                             std::shared_ptr<const ISerializer<StorageDictionary>> serializer)
    : DictionaryDataStorage(std::move(path), std::move(serializer)) {}

namespace {
StorageValue NewEntry(IDataPersistent& owner) {
    std::unique_ptr<AbstractPersistentData> record = owner.GetPersistentData();
    if (record) return PersistentRecord(std::move(record));
    return StorageValue();
}
}  // namespace

void PersistentDataStorage::Store(IDataPersistent& owner) {
    std::string builtKey;
    std::string_view key = owner.KeptKey();
    if (key.empty()) {
        builtKey = owner.Key();
        key = builtKey;
    }
    auto it = data.find(key);
    if (it == data.end()) {
        Set(std::string(key), NewEntry(owner));
        return;
    }
    // The record of the last save is refreshed in place when nobody else holds it (a caller of
    // GetData keeps the snapshot it was given).
    if (auto* held = std::get_if<PersistentRecord>(&it->second); held && *held && held->use_count() == 1) {
        // Only this storage sees the record, and it was made mutable: by its owner or by the reader.
        auto& record = const_cast<AbstractPersistentData&>(**held);
        if (owner.RefreshPersistentData(record)) return;
    }
    it->second = NewEntry(owner);
}

bool PersistentDataStorage::HasData(std::string_view key) const { return ContainsKey(key); }

void PersistentDataStorage::RemoveData(std::string_view key) { Remove(key); }

PersistentRecord PersistentDataStorage::GetData(std::string_view key) const {
    const StorageValue* value = Find(key);
    if (value == nullptr) return nullptr;
    const auto* record = std::get_if<PersistentRecord>(value);
    return record ? *record : nullptr;
}

void PersistentDataStorage::Clear() { DictionaryDataStorage::Clear(); }

void PersistentDataStorage::Save() { DictionaryDataStorage::Save(); }
