#pragma once
// MainGameHeader: the data provider of the main screen's header (gold, diamonds, income, level).
// It has no values of its own: its binders reach the world through Controller and VisualWorld.
// BindInitData, BindScarceData and BindFrequentData raise the change event with flag 1, 2 or 4
// ("init", "scarce", "frequent") and the header as data. The game's cadence: "init" when the world
// is set (OnWorldSet, from a world listener); while enabled, "frequent" on every change event of
// the current world and of its flying gold and diamonds (the shown gold follows arriving coins),
// and "scarce" once per second of unscaled time. While nothing is drawn (headless runs) the
// scarce refresh waits for the first frame drawn again: nobody sees the texts it writes.
// The values below read the current world, for the header's widgets (the world's own members are
// not reflected for bindings).
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "ui/main/IUIViewBase.h"

namespace Vesk {
class World;
}

class MainGameHeader : public UIViewBase, public IDataProvider {
public:
    MainGameHeader() = default;
    MainGameHeader(const MainGameHeader& other) : UIViewBase(other) {}

    DataChangedEvent OnDataChangedEvent;

    void BindInitData() { Raise(1); }
    void BindScarceData() { Raise(2); }
    void BindFrequentData() { Raise(4); }
    // The same refresh for events that carry a world (the world listener).
    void OnWorldSet(Vesk::World* world);

    // The current world, for the header's bound paths.
    Vesk::World* World() const;
    Vesk::SecuredDouble DisplayGold() const;
    Vesk::SecuredDouble DisplayDiamond() const;
    Vesk::SecuredDouble IncomePerSecond() const;
    int Level() const;
    Vesk::SecuredDouble Experience() const;
    int UpgradeRepeats() const;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(MainGameHeader)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Raise(std::int32_t flags);
    void Follow(Vesk::World* world);
    void Leave();
    void OnWorldEvent(Vesk::World&, const std::string&) { Raise(4); }
    void OnFlying() { Raise(4); }

    Engine::Ref<Vesk::World> followed;
    float scarceClock = 0.0f;
};
