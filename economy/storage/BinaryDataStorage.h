#pragma once
// The storages of the live files, written with BinarySerializer. Each is constructed with the
// full file path (FileUtils::GetDocumentPath) and loads the file at once.
// - BinaryDataStorage: a game file with the secured slots ("universe.dat", the world files).
// - BinaryPersistentDataStorage: records and loose values without the slots.
// - SettingsDataStorage: the same under its own file name, for developer tools.
#include <string>
#include <string_view>

#include "economy/storage/AbstractDataStorage.h"

class BinaryDataStorage : public AbstractDataStorage {
public:
    explicit BinaryDataStorage(std::string path);
};

class BinaryPersistentDataStorage : public PersistentDataStorage {
public:
    explicit BinaryPersistentDataStorage(std::string path);
};

class SettingsDataStorage : public BinaryPersistentDataStorage {
public:
    static constexpr std::string_view FileName = "settings.dat";
    explicit SettingsDataStorage(std::string path);
};
