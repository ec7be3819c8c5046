#include "economy/storage/AbstractDataStorage.h"

#include "economy/storage/CommonDataStorageExtension.h"

using Vesk::SecuredDouble;
using Vesk::SecuredInt;
using Vesk::SecuredLong;

AbstractDataStorage::AbstractDataStorage(std::string path,
                                         std::shared_ptr<const ISerializer<StorageDictionary>> serializer)
    : PersistentDataStorage(std::move(path), std::move(serializer)) {
    if (CommonDataStorageExtension::Get<SecuredInt>(*this, KeyLevel, SecuredInt(0)) == 0) {
        Set(std::string(KeyLevel), SecuredInt(1));
    }
}

SecuredDouble AbstractDataStorage::Gold() const {
    return CommonDataStorageExtension::Get<SecuredDouble>(*this, KeyGold, SecuredDouble(0.0));
}
void AbstractDataStorage::SetGold(SecuredDouble value) { Set(std::string(KeyGold), value); }

SecuredDouble AbstractDataStorage::Diamond() const {
    return CommonDataStorageExtension::Get<SecuredDouble>(*this, KeyDiamond, SecuredDouble(0.0));
}
void AbstractDataStorage::SetDiamond(SecuredDouble value) { Set(std::string(KeyDiamond), value); }

SecuredInt AbstractDataStorage::Level() const {
    return CommonDataStorageExtension::Get<SecuredInt>(*this, KeyLevel, SecuredInt(0));
}
void AbstractDataStorage::SetLevel(SecuredInt value) { Set(std::string(KeyLevel), value); }

SecuredDouble AbstractDataStorage::XP() const {
    return CommonDataStorageExtension::Get<SecuredDouble>(*this, KeyXP, SecuredDouble(0.0));
}
void AbstractDataStorage::SetXP(SecuredDouble value) { Set(std::string(KeyXP), value); }

SecuredLong AbstractDataStorage::Taps() const {
    return CommonDataStorageExtension::Get<SecuredLong>(*this, KeyTaps, SecuredLong(0));
}
void AbstractDataStorage::SetTaps(SecuredLong value) { Set(std::string(KeyTaps), value); }
