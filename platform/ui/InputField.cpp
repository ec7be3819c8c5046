/*
 * Holds typed text, mirrors it into a text component and tracks which field has focus. Focus is
 * one static reference shared by all fields, so activating a field first ends the edit of another.
 * Typed input passes through AppendText and DeleteLast, which do nothing without focus, and on to
 * SetText.
 */
#include "platform/ui/InputField.h"

#include "platform/runtime/Reflection.h"
#include "platform/ui/Text.h"

namespace Engine::UI {

namespace {

Ref<InputField>& FocusedField() {
    static Ref<InputField> focused;
    return focused;
}

}  // namespace

InputField::InputField() = default;
// Focus lives outside the object, so a copy starts unfocused.
InputField::InputField(const InputField& other)
    : IEventSystemHandler(other),
      Selectable(other),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      text_(other.text_),
      textComponent_(other.textComponent_) {}
InputField::~InputField() = default;

void InputField::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // Shown before the event, so listeners find the component up to date.
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = std::move(text);
    Show();
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Show();
}

void InputField::Show() {
    if (Text* shown = textComponent_.Get()) shown->SetText(text_);
}

bool InputField::isFocused() const { return FocusedField().Get() == this; }
InputField* InputField::Focused() { return FocusedField().Get(); }

void InputField::ActivateInputField() {
    if (isFocused()) return;
    // The other field raises onEndEdit while no field has focus.
    if (InputField* other = FocusedField().Get()) other->DeactivateInputField();
    FocusedField() = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus is cleared before the event, so a listener that ends the edit again returns early and
    // does not raise it twice.
    FocusedField() = Ref<InputField>();
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& typed) {
    if (!isFocused() || typed.empty()) return;
    SetText(text_ + typed);
}

void InputField::DeleteLast() {
    if (!isFocused() || text_.empty()) return;
    std::string shorter = text_;
    // Whole UTF-8 characters: drop continuation bytes with their lead byte.
    while (!shorter.empty() && (static_cast<unsigned char>(shorter.back()) & 0xC0) == 0x80) shorter.pop_back();
    // Removes the lead byte or a plain ASCII character: for the bytes C3 A9 the loop drops A9 and
    // this drops C3.
    if (!shorter.empty()) shorter.pop_back();
    SetText(std::move(shorter));
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::InputField) {
    reflect.Base<Engine::UI::Selectable>();
    ENGINE_PROPERTY(text, SetText);
}
