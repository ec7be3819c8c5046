#pragma once
// Engine::UI::InputField: a one-line text the player types, shown in its text component.
//
// - text(): the current text. SetText raises onValueChanged(text) when it changes;
//   SetTextWithoutNotify changes it silently. Either shows it in textComponent.
// - A click (when active and interactable) focuses the field; one field is focused at a time
//   (Focused()). While focused, the desktop back end feeds it: typed characters (AppendText),
//   Backspace (DeleteLast) and Return (EndEdit). EndEdit, DeactivateInputField and focusing another
//   field end the edit: the field loses focus and raises onEndEdit(text).
//
// Reflection: "text" (std::string) is a read-write property.
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine::UI {


class InputField : public Selectable, public IPointerClickHandler {
public:
    InputField();
    InputField(const InputField& other);
    ~InputField() override;

    SceneEvent<std::string> onValueChanged;
    SceneEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);

    bool isFocused() const;
    static InputField* Focused();
    void ActivateInputField();
    void DeactivateInputField();

    void AppendText(const std::string& typed);
    void DeleteLast();
    void EndEdit() { DeactivateInputField(); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Show();

    std::string text_;
    Ref<Text> textComponent_;
};

}  // namespace Engine::UI
