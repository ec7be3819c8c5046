/*
 * Keeps a world's small saved values live and copies them to and from a storage record.
 * GetPersistentData and RefreshPersistentData fill a Data in the same way, and BindPersistentData
 * loads one. The bulk step is evented, and its handler, added in the constructor, passes changes
 * on to the world.
 */
#include "economy/world/WorldPersistentData.h"

#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/World.h"

namespace {
const bool registered = PersistentDataRegistry::Register<WorldPersistentData::Data>([](auto& record) {
    using D = WorldPersistentData::Data;
    record.Field("upgradeRepeats", &D::upgradeRepeats);
    record.Field("hasVisited", &D::hasVisited);
    record.Field("lastTimeActive", &D::lastTimeActive);
    record.Field("skinColor", &D::skinColor);
});
}  // namespace

WorldPersistentData::WorldPersistentData(Vesk::World& owner) : world_(&owner) {
    upgradeRepeats.OnValueChanged.Add(this, "OnUpgradeRepeatsChanged", [this] {
        if (Vesk::World* w = world_.Get()) w->TriggerOnChanged("simpleChanges");
    });
}

WorldPersistentData::~WorldPersistentData() = default;

void WorldPersistentData::SwitchUpgradeRepeats() {
    // From 100 the product is 1000, which the next line wraps to 1.
    upgradeRepeats.SetValue(upgradeRepeats.value() * 10);
    if (upgradeRepeats.value() >= 1000) upgradeRepeats.SetValue(1);
}

std::unique_ptr<AbstractPersistentData> WorldPersistentData::GetPersistentData() {
    auto record = std::make_unique<Data>();
    // The qualified call skips virtual dispatch, so a plain Data is filled by this class's own
    // version.
    WorldPersistentData::RefreshPersistentData(*record);
    return record;
}

bool WorldPersistentData::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<Data>(record, [this](Data& data) {
        data.upgradeRepeats = upgradeRepeats.value();
        data.hasVisited = hasVisited;
        data.lastTimeActive = Vesk::SecuredDouble(lastActiveTime);
        data.skinColor = skinColor.value();
    });
}

void WorldPersistentData::BindPersistentData(const AbstractPersistentData* data) {
    const auto* record = dynamic_cast<const Data*>(data);
    if (!record) return;
    // Set before the step, whose change handler can lead the world's listeners to read these
    // fields.
    hasVisited = record->hasVisited;
    lastActiveTime = record->lastTimeActive.Value();
    // A step of 0 would stay 0 for good, since SwitchUpgradeRepeats multiplies; 0 and -5 load as
    // 1, 10 stays 10.
    upgradeRepeats.SetValue(record->upgradeRepeats < 2 ? 1 : record->upgradeRepeats);
    skinColor.SetValue(record->skinColor);
}
