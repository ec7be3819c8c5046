#include "economy/items/LivingEnv.h"

#include "economy/items/LivingLife.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "platform/assets/AssetValues.h"

[[maybe_unused]] static const bool livingEnvRecordRegistered = PersistentDataRegistry::Register<LivingEnv::PersistentData>(
    [](auto& record) { record.Field("unlocked", &LivingEnv::PersistentData::unlocked); });

ENGINE_REFLECT(LivingEnv) {
    using R = LivingEnv;
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDataPersistent>();
    Engine::SerializeField(reflect, "guid", &R::guid);
    Engine::SerializeField(reflect, "unlockCost", &R::unlockCost);
    Engine::SerializeField(reflect, "titleKey", &R::titleKey);
    Engine::SerializeField(reflect, "icon", &R::icon);
    Engine::SerializeField(reflect, "banner", &R::banner);
    Engine::SerializeField(reflect, "items", &R::items);
    Engine::SerializeField(reflect, "availableConditions", &R::availableConditions);
    reflect.Property("Title", &R::Title);
    reflect.Property("Index", &R::Index, &R::SetIndex);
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
    if (const auto& entries = availableConditions.Entries()) {
        for (const auto& entry : *entries) {
            if (entry) entry->TryMeet();
        }
    }
    availableConditions.TryAvailable();
}

std::unique_ptr<AbstractPersistentData> LivingEnv::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    record->unlocked = isUnlocked.value();
    return record;
}

void LivingEnv::BindPersistentData(const AbstractPersistentData* data) {
    if (const auto* record = dynamic_cast<const PersistentData*>(data)) isUnlocked.SetValue(record->unlocked);
}
