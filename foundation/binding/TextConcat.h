#pragma once
// TextConcat: builds the text of the text widget on its own object from values passed by binders
// or widget events.
//
// - Clear(data): the text becomes the text of data ("{0}" formatting; none gives "").
// - Append(data): the current text, then `separator` (only when the current text is not empty),
//   then the text of data; "a" then "b" gives "a\nb" with the default separator.
// - Text(): the text widget on the same object, found on first use and kept. Without one, Clear and
//   Append log the error "[TextConcat] No text widget (gameObject={name})" and do nothing.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Text.h"

class TextConcat : public Engine::Behaviour {
    ENGINE_REFLECTION_FRIEND;

public:
    TextConcat();
    TextConcat(const TextConcat& other);
    ~TextConcat() override;

    std::string separator = "\n";

    Engine::UI::Text* Text();
    void Clear(const Engine::Any& data);
    void Append(const Engine::Any& data);

private:
    Engine::UI::Text* RequireText();

    Engine::Ref<Engine::UI::Text> _text;
};
