#pragma once
// PersistentDataStorage: the dictionary storage of save files, holding StorageValue entries, with
// the persistence contract on top (see IPersistentDataStorage). Store replaces an earlier entry
// under the object's key; a null record from GetPersistentData() stores a null entry (HasData is
// then true and GetData null). A record already under the key that only this storage holds is
// refreshed in place when its owner can (IDataPersistent::RefreshPersistentData), so that a
// repeated save of unchanged keys allocates nothing; a record someone got from GetData stays the
// snapshot it was, and the entry gets a new record.
#include <memory>
#include <string>
#include <string_view>

#include "economy/storage/DictionaryDataStorage.h"
#include "economy/storage/IPersistentDataStorage.h"

class PersistentDataStorage : public DictionaryDataStorage<std::string, StorageValue>,
                              public virtual IPersistentDataStorage {
public:
    PersistentDataStorage(std::string path, std::shared_ptr<const ISerializer<StorageDictionary>> serializer);

    using DictionaryDataStorage::Save;

    void Store(IDataPersistent& data) override;
    bool HasData(std::string_view key) const override;
    void RemoveData(std::string_view key) override;
    PersistentRecord GetData(std::string_view key) const override;
    void Clear() override;
    void Save() override;
};
