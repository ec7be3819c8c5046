#pragma once
// CustomizationView: the shop cell of one customisation item, a data provider for the cell's
// binders (filters "init" and "dynamic"; the data is the view itself).
//
// - SetCustomizatation(item): listeners off the old item, the new item stored, the data-changed
//   signal (mask 1), then listeners off and on for the new item, but only while the view is
//   enabled: a disabled cell stores the item and signals, and enabling adds the listeners (after
//   removing them), so one change never reaches BindDynamic twice.
// - Listeners: BindDynamic on the item's OnBoughtChanged and its manager's OnSelectedChanged, and
//   a DiamondChanged (17) handler of priority 0 raising the signal (mask 1).
// - OnPressed: an owned item (default or bought) with a manager becomes its manager's worn item;
//   the button sound plays every time.
// - OnBuyPressed: nothing but the sound without an item, for a default or bought item, or one that
//   is not affordable. A diamond price is paid from the universe's diamonds when they suffice, and
//   the item becomes bought and worn. A zero price shows one rewarded video (Customization) at a
//   time across all cells (videoing): rewarded buys and wears it; dismissal or no advert ends the
//   video. Nothing is saved here: the bought flag and the spent diamonds reach their files at the
//   next save point together.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "foundation/events/EventType.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"

class Customization;
class CustomizationManager;

class CustomizationView : public Engine::Behaviour, public IDataProvider {
public:
    CustomizationView() = default;
    CustomizationView(const CustomizationView& other) : Behaviour(other), customization(other.customization) {}
    ~CustomizationView() override;

    static inline bool videoing = false;

    DataChangedEvent OnDataChangedEvent;

    Customization* GetCustomization() const { return customization.Get(); }
    bool HasGroupIcon() const;
    Engine::MediaRef GroupIcon() const;
    bool HasBuyButton() const;
    bool Affordable() const;
    bool VisibleIcon() const;

    void SetCustomizatation(Customization* item);
    void OnPressed();
    void OnBuyPressed();
    void BindInit();
    void BindDynamic();
    void BindAll();
    void OnDiamondChanged(Vesk::EventType type, const Engine::Any& data);

    // IDataProvider.
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override;
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddListeners();
    void RemoveListeners();
    void Raise(std::int32_t mask);

    Engine::Ref<Customization> customization;
    // What the listeners were added to, so that they come off the same objects.
    Engine::Ref<Customization> listenedItem;
    Engine::Ref<CustomizationManager> listenedManager;
    bool busListening = false;
};
