/*
 * Builds up a widget's text from values handed in one at a time. Clear and Append both reach the
 * widget through RequireText and convert the value with DataConverter; the widget itself holds the
 * text so far.
 */
#include "foundation/binding/TextConcat.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataConverter.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"

TextConcat::TextConcat() = default;
// The copy finds the widget on its own object.
TextConcat::TextConcat(const TextConcat& other) : Behaviour(other), separator(other.separator) {}
TextConcat::~TextConcat() = default;

Engine::UI::Text* TextConcat::Text() {
    // A failed lookup leaves _text empty, so the next call searches again.
    if (!_text) _text = GetComponent<Engine::UI::Text>();
    return _text.Get();
}

Engine::UI::Text* TextConcat::RequireText() {
    Engine::UI::Text* text = Text();
    if (!text) Logger::Error(this, "TextConcat", "No text widget (gameObject={0})", name());
    return text;
}

void TextConcat::Clear(const Engine::Any& data) {
    if (Engine::UI::Text* text = RequireText()) text->SetText(DataConverter::TextOf(data));
}

void TextConcat::Append(const Engine::Any& data) {
    Engine::UI::Text* text = RequireText();
    if (!text) return;
    std::string joined = text->text();
    // With the default separator, "a" then an empty text gives "a\n".
    if (!joined.empty()) joined += separator;
    joined += DataConverter::TextOf(data);
    text->SetText(std::move(joined));
}

ENGINE_REFLECT(TextConcat) {
    ENGINE_FIELD(separator);
    ENGINE_PROPERTY(Text);
    ENGINE_METHOD(Clear);
    ENGINE_METHOD(Append);
    BindableObjects::Register<TextConcat>();
}
