#pragma once
// Engine::UI::Text: a text widget on a scene object.
//
// Holds the text as UTF-8 and the colour and enabled flag of Graphic; layout, fonts and drawing
// come with the full UI toolkit. The text is kept exactly as written (no trimming, rich-text tags
// included).
//
// Reflection: "text" (std::string) is a read-write property, next to the inherited "color" and
// "enabled".
#include <string>

#include "platform/ui/Graphic.h"

namespace Engine::UI {

class Text : public Graphic {
public:
    Text();
    Text(const Text& other);
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace Engine::UI
