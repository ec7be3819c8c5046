#pragma once
// OfflineCashPopup: offers the gold the current world earned while the game was closed (a secured
// amount as its data). Collect (Close) dismisses it at once and grants the amount; a completed
// video (RewardType Offline) dismisses it and grants twice the amount instead. Nothing else
// grants: a dismissal by any other road (the back key, a newer offer replacing it) pays nothing.
// A second video request while one is pending is refused with an error line.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "ui/popups/Popup.h"

class OfflineCashPopup : public Popup, public IDataProvider {
public:
    OfflineCashPopup() = default;
    OfflineCashPopup(const OfflineCashPopup& other) : Popup(other) {}

    Vesk::SecuredDouble Bonus;
    bool videoing = false;

    // The amount of the data it was shown with; 0 when the data is not an amount.
    Vesk::SecuredDouble Amount() const;
    std::string BonusString() const { return Bonus.ToString(); }
    std::string DoubleBonusString() const { return (Bonus * Vesk::SecuredDouble(2.0)).ToString(); }

    void Close();
    // The frame's cross collects, as the collect button does.
    void OnCloseButtonClicked() override { Close(); }
    void OnVideoButtonPressed();
    void DoBonus(int multi);

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(OfflineCashPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
};
