#pragma once
// CharacterSelectionPopup: a new player's choice between the man and the woman, asked once when
// the game mode lets the player choose (Configuration::RequireCharacterSelection). A data
// provider (filter "default": Okable, MaleSelected, FemaleSelected).
//
// Opened with a parameterless action (std::function<void()>) as its data; each opening starts
// with nobody chosen. Select(i) marks a choice (0 man, 1 woman); Finish() confirms it: the gender
// goes to Configuration::SetSelectedGender, the popup closes at once, the action runs once and is
// forgotten, and the preference store is saved. Finish before any choice does nothing, and so does
// a second Finish (the action is gone). SelectMan and SelectWoman choose and confirm in one step.
//
// Where nobody can press the buttons (the headless game), SetAutoAnswer(gender) makes every
// popup shown afterwards choose that gender by itself in the frame after it was shown, logging
// "[CharacterSelectionPopup] answered headless: man" (or woman). SetAutoAnswer(nullopt) removes
// the answer; the engine's reset does too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "ui/popups/Popup.h"

class CharacterSelectionPopup : public Popup, public IDataProvider {
public:
    enum class Gender : int { Man = 0, Woman = 1 };

    std::function<void()> onSelected;
    std::int32_t selected = -1;
    DataChangedEvent OnDataChangedEvent;

    bool Okable() const { return selected >= 0; }
    bool MaleSelected() const { return selected == 0; }
    bool FemaleSelected() const { return selected == 1; }

    void Show(bool animated, const Engine::Any& data) override;
    void Select(std::int32_t index);
    void Finish();
    void Select(Gender gender) {
        Select(static_cast<std::int32_t>(gender));
        Finish();
    }
    void SelectMan() { Select(Gender::Man); }
    void SelectWoman() { Select(Gender::Woman); }

    static void SetAutoAnswer(std::optional<Gender> gender);
    static std::optional<Gender> AutoAnswer();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(CharacterSelectionPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
    void Update() override;

private:
    std::int64_t shownFrame = -1;
};
