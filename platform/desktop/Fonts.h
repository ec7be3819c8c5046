#pragma once
// The fonts the desktop back end draws with, found by family through fontconfig: DejaVu Sans
// (texts, in its four styles) and the icon font (IconFont.h). Opening them needs SDL_ttf; a font
// that is not installed fails with DesktopError naming the Debian package to install.
//
// Fonts are opened per face and pixel size and kept for the process. Measuring and drawing share
// one model so that layout matches what is drawn: a line is as wide as the sum of its glyphs'
// advances plus the kerning between neighbours, and a line is the font's line skip high.
// Sizes are whole pixels from 1 to kMaxFontSize (requests outside are clamped).
//
// FontMetricsProvider is the UI toolkit's metrics provider backed by these fonts.
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/Vector2.h"
#include "platform/ui/FontMetrics.h"

namespace Engine::Desktop {

class DesktopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FontFace { Regular, Bold, Italic, BoldItalic, Icons };

FontFace FaceOf(UI::FontStyle style);

class Fonts {
public:
    static constexpr int kMaxFontSize = 512;

    // Initialises SDL_ttf and finds the font files (DesktopError when one is missing).
    static Fonts& Instance();

    TTF_Font* Get(FontFace face, int pixelSize);
    const std::filesystem::path& File(FontFace face) const;

    float LineWidth(std::string_view utf8, FontFace face, int pixelSize);
    float LineHeight(FontFace face, int pixelSize);
    float Ascent(FontFace face, int pixelSize);

    // The file of a font family and style found by fontconfig; DesktopError naming `package` when
    // fontconfig finds no font of that family.
    static std::filesystem::path FindFamily(const std::string& family, const std::string& style,
                                            const std::string& package);

private:
    Fonts();
    ~Fonts();

    std::filesystem::path files_[5];
    std::map<std::pair<int, int>, TTF_Font*> open_;
};

// Decodes one code point of UTF-8 at `i` and advances it (U+FFFD for a bad byte).
char32_t NextCodePoint(std::string_view text, std::size_t& i);

class FontMetricsProvider : public UI::IFontMetricsProvider {
public:
    float LineWidth(std::string_view line, const UI::FontRequest& font) const override;
    float LineHeight(const UI::FontRequest& font) const override;
};

}  // namespace Engine::Desktop
