#pragma once
// CharacterSelectionPopup: a new player's choice between the man and the woman, asked once when
// the game mode lets the player choose (Configuration::RequireCharacterSelection).
//
// Opened with a parameterless action (std::function<void()>) as its data. Choosing (Select, or the
// scene's two buttons through SelectMan and SelectWoman) stores the gender in
// Configuration::SetSelectedGender (Man 0, Woman 1), closes the popup, runs the action once and
// saves the preference store; a second choice while it is closed does nothing. Data that is not
// an action is logged as an error and the choice is still stored.
//
// Where nobody can press the buttons (the headless game), SetAutoAnswer(gender) makes every
// popup shown afterwards choose that gender by itself in the frame after it was shown, logging
// "[CharacterSelectionPopup] answered headless: man" (or woman). SetAutoAnswer(nullopt) removes
// the answer; the engine's reset does too.
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/popups/Popup.h"

class CharacterSelectionPopup : public Popup {
public:
    enum class Gender : int { Man = 0, Woman = 1 };

    void Show(bool animated, const Engine::Any& data) override;
    void Select(Gender gender);
    void SelectMan() { Select(Gender::Man); }
    void SelectWoman() { Select(Gender::Woman); }

    static void SetAutoAnswer(std::optional<Gender> gender);
    static std::optional<Gender> AutoAnswer();

protected:
    void Update() override;

private:
    std::int64_t shownFrame = -1;
};
