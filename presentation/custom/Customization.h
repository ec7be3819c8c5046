#pragma once
// The customisation model of a world: the items the avatar wears (hair styles, accessories, one set
// of clothes per room) and the managers of one category each that know which item is worn.
//
// Customization (abstract data asset, IDataPersistent):
// - UsageID is "" for a default item, its guid otherwise: records and the avatar name items by it.
// - IsBought reads isDefault or the run-time flag; setting it stores the flag and then raises
//   OnBoughtChanged. WakeUp clears the flag (with the notification); Begin does nothing.
// - Select makes the item its manager's worn item (raising the manager's OnSelectedChanged); it
//   does not check ownership: callers do.
// - The record (Customization.PersistentData, field isBought) stores the run-time flag, so a
//   default item never bought stores false; binding sets the flag without a notification and
//   ignores a record of any other class.
// CustomHair's icon is the one tagged with the world's skin colour (None read as White), else the
// first; CustomClothes' icon is the one of the room's visual level (the living room's: the active
// environment's index), clamped into the list; CustomAccessory shows the base icon.
//
// CustomizationManager (data asset, IDataPersistent):
// - Selected is the stored choice, else the first default item, which is then kept without a
//   notification; setting it raises OnSelectedChanged. SelectedUsageID is null without any item.
// - FindRaw(id): the first item of that usage id ("" finds the first default); Find falls back to
//   the first default item.
// - The record (CustomizationManager.PersistentData, field selectedUsageID) binds through Find,
//   raising OnSelectedChanged; a record of any other class is ignored.
// - Save stores every item's record, then its own; Load reads its own record first, then the
//   items'. Nothing is written to disk here: the world writes its file afterwards.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/storage/AbstractPersistentData.h"
#include "economy/storage/IPersistentDataStorage.h"
#include "economy/world/WorldPersistentData.h"
#include "foundation/containers/TaggedObject.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Event.h"
#include "presentation/rooms/RoomType.h"

namespace Vesk {
class World;
}

class CustomizationManager;
class PlayerHairObject;
class AccessorySetObject;

class Customization : public Engine::Asset, public IDataPersistent {
public:
    enum class Type : std::int32_t { None = 0, Hair = 1, Clothes = 2, Accessory = 3 };

    class PersistentData : public AbstractPersistentData {
    public:
        PersistentData() = default;
        explicit PersistentData(bool bought) : isBought(bought) {}
        bool isBought = false;
    };

    ~Customization() override;

    // Authored.
    std::string guid;
    Engine::MediaRef icon;
    bool isDefault = false;
    bool isVip = false;
    ::RoomType targetRoomType = ::RoomType::None;
    Vesk::SecuredDouble diamondCost;

    Engine::Event<> OnBoughtChanged;

    CustomizationManager* Manager() const;
    void SetManager(CustomizationManager* owner);

    std::string UsageID() const { return isDefault ? std::string() : guid; }
    bool IsBought() const { return isDefault || _isBought; }
    void SetIsBought(bool bought);
    bool IsSelected() const;
    bool BuyWithDiamond() const { return diamondCost > 0.0; }

    // IDataPersistent.
    std::string Key() const final { return guid; }
    std::string_view KeptKey() const final { return guid; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    virtual Engine::MediaRef Icon() const { return icon; }
    virtual Type CustomType() const = 0;
    virtual void WakeUp();
    virtual void Begin() {}

    void Select();

    // The world of the owning manager, or none.
    Vesk::World* OwnerWorld() const;

protected:
    Customization();

private:
    Engine::Ref<CustomizationManager> manager;
    bool _isBought = false;
};

ENGINE_DESCRIBE_ENUM(Customization::Type, None, Hair, Clothes, Accessory);

class CustomHair : public Customization {
public:
    class IconData : public Tolvane::EnumTaggedObject<SkinColor, Engine::MediaRef> {};

    CustomHair();
    ~CustomHair() override;

    // The hair template the avatar wears (resolved by name among the avatar templates).
    Engine::MediaRef prefab;
    std::vector<IconData> icons;

    PlayerHairObject* Prefab() const;
    Engine::MediaRef Icon() const override;
    Type CustomType() const override { return Type::Hair; }
};

class CustomClothes : public Customization {
public:
    CustomClothes();
    ~CustomClothes() override;

    // One per visual level of the room.
    std::vector<Engine::MediaRef> icons;

    Engine::MediaRef Icon() const override;
    Type CustomType() const override { return Type::Clothes; }
};

class CustomAccessory : public Customization {
public:
    CustomAccessory();
    ~CustomAccessory() override;

    // The accessory set template the avatar attaches to its locators; none for no accessory.
    Engine::MediaRef accessorySet;

    AccessorySetObject* AccessorySet() const;
    Type CustomType() const override { return Type::Accessory; }
};

class CustomizationManager : public Engine::Asset, public IDataPersistent {
public:
    class PersistentData : public AbstractPersistentData {
    public:
        PersistentData() = default;
        explicit PersistentData(std::optional<std::string> id) : selectedUsageID(std::move(id)) {}
        std::optional<std::string> selectedUsageID;
    };

    CustomizationManager();
    ~CustomizationManager() override;

    // Authored.
    std::string guid;
    std::vector<Engine::Ref<Customization>> customizations;

    Engine::Event<> OnSelectedChanged;

    Vesk::World* World() const { return world.Get(); }
    void SetWorld(Vesk::World* owner);

    Customization::Type CustomType() const;
    ::RoomType TargetRoomType() const;
    Customization* Selected();
    void SetSelected(Customization* item);
    std::optional<std::string> SelectedUsageID();

    Customization* FindRaw(const std::string& usageId) const;
    Customization* Find(const std::string& usageId) const;

    void WakeUp();
    void Load(IPersistentDataStorage& storage);
    void Begin();
    void Save(IPersistentDataStorage& storage);

    // IDataPersistent.
    std::string Key() const final { return guid; }
    std::string_view KeptKey() const final { return guid; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

private:
    friend class Customization;
    Customization* FirstDefault() const;

    Engine::Ref<Vesk::World> world;
    Engine::Ref<Customization> _selected;
};
