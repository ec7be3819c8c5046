#pragma once
// AbstractDataStorage: a PersistentDataStorage with the secured slots of a game file (see
// IGameSettings). Opening guarantees a level: when "__level__" reads 0 (missing, or stored as
// 0), SecuredInt 1 is stored there, so a fresh storage holds exactly that one entry.
//
// A slot that holds a value of another kind (a damaged or foreign file that still passes the
// format's checks) reads as the slot's default, with one error line per storage and key naming
// the file and the key; it never throws.
//
// Gold is read and written on every income tick: the storage keeps a pointer to its entry in the
// dictionary (the same entry the file is written from), refreshed only when entries may have been
// erased, so a tick neither searches the dictionary nor builds a key.
#include <cstdint>
#include <memory>
#include <set>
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

private:
    template <class T>
    T Slot(std::string_view key, T defaultValue) const;
    StorageValue* GoldEntry() const;

    mutable std::set<std::string, std::less<>> reportedKeys_;
    mutable StorageValue* goldEntry_ = nullptr;
    mutable std::uint64_t goldGeneration_ = 0;
};
