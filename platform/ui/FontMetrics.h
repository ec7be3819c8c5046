#pragma once
// Font metrics for laying out texts, behind a provider the back end replaces.
//
// Headless, FixedAdvanceFontMetrics measures every code point as advance x font size wide
// (0.5 by default; a space as well) and a line as lineHeight x font size (1.2); bold adds 10 %
// to the advance. The desktop back end installs a provider with the real font's metrics
// (FontMetrics::SetProvider), and every text measures with it from then on.
#include <memory>
#include <string>
#include <string_view>

namespace Engine::UI {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct FontRequest {
    std::string font;
    int size = 14;
    FontStyle style = FontStyle::Normal;
};

class IFontMetricsProvider {
public:
    virtual ~IFontMetricsProvider() = default;
    // The width of one line of UTF-8 text (no line breaks in it).
    virtual float LineWidth(std::string_view line, const FontRequest& font) const = 0;
    // The distance from one baseline to the next.
    virtual float LineHeight(const FontRequest& font) const = 0;
};

class FixedAdvanceFontMetrics : public IFontMetricsProvider {
public:
    explicit FixedAdvanceFontMetrics(float advance = 0.5f, float lineHeight = 1.2f)
        : advance_(advance), lineHeight_(lineHeight) {}
    float LineWidth(std::string_view line, const FontRequest& font) const override;
    float LineHeight(const FontRequest& font) const override;

private:
    float advance_;
    float lineHeight_;
};

class FontMetrics {
public:
    FontMetrics() = delete;

    static const IFontMetricsProvider& Provider();
    // Null puts the headless provider back.
    static void SetProvider(std::shared_ptr<IFontMetricsProvider> provider);
    // Changes with every SetProvider, so that texts measure again.
    static int generation();
};

}  // namespace Engine::UI
