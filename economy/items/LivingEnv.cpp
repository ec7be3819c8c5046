/*
 * Hands this environment to its items, keeps the unlocked flag and turns that flag into a record
 * and back. WakeUp has to come before any item compares environments. A record bound before Begin
 * sets the flag first; Begin then unlocks a free environment whatever that record said, and tests
 * the availability conditions last.
 */
#include "economy/items/LivingEnv.h"

#include "economy/items/LivingLife.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

[[maybe_unused]] static const bool livingEnvRecordRegistered = PersistentDataRegistry::Register<LivingEnv::PersistentData>(
    [](auto& record) { record.Field("unlocked", &LivingEnv::PersistentData::unlocked); });

ENGINE_REFLECT(LivingEnv) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDataPersistent>();
    ENGINE_SERIALIZE_FIELD(guid);
    ENGINE_SERIALIZE_FIELD(unlockCost);
    ENGINE_SERIALIZE_FIELD(titleKey);
    ENGINE_SERIALIZE_FIELD(icon);
    ENGINE_SERIALIZE_FIELD(banner);
    ENGINE_SERIALIZE_FIELD(items);
    ENGINE_SERIALIZE_FIELD(availableConditions);
    ENGINE_PROPERTY(Title);
    ENGINE_PROPERTY(Index, SetIndex);
    reflect.Factory();
}

LivingEnv::LivingEnv() = default;
LivingEnv::~LivingEnv() = default;

std::string LivingEnv::Title() const { return titleKey; }  // PENDING-LOCALISATION

void LivingEnv::WakeUp() {
    for (const auto& item : items) {
        if (item) item->SetLivingEnv(Engine::Ref<LivingEnv>(this));
    }
    availableConditions.WakeUp();
}

void LivingEnv::Begin() {
    if (unlockCost <= 0.0) isUnlocked.SetValue(true);
    // Entries may yield nothing, so the pointer is tested before the list is walked. Each entry
    // gets its try first, because TryAvailable afterwards judges them together.
    if (const auto& entries = availableConditions.Entries()) {
        for (const auto& entry : *entries) {
            if (entry) entry->TryMeet();
        }
    }
    availableConditions.TryAvailable();
}

std::unique_ptr<AbstractPersistentData> LivingEnv::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    // The qualified call skips virtual dispatch, so the record made here is filled by the method
    // that knows its class, even when called on a subclass.
    LivingEnv::RefreshPersistentData(*record);
    return record;
}

bool LivingEnv::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record, [this](PersistentData& data) { data.unlocked = isUnlocked.value(); });
}

void LivingEnv::BindPersistentData(const AbstractPersistentData* data) {
    // The cast also gives null for a null pointer, so this one test covers both a missing and a
    // foreign record.
    if (const auto* record = dynamic_cast<const PersistentData*>(data)) isUnlocked.SetValue(record->unlocked);
}
