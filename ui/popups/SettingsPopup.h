#pragma once
// SettingsPopup: the sound effects, music and vibration switches, the version and the way to the
// game information (filter "default"). The switches live in Settings and take effect at once; the
// toggles are the only writers (bound switch looks only read).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "ui/popups/Popup.h"

class SettingsPopup : public Popup, public IDataProvider {
public:
    DataChangedEvent OnDataChangedEvent;

    bool SfxEnabled() const;
    bool MusicEnabled() const;
    bool VibrateEnabled() const;
    // "<version name>-<version code>".
    std::string Version() const;
    bool ShowPrivacySettings() const { return false; }
    bool ShowDataSettings() const { return false; }

    void ToggleSfx();
    void ToggleMusic();
    void ToggleVibrate();
    void PlayBtnSound();
    void ShowGameInfoPopup();
    void PrivacySettings();
    void DataSettings();
    void BindAll();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(SettingsPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;

private:
    // The sound manager takes the new switches at once, then the click plays under them.
    void ApplySwitches();
};
