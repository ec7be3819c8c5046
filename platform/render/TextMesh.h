#pragma once
// TextMesh: text placed in the scene (a name tag, a price over a prop), drawn by the back end.
//
// Text (UTF-8), font (a font name; empty for the default), fontSize (0: the font's default of 13),
// characterSize (world units per 10 font pixels), lineSpacing, colour, alignment of the lines
// among themselves and anchor of the block on the object's origin.
//
// The bounds come from the text metrics provider: the size in font pixels of the text laid out at
// a font size. Unless a provider is set (SetMetricsProvider), the UI toolkit's font metrics measure
// it, so scene text and interface text agree on the fonts the window draws (headless, the toolkit's
// fixed advance). FixedAdvanceMetrics stays for callers that want a model of their own: every
// character 0.6 em wide, every line 1 em high times the line spacing.
#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"

namespace Engine::Render {

enum class TextAlignment { Left, Center, Right };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer {
public:
    // (text, font, fontSize in pixels, lineSpacing) -> laid-out size in font pixels.
    using MetricsProvider = std::function<Vector2(const std::string& text, const std::string& font, int fontSize, float lineSpacing)>;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }

    Bounds localBounds() const override;

    static void SetMetricsProvider(MetricsProvider provider);
    static Vector2 FixedAdvanceMetrics(const std::string& text, const std::string& font, int fontSize, float lineSpacing);
    static constexpr int kDefaultFontSize = 13;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 0;
    float characterSize_ = 1.0f;
    float lineSpacing_ = 1.0f;
    Color color_ = Color::white();
    TextAlignment alignment_ = TextAlignment::Left;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
};

}  // namespace Engine::Render
