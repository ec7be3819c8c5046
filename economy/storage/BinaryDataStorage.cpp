/*
 * Hands one shared binary serializer and the file path to the storage base classes;
 * SettingsDataStorage passes only the path, because BinaryPersistentDataStorage already supplies
 * the serializer.
 */
#include "economy/storage/BinaryDataStorage.h"

#include <memory>

namespace {

std::shared_ptr<const ISerializer<StorageDictionary>> Binary() {
    // Stateless, so one instance serves every storage.
    static const auto serializer = std::make_shared<const BinarySerializer>();
    return serializer;
}

}  // namespace

BinaryDataStorage::BinaryDataStorage(std::string path) : AbstractDataStorage(std::move(path), Binary()) {}

BinaryPersistentDataStorage::BinaryPersistentDataStorage(std::string path)
    : PersistentDataStorage(std::move(path), Binary()) {}

SettingsDataStorage::SettingsDataStorage(std::string path) : BinaryPersistentDataStorage(std::move(path)) {}
