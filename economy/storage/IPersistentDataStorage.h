#pragma once
// IPersistentDataStorage: a string-keyed dictionary bound to one save file, loaded once and
// written whole on Save(). Owners load with GetData(obj.Key()) and, when a record comes back,
// obj.BindPersistentData(record); they save with Store(obj) for each object and then one Save().
// Nothing reaches the disk before Save().
//
// IGameSettings adds the secured slots of a game file: Gold "__gold__" (SecuredDouble), Diamond
// "__diamond__" (SecuredDouble), Level "__level__" (SecuredInt, at least 1 once opened), XP
// "__xp__" (SecuredDouble) and Taps "__taps__" (SecuredLong). A missing slot reads as 0; a set
// stores the secured value unchanged, its key travelling with it.
#include <string>
#include <string_view>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "economy/secured/SecuredLong.h"
#include "economy/storage/StorageValue.h"

class IPersistentDataStorage {
public:
    virtual ~IPersistentDataStorage() = default;
    virtual void Store(IDataPersistent& data) = 0;
    virtual bool HasData(std::string_view key) const = 0;
    virtual void RemoveData(std::string_view key) = 0;
    // The record under key; null when the key is missing or holds anything but a record.
    virtual PersistentRecord GetData(std::string_view key) const = 0;
    virtual void Clear() = 0;
    virtual void Save() = 0;
};

class IGameSettings : public virtual IPersistentDataStorage {
public:
    virtual Vesk::SecuredDouble Gold() const = 0;
    virtual void SetGold(Vesk::SecuredDouble value) = 0;
    virtual Vesk::SecuredDouble Diamond() const = 0;
    virtual void SetDiamond(Vesk::SecuredDouble value) = 0;
    virtual Vesk::SecuredInt Level() const = 0;
    virtual void SetLevel(Vesk::SecuredInt value) = 0;
    virtual Vesk::SecuredDouble XP() const = 0;
    virtual void SetXP(Vesk::SecuredDouble value) = 0;
    virtual Vesk::SecuredLong Taps() const = 0;
    virtual void SetTaps(Vesk::SecuredLong value) = 0;
};
