#include "economy/storage/PersistentDataStorage.h"

PersistentDataStorage::PersistentDataStorage(std::string path,
                                             std::shared_ptr<const ISerializer<StorageDictionary>> serializer)
    : DictionaryDataStorage(std::move(path), std::move(serializer)) {}

void PersistentDataStorage::Store(IDataPersistent& data) {
    std::unique_ptr<AbstractPersistentData> record = data.GetPersistentData();
    const std::string key = data.Key();
    if (record) {
        Set(key, PersistentRecord(std::move(record)));
    } else {
        Set(key, StorageValue());
    }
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
