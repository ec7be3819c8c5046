#include "ui/popups/CharacterSelectionPopup.h"

#include "economy/world/Configuration.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/EngineReset.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(CharacterSelectionPopup) {
    reflect.Base<Popup>();
    reflect.Method("SelectMan", &CharacterSelectionPopup::SelectMan);
    reflect.Method("SelectWoman", &CharacterSelectionPopup::SelectWoman);
}

namespace {

std::optional<CharacterSelectionPopup::Gender>& Answer() {
    static std::optional<CharacterSelectionPopup::Gender> answer;
    return answer;
}

const char* Name(CharacterSelectionPopup::Gender gender) {
    return gender == CharacterSelectionPopup::Gender::Woman ? "woman" : "man";
}

}  // namespace

void CharacterSelectionPopup::SetAutoAnswer(std::optional<Gender> gender) {
    static const bool resetRegistered = [] {
        Engine::AddResetHandler([] { Answer().reset(); });
        return true;
    }();
    (void)resetRegistered;
    Answer() = gender;
}

std::optional<CharacterSelectionPopup::Gender> CharacterSelectionPopup::AutoAnswer() { return Answer(); }

void CharacterSelectionPopup::Show(bool animated, const Engine::Any& data) {
    Popup::Show(animated, data);
    shownFrame = Engine::Time::frameCount();
}

void CharacterSelectionPopup::Update() {
    if (!IsShown() || !Answer() || Engine::Time::frameCount() <= shownFrame) return;
    Logger::Log<CharacterSelectionPopup>("answered headless: {0}", std::string(Name(*Answer())));
    Select(*Answer());
}

void CharacterSelectionPopup::Select(Gender gender) {
    if (!IsShown()) return;
    Configuration::SetSelectedGender(static_cast<std::int32_t>(gender));
    // Taken before closing: the action is what the popup was opened with.
    const Engine::Any data = Data();
    Dismiss();
    if (const auto* action = data.TryGet<std::function<void()>>()) {
        if (*action) (*action)();
    } else {
        Logger::Error<CharacterSelectionPopup>("opened without an action");
    }
    Engine::PlayerPrefs::Save();
}
