#pragma once
// LivingEnv: one environment (room to furnish) of the living life, unlocked once for gold and
// holding its living items.
//
// - WakeUp: every item of `items` gets this environment as its LivingEnv; the availability
//   conditions wake.
// - Begin: an unlock cost of 0 or less unlocks it (at every begin, before the living life listens
//   to IsUnlocked, so this does not save); then the condition entries and the availability are
//   checked again.
// - Record: the unlocked flag. A record of another class, or none, is ignored.
// - Title is the localised titleKey.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/items/AvailableConditions.h"
#include "economy/items/LivingItem.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/storage/AbstractPersistentData.h"
#include "foundation/events/EventedValue.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"

class LivingLife;

class LivingEnv : public Engine::Asset, public IDataPersistent {
public:
    class PersistentData : public AbstractPersistentData {
    public:
        bool unlocked = false;
    };

    LivingEnv();
    ~LivingEnv() override;

    std::string Title() const;
    Engine::MediaRef Icon() const { return icon; }
    Engine::MediaRef Banner() const { return banner; }
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }
    ::LivingLife* LivingLife() const { return livingLife.Get(); }
    void SetLivingLife(Engine::Ref<::LivingLife> owner) { livingLife = std::move(owner); }
    Tolvane::EventedBool& IsUnlocked() { return isUnlocked; }
    const Tolvane::EventedBool& IsUnlocked() const { return isUnlocked; }
    Tolvane::EventedBool& IsAvailable() { return availableConditions.IsAvailable(); }
    const Tolvane::EventedBool& IsAvailable() const { return availableConditions.IsAvailable(); }

    void WakeUp();
    void Begin();

    std::string Key() const final { return guid; }
    std::string_view KeptKey() const final { return guid; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    // Authored.
    std::string guid;
    Vesk::SecuredDouble unlockCost;
    std::string titleKey;
    Engine::MediaRef icon;
    Engine::MediaRef banner;
    std::vector<Engine::Ref<LivingItem>> items;
    AvailableConditions availableConditions;

private:
    std::int32_t index = 0;
    Engine::Ref<::LivingLife> livingLife;
    Tolvane::EventedBool isUnlocked;
};
