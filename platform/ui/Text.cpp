/*
 * Lays out text as lines and measures it through the font metrics provider, for sizing and for a
 * mesh of one quad per line. plainText strips the markup, Wrap breaks the result into lines, and
 * fontSizeUsed picks the size, trying several through FitSize when best fit is on. Results are
 * kept in measured_, which const methods fill on demand; each is reused while the font generation
 * and the sizes it was made for are unchanged. Changing the text discards them all.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// Takes what stands between the angle brackets, drops a leading slash and cuts at the equals sign,
// so "/color" and "color=red" both give "color". The comparison is case-sensitive.
bool IsTagName(std::string_view body) {
    if (body.empty()) return false;
    if (body.front() == '/') body.remove_prefix(1);
    const std::size_t end = body.find('=');
    const std::string_view name = body.substr(0, end);
    static constexpr std::string_view known[] = {"b", "i", "color", "size", "u", "s", "material", "quad"};
    return std::find(std::begin(known), std::end(known), name) != std::end(known);
}

// Returns views into the given text, so the caller must keep that text alive while using them.
// Empty text gives one empty line, and a closing newline adds one: "a\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        result.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return result;
}

}  // namespace

Text::Text() = default;
Text::Text(const Text& other) = default;
Text::~Text() = default;

void Text::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    // Must go with every change of the text: the cache checks compare sizes and the font
    // generation, not the text itself.
    measured_ = Measured{};
    SetAllDirty();
}

// Besides answering, this empties a cache made under another font generation and stamps it with
// the current one. Callers therefore ask it first in their conditions, before reading an entry,
// and store new results only afterwards.
bool Text::MeasuredValid() const {
    if (measured_.generation == FontMetrics::generation()) return true;
    measured_ = Measured{};
    measured_.generation = FontMetrics::generation();
    return false;
}

FontRequest Text::Request(int size) const { return FontRequest{font_, size, fontStyle_}; }

std::string Text::plainText() const {
    if (!richText_) return text_;
    std::string out;
    out.reserve(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '<') {
            const std::size_t close = text_.find('>', i);
            // Only known tags are dropped, and they need not be paired. In "1 < 2 <b>x</b>" the
            // first bracket reaches to the end of "<b>", which is no known name, so just that
            // character is kept and the scan goes on; the result is "1 < 2 x".
            if (close != std::string::npos && IsTagName(std::string_view(text_).substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out.push_back(text_[i]);
    }
    return out;
}

// Breaks greedily at spaces, after splitting at newlines. If seven characters fit, "aaa bbb ccc"
// grows to "aaa bbb", finds the third word too much, and gives "aaa bbb" and "ccc". Without wrap,
// only newlines break.
std::vector<std::string> Text::Wrap(int size, float width, bool wrap) const {
    const IFontMetricsProvider& metrics = FontMetrics::Provider();
    const FontRequest font = Request(size);
    // Kept in a local because the views from SplitLines point into it.
    const std::string plain = plainText();
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(plain)) {
        if (!wrap || metrics.LineWidth(line, font) <= width) {
            lines.emplace_back(line);
            continue;
        }
        std::string current;
        std::size_t pos = 0;
        while (pos <= line.size()) {
            std::size_t space = line.find(' ', pos);
            if (space == std::string_view::npos) space = line.size();
            const std::string_view word = line.substr(pos, space - pos);
            std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
            // A word is never split: with nothing before it on the line it is accepted however
            // wide it is, and so can overrun the width.
            if (!current.empty() && metrics.LineWidth(candidate, font) > width) {
                lines.push_back(current);
                current = std::string(word);
            } else {
                current = std::move(candidate);
            }
            // Past the last word this becomes size + 1, which ends the loop.
            pos = space + 1;
        }
        lines.push_back(current);
    }
    return lines;
}

// Best fit costs a full wrap for each size tried, so the answer is kept for the rectangle's width
// and height.
int Text::fontSizeUsed() const {
    if (!bestFit_) return fontSize_;
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    if (MeasuredValid() && measured_.fitWidth == r.width && measured_.fitHeight == r.height) return measured_.fitSize;
    measured_.fitWidth = r.width;
    measured_.fitHeight = r.height;
    measured_.fitSize = FitSize(r);
    return measured_.fitSize;
}

int Text::FitSize(const Rect& r) const {
    const IFontMetricsProvider& metrics = FontMetrics::Provider();
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    // Goes from the largest size down and takes the first that fits. The minimum is not tested but
    // returned as the fallback, so text may still overflow at that size.
    for (int size = bestFitMax_; size > bestFitMin_; --size) {
        const auto wrapped = Wrap(size, r.width, wrap);
        const float height = static_cast<float>(wrapped.size()) * metrics.LineHeight(Request(size)) * lineSpacing_;
        float widest = 0.0f;
        // The width is checked even with wrapping on, since a single long word can be wider than
        // the rectangle.
        for (const std::string& l : wrapped) widest = std::max(widest, metrics.LineWidth(l, Request(size)));
        if (height <= r.height && widest <= r.width) return size;
    }
    return bestFitMin_;
}

const std::vector<std::string>& Text::lines() const {
    const RectTransform* rt = rectTransform();
    // Settled before the cache is checked, because the lines depend on the size and a best fit may
    // change it.
    const int size = fontSizeUsed();
    const float width = rt ? rt->rect().width : 0.0f;
    if (MeasuredValid() && measured_.linesSize == size && measured_.linesWidth == width) return measured_.lines;
    measured_.lines = Wrap(size, width, horizontalOverflow_ == HorizontalWrapMode::Wrap);
    measured_.linesSize = size;
    measured_.linesWidth = width;
    return measured_.lines;
}

float Text::preferredWidth() const {
    // A negative stored width means not measured yet; zero is a valid result for empty text.
    if (MeasuredValid() && measured_.preferredWidth >= 0.0f) return measured_.preferredWidth;
    const IFontMetricsProvider& metrics = FontMetrics::Provider();
    float widest = 0.0f;
    const std::string plain = plainText();
    // Uses the set font size and breaks only at newlines: this is the width wanted without
    // wrapping or best fit.
    for (std::string_view line : SplitLines(plain)) widest = std::max(widest, metrics.LineWidth(line, Request(fontSize_)));
    measured_.preferredWidth = widest;
    return widest;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    if (MeasuredValid() && measured_.heightForWidth == width) return measured_.preferredHeight;
    // The height depends on the current width, so it is kept with that width. It too uses the set
    // font size, not the fitted one.
    const auto wrapped = Wrap(fontSize_, width, horizontalOverflow_ == HorizontalWrapMode::Wrap);
    measured_.heightForWidth = width;
    measured_.preferredHeight =
        static_cast<float>(wrapped.size()) * FontMetrics::Provider().LineHeight(Request(fontSize_)) * lineSpacing_;
    return measured_.preferredHeight;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Glyphs are the back end's: the mesh is one quad per line, where the line's ink would be.
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const int size = fontSizeUsed();
    const IFontMetricsProvider& metrics = FontMetrics::Provider();
    const float lineHeight = metrics.LineHeight(Request(size)) * lineSpacing_;
    const auto wrapped = lines();
    const float total = lineHeight * static_cast<float>(wrapped.size());
    // The alignment factor shares out the spare height: with a height of 100, lines totalling 40
    // and a factor of 0.5, the block starts 30 below the top edge. Lines totalling more than the
    // height make the spare negative, and the same factor then starts them above it.
    float top = r.yMax() - (r.height - total) * VerticalAlignment(alignment_);
    for (const std::string& line : wrapped) {
        const float w = metrics.LineWidth(line, Request(size));
        const float left = r.xMin() + (r.width - w) * HorizontalAlignment(alignment_);
        // An empty line draws nothing but still moves the next one down.
        if (w > 0.0f) vh.AddQuad({left, top - lineHeight}, {left + w, top}, color());
        top -= lineHeight;
    }
}

AdvancedText::AdvancedText() = default;
AdvancedText::AdvancedText(const AdvancedText& other) = default;
AdvancedText::~AdvancedText() = default;

}  // namespace Engine::UI

// Writing "text" by name goes through SetText, so the measurements are dropped as they are for a
// write from code.
ENGINE_REFLECT(Engine::UI::Text) {
    reflect.Base<Engine::UI::MaskableGraphic>();
    ENGINE_PROPERTY(text, SetText);
    ENGINE_PROPERTY(fontSize, SetFontSize);
}

ENGINE_REFLECT(Engine::UI::AdvancedText) {
    using T = Engine::UI::Text;
    reflect.Base<Engine::UI::Text>();
    // Its own entry, so that a binding that names the advanced text finds "text" on it first.
    reflect.Property("text", &T::text, &T::SetText);
}
