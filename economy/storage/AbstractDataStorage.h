#pragma once
// AbstractDataStorage: a PersistentDataStorage with the secured slots of a game file (see
// IGameSettings). Opening guarantees a level: when "__level__" reads 0 (missing, or stored as
// 0), SecuredInt 1 is stored there, so a fresh storage holds exactly that one entry.
#include <memory>
#include <string>
#include <string_view>

#include "economy/storage/PersistentDataStorage.h"

class AbstractDataStorage : public PersistentDataStorage, public IGameSettings {
public:
    static constexpr std::string_view KeyGold = "__gold__";
    static constexpr std::string_view KeyLevel = "__level__";
    static constexpr std::string_view KeyDiamond = "__diamond__";
    static constexpr std::string_view KeyXP = "__xp__";
    static constexpr std::string_view KeyTaps = "__taps__";

    AbstractDataStorage(std::string path, std::shared_ptr<const ISerializer<StorageDictionary>> serializer);

    using PersistentDataStorage::Save;
    using PersistentDataStorage::Clear;
    using PersistentDataStorage::Store;
    using PersistentDataStorage::HasData;
    using PersistentDataStorage::RemoveData;
    using PersistentDataStorage::GetData;

    Vesk::SecuredDouble Gold() const override;
    void SetGold(Vesk::SecuredDouble value) override;
    Vesk::SecuredDouble Diamond() const override;
    void SetDiamond(Vesk::SecuredDouble value) override;
    Vesk::SecuredInt Level() const override;
    void SetLevel(Vesk::SecuredInt value) override;
    Vesk::SecuredDouble XP() const override;
    void SetXP(Vesk::SecuredDouble value) override;
    Vesk::SecuredLong Taps() const override;
    void SetTaps(Vesk::SecuredLong value) override;
};
