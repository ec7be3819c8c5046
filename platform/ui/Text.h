#pragma once
// Engine::UI::Text: a text drawn in an element's rectangle.
//
// The text is kept exactly as written (no trimming, rich-text tags included); with
// supportRichText the tags (<b>, <i>, <color=...>, <size=...> and their ends) are left out when
// measuring. Layout uses the font metrics provider (FontMetrics.h):
// - lines(): the text broken at line breaks and, with horizontalOverflow Wrap, wrapped at spaces
//   to the rectangle's width (a word longer than the width keeps its own line);
// - preferredWidth: the widest line without wrapping; preferredHeight: the number of lines
//   wrapped to the current width times the line height (times lineSpacing);
// - best fit (resizeTextForBestFit): the largest size from resizeTextMaxSize down to
//   resizeTextMinSize at which the wrapped text fits the rectangle; fontSizeUsed() is that size
//   (fontSize without best fit).
// Changing anything measured marks the layout for rebuild.
//
// Reflection: "text" (std::string) is a read-write property, next to the inherited "color",
// "raycastTarget" and "enabled".
#include <string>
#include <vector>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/UITypes.h"

namespace Engine::UI {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public MaskableGraphic, public ILayoutElement {
public:
    Text();
    Text(const Text& other);
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { Change(font_, std::move(font)); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { Change(fontSize_, size); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { Change(fontStyle_, style); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { Change(alignment_, alignment); }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { Change(horizontalOverflow_, mode); }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode) { Change(verticalOverflow_, mode); }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool value) { Change(bestFit_, value); }
    int resizeTextMinSize() const { return bestFitMin_; }
    void SetResizeTextMinSize(int size) { Change(bestFitMin_, size); }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMaxSize(int size) { Change(bestFitMax_, size); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value) { Change(richText_, value); }

    // The text as measured (tags left out with rich text).
    std::string plainText() const;
    int fontSizeUsed() const;
    // Kept until the text, its font, the metrics or the rectangle's size change.
    const std::vector<std::string>& lines() const;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        measured_ = Measured{};
        SetAllDirty();
    }
    // Measurements kept until the text, its font or the metrics provider change.
    struct Measured {
        int generation = -1;
        float preferredWidth = -1.0f;
        float heightForWidth = -1.0f;
        float preferredHeight = -1.0f;
        // Best fit's size for a rectangle of fitWidth x fitHeight.
        float fitWidth = -1.0f;
        float fitHeight = -1.0f;
        int fitSize = 0;
        // lines() at linesSize, wrapped to linesWidth (linesSize 0: not yet).
        int linesSize = 0;
        float linesWidth = -1.0f;
        std::vector<std::string> lines;
    };
    bool MeasuredValid() const;
    FontRequest Request(int size) const;
    std::vector<std::string> Wrap(int size, float width, bool wrap) const;
    int FitSize(const Rect& r) const;

    std::string text_;
    std::string font_ = "DejaVuSans";
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    mutable Measured measured_;
};

// The advanced text widget: the same members, drawn by the back end with its richer styling.
class AdvancedText : public Text {
public:
    AdvancedText();
    AdvancedText(const AdvancedText& other);
    ~AdvancedText() override;
};

}  // namespace Engine::UI
