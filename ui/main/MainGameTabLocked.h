#pragma once
// MainGameTabLocked: the panel over a locked aspect's page, from which the aspect is bought.
// - Aspect: set by the tab panel on every selection (none for the Living and Upgrade tabs); it
//   follows the aspect's unlocked flag (all filters on a change) and, from Init on, the bus's
//   GoldChanged ("dynamic"). Both are left when the panel is destroyed.
// - OnUnlockPressed: only for a locked aspect whose world's gold pays the unlock cost: the world
//   spends it, the aspect unlocks, its room is selected (its tab follows, now unlocked), analytics
//   hears of it, the button sound plays.
// As a data provider: filters "default", "dynamic"; data is the panel itself.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/events/EventType.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "ui/main/IUIViewBase.h"

class Aspect;

class MainGameTabLocked : public UIViewBase, public IDataProvider {
public:
    MainGameTabLocked() = default;
    MainGameTabLocked(const MainGameTabLocked& other) : UIViewBase(other) {}
    ~MainGameTabLocked() override;

    DataChangedEvent OnDataChangedEvent;

    ::Aspect* Aspect() const { return _aspect.Get(); }
    void SetAspect(::Aspect* aspect);
    void OnAspectChanged() { Raise(0xFFFF); }

    void Init() override;

    // Bound values.
    bool Visible() const;
    float HideOtherCanvasFloat() const { return Visible() ? 0.0f : 1.0f; }
    std::string RibbonLabel() const;
    std::string BottomText() const;
    Vesk::SecuredDouble UnlockCost() const;
    bool Unlockable() const;
    std::string Icon() const;

    void OnUnlockPressed();
    void BindAll() { Raise(0xFFFF); }
    void BindDynamic() { Raise(2); }

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(MainGameTabLocked)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnDestroy() override;

private:
    void Raise(std::int32_t flags);
    void OnGoldChanged(Vesk::EventType, const Engine::Any&) { Raise(2); }
    void OnAspectUnlockChanged() { Raise(0xFFFF); }

    Engine::Ref<::Aspect> _aspect;
    bool listensToGold = false;
};
