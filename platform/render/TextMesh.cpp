/*
 * Measures scene text and places its box around the object's origin. localBounds() asks the
 * installed metrics provider for a size in font pixels, or the UI toolkit's metrics when none is
 * set, then scales it to world units and shifts it by the anchor. The provider is shared by all
 * text meshes and looked up on each query, so a change shows at the next one.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/FontMetrics.h"

namespace Engine::Render {

namespace {

TextMesh::MetricsProvider& Provider() {
    static TextMesh::MetricsProvider provider;
    return provider;
}

// The UI toolkit's font metrics, so that scene text measures with the fonts the window draws.
Vector2 UiMetrics(const std::string& text, const std::string& font, int fontSize, float lineSpacing) {
    if (text.empty()) return Vector2(0.0f, 0.0f);
    const UI::FontRequest request{font, fontSize, UI::FontStyle::Normal};
    const UI::IFontMetricsProvider& metrics = UI::FontMetrics::Provider();
    float longest = 0.0f;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A failed find gives npos, which min turns into the end of the text. Since start may
        // equal the size, "a\n" counts as two lines, the second empty.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, metrics.LineWidth(std::string_view(text).substr(start, end - start), request));
        ++lines;
        start = end + 1;
    }
    return Vector2(longest, static_cast<float>(lines) * metrics.LineHeight(request) * lineSpacing);
}

// UTF-8 bytes of the form 10xxxxxx continue a character, so skipping them counts code points
// rather than bytes.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

void TextMesh::SetMetricsProvider(MetricsProvider provider) { Provider() = std::move(provider); }

Vector2 TextMesh::FixedAdvanceMetrics(const std::string& text, const std::string&, int fontSize, float lineSpacing) {
    if (text.empty()) return Vector2(0.0f, 0.0f);
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if (!IsContinuationByte(c)) {
            longest = std::max(longest, ++current);
        }
    }
    const auto size = static_cast<float>(fontSize);
    // For example, "ab\ncde" at size 10 and spacing 1 has 3 characters at most and 2 lines: 18 by
    // 20.
    return Vector2(static_cast<float>(longest) * 0.6f * size, static_cast<float>(lines) * size * lineSpacing);
}

Bounds TextMesh::localBounds() const {
    const int size = fontSize_ > 0 ? fontSize_ : kDefaultFontSize;
    const Vector2 pixels = Provider() ? Provider()(text_, font_, size, lineSpacing_) : UiMetrics(text_, font_, size, lineSpacing_);
    const float scale = characterSize_ / 10.0f;
    const float w = pixels.x * scale;
    const float h = pixels.y * scale;
    // Relies on TextAnchor's order, three columns per row: LowerCenter is 7, so column 1 and row
    // 2, which centres the box and puts it above the origin.
    const int column = static_cast<int>(anchor_) % 3;  // left, centre, right
    const int row = static_cast<int>(anchor_) / 3;     // upper, middle, lower
    const float cx = column == 0 ? w * 0.5f : column == 1 ? 0.0f : -w * 0.5f;
    const float cy = row == 0 ? -h * 0.5f : row == 1 ? 0.0f : h * 0.5f;
    return Bounds(Vector3(cx, cy, 0.0f), Vector3(w, h, 0.0f));
}

}  // namespace Engine::Render
