#pragma once
// SpinOpenerButton: the main screen's button that opens the prize wheel. Its free label shows
// while the installation's free spin is unused, its dot while a spin is left and a video is
// ready; both follow every change of the wheel's data while the button is enabled. Changes met
// while nothing is drawn (headless runs) are shown from the first frame drawn again.
// Filters "state", "progress".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"

class SpinOpenerButton : public Engine::Behaviour, public IDataProvider {
public:
    SpinOpenerButton() = default;
    SpinOpenerButton(const SpinOpenerButton& other) : Behaviour(other) {}

    bool ShowFreeLabel() const;
    bool ShowNoti() const;
    void OnPressed();
    void Refresh();

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(SpinOpenerButton); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool refreshPending_ = false;
};
