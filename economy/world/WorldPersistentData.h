#pragma once
// WorldPersistentData: the small saved state of a world besides its parts, one record under
// "__world_complex_persistent_data__" in the world's file.
//
// - HasVisited: the world has been current at least once; never goes back to false.
// - LastActiveTime: the device clock in seconds (TimeUtils::CurrentSeconds) when the world was
//   last saved while current; 0 means never. Offline income and the time-cheat test read it.
// - UpgradeRepeats: the bulk step of the generator panel, cycling 1, 10, 100, 1; every change
//   tells the world "simpleChanges" so that bound views refresh.
// - SkinColor: the avatar's skin colour.
// Binding a record: a stored step below 2 loads as 1; a record of another class is ignored.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/secured/SecuredDouble.h"
#include "economy/storage/AbstractPersistentData.h"
#include "foundation/events/EventedValue.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"

enum class SkinColor : std::int32_t { None = 0, White = 1, Black = 2 };
ENGINE_DESCRIBE_ENUM(SkinColor, None, White, Black)

namespace Vesk {
class World;
}

class WorldPersistentData : public IDataPersistent {
public:
    static constexpr const char* PersistentKey = "__world_complex_persistent_data__";

    class Data : public AbstractPersistentData {
    public:
        std::int32_t upgradeRepeats = 1;
        bool hasVisited = false;
        Vesk::SecuredDouble lastTimeActive;
        ::SkinColor skinColor = ::SkinColor::None;
    };

    explicit WorldPersistentData(Vesk::World& owner);
    ~WorldPersistentData() override;
    WorldPersistentData(const WorldPersistentData&) = delete;
    WorldPersistentData& operator=(const WorldPersistentData&) = delete;

    Vesk::World* world() const { return world_.Get(); }

    bool HasVisited() const { return hasVisited; }
    double LastActiveTime() const { return lastActiveTime; }
    void SetLastActiveTime(double seconds) { lastActiveTime = seconds; }
    Tolvane::EventedInt& UpgradeRepeats() { return upgradeRepeats; }
    const Tolvane::EventedInt& UpgradeRepeats() const { return upgradeRepeats; }
    Tolvane::EventedValue<::SkinColor>& SkinColor() { return skinColor; }
    const Tolvane::EventedValue<::SkinColor>& SkinColor() const { return skinColor; }

    void SwitchUpgradeRepeats();
    void SetVisited() { hasVisited = true; }
    void SetSkinColor(::SkinColor color) { skinColor.SetValue(color); }

    std::string Key() const final { return PersistentKey; }
    std::string_view KeptKey() const final { return PersistentKey; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

private:
    Engine::Ref<Vesk::World> world_;
    bool hasVisited = false;
    double lastActiveTime = 0.0;
    Tolvane::EventedInt upgradeRepeats{1};
    Tolvane::EventedValue<::SkinColor> skinColor{::SkinColor::None};
};
