#pragma once
// GameInfoPopup: build and player facts for support (filter "default"): version, play time,
// rewarded videos watched, the configured game mode, character and interstitial interval (shown
// read-only), and the purchase records behind a toggle.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "ui/popups/Popup.h"

class GameInfoPopup : public Popup, public IDataProvider {
public:
    Engine::Ref<Engine::SceneObject> purchases;
    DataChangedEvent OnDataChangedEvent;

    std::int32_t Year() const;
    std::string Mode() const { return "Live"; }
    std::string Version() const;
    std::string TimePlayed() const;
    std::int32_t Videos() const;
    bool IsMode0() const;
    bool IsMode1() const;
    bool IsMode2() const;
    bool IsNoneSelected() const;
    bool IsManSelected() const;
    bool IsWomenSelected() const;
    bool InterNoneSeleccted() const;
    bool InterNoSeleccted() const;
    bool Inter150Seleccted() const;
    bool Inter300Seleccted() const;
    bool Modable() const { return false; }
    std::string Purchases() const;

    void ShowMediationPopup();
    void TogglePurchases();
    // The configuration is read-only here; the scene's toggles call these.
    void SetGameMode(std::int32_t) {}
    void SelectGender(std::int32_t) {}
    void SelectInterstitial(std::int32_t) {}

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(GameInfoPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
};
