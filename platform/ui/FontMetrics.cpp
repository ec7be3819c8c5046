/*
 * Measures text headlessly by counting characters, and holds the process-wide provider that
 * callers measure with. Both statics sit inside functions, so they are built on first use,
 * whatever the start-up order.
 */
#include "platform/ui/FontMetrics.h"

namespace Engine::UI {

namespace {
int& Generation() {
    static int generation = 0;
    return generation;
}

std::shared_ptr<IFontMetricsProvider>& Installed() {
    static std::shared_ptr<IFontMetricsProvider> provider;
    return provider;
}
}  // namespace

float FixedAdvanceFontMetrics::LineWidth(std::string_view line, const FontRequest& font) const {
    int codePoints = 0;
    for (unsigned char c : line) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter counts once.
        // Four characters at size 14 and advance 0.5 give 28, or 30.8 in bold.
        if ((c & 0xC0) != 0x80) ++codePoints;
    }
    const bool bold = font.style == FontStyle::Bold || font.style == FontStyle::BoldAndItalic;
    return static_cast<float>(codePoints) * advance_ * static_cast<float>(font.size) * (bold ? 1.1f : 1.0f);
}

float FixedAdvanceFontMetrics::LineHeight(const FontRequest& font) const {
    return lineHeight_ * static_cast<float>(font.size);
}

const IFontMetricsProvider& FontMetrics::Provider() {
    static const FixedAdvanceFontMetrics headless;
    const auto& installed = Installed();
    if (installed) return *installed;
    return headless;
}

void FontMetrics::SetProvider(std::shared_ptr<IFontMetricsProvider> provider) {
    // The old provider loses this owner here, so don't keep a reference from Provider() across the
    // call.
    Installed() = std::move(provider);
    ++Generation();
}

int FontMetrics::generation() { return Generation(); }

}  // namespace Engine::UI
