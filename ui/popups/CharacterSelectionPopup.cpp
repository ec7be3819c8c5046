/*
 * Runs a two-way choice popup. Opening clears the earlier choice and stores the caller's action,
 * selecting marks a choice and refreshes the bindings, and finishing stores the gender, closes the
 * popup and runs the action. An automatic answer, shared by all instances, is polled in Update and
 * goes through the same select and finish steps as a button press.
 */
#include "ui/popups/CharacterSelectionPopup.h"

#include "economy/world/Configuration.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(CharacterSelectionPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Okable);
    ENGINE_PROPERTY(MaleSelected);
    ENGINE_PROPERTY(FemaleSelected);
    // Select is overloaded, so the cast is needed to pick the index version, which marks a choice
    // without confirming it.
    reflect.Method("Select", static_cast<void (CharacterSelectionPopup::*)(std::int32_t)>(&CharacterSelectionPopup::Select));
    ENGINE_METHOD(SelectMan);
    ENGINE_METHOD(SelectWoman);
    ENGINE_METHOD(Finish);
}

namespace {

// A function-local static is built on first use, so the answer is ready whichever static object
// asks for it first.
std::optional<CharacterSelectionPopup::Gender>& Answer() {
    static std::optional<CharacterSelectionPopup::Gender> answer;
    return answer;
}

const char* Name(CharacterSelectionPopup::Gender gender) {
    return gender == CharacterSelectionPopup::Gender::Woman ? "woman" : "man";
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

const Engine::StaticState autoAnswer{"CharacterSelectionPopup", [] { Answer().reset(); }};

}  // namespace

const std::vector<std::string>& CharacterSelectionPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any CharacterSelectionPopup::GetData() { return BindableObjects::Box(this); }

void CharacterSelectionPopup::SetAutoAnswer(std::optional<Gender> gender) {
    Answer() = gender;
}

std::optional<CharacterSelectionPopup::Gender> CharacterSelectionPopup::AutoAnswer() { return Answer(); }

void CharacterSelectionPopup::Show(bool animated, const Engine::Any& data) {
    Popup::Show(animated, data);
    // Update compares against this frame number: a popup shown in frame 10 answers itself in frame
    // 11 at the earliest.
    shownFrame = Engine::Time::frameCount();
}

void CharacterSelectionPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    // The choice is cleared before the event below, so listeners that read the bindings find
    // Okable false.
    selected = -1;
    onSelected = nullptr;
    if (const auto* action = data.TryGet<std::function<void()>>()) {
        onSelected = *action;
    } else {
        Logger::Error<CharacterSelectionPopup>("opened without an action");
    }
    OnDataChangedEvent.Invoke(this, 255, GetData());
}

void CharacterSelectionPopup::Update() {
    if (!IsShown() || !Answer() || Engine::Time::frameCount() <= shownFrame) return;
    Logger::Log<CharacterSelectionPopup>("answered headless: {0}", std::string(Name(*Answer())));
    // This is the Gender overload, which also calls Finish; the index overload would leave the
    // popup open.
    Select(*Answer());
}

// A negative index takes the choice back: Okable turns false and Finish does nothing.
void CharacterSelectionPopup::Select(std::int32_t index) {
    selected = index;
    OnDataChangedEvent.Invoke(this, 255, GetData());
    ButtonSound();
}

void CharacterSelectionPopup::Finish() {
    // Nothing to confirm yet, or already confirmed: the popup is closed and its action gone.
    if (!Okable() || !IsShown()) return;
    Configuration::SetSelectedGender(selected);
    Dismiss(false, 0.2f);
    // The member is emptied before the call, so an action that opens this popup again can store a
    // new action without it being wiped afterwards. An empty action is skipped.
    if (auto action = std::exchange(onSelected, nullptr)) action();
    // Saving after the action also stores any preferences the action itself wrote.
    Engine::PlayerPrefs::Save();
    ButtonSound();
}
