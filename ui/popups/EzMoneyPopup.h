#pragma once
// EzMoneyPopup: the easy-money offer behind the floating character. Its data is the value of the
// character's parameter (a double, income per second); Bonus is that value times boostSeconds,
// rounded half to even, and never below 100. Only a completed video (RewardType TimeTravel) pays
// it to the current world; the close button pays nothing.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "ui/popups/Popup.h"

class EzMoneyPopup : public Popup, public IDataProvider {
public:
    static constexpr double MinimumBonus = 100.0;

    EzMoneyPopup() = default;
    EzMoneyPopup(const EzMoneyPopup& other) : Popup(other), boostSeconds(other.boostSeconds) {}

    float boostSeconds = 300.0f;
    Vesk::SecuredDouble Bonus;
    bool videoing = false;

    std::string BonusString() const { return Bonus.ToString(); }
    void OnVideoButtonPressed();

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(EzMoneyPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
};
