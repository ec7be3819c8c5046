/*
 * Resolves font files through fontconfig and hands out SDL_ttf fonts opened per face and pixel
 * size, with the line measurements layout needs. Constructing the one Fonts instance starts
 * SDL_ttf and finds its five files; Get then opens a font on first use and keeps it in open_, and
 * the width, height and ascent calls go through Get. FontMetricsProvider forwards the UI toolkit's
 * requests to the same instance. NextCodePoint is the UTF-8 reader shared by measuring here and by
 * the painter's line layout.
 */
#include "platform/desktop/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace Engine::Desktop {

namespace {

constexpr const char* kTextPackage = "fonts-dejavu-core";
constexpr const char* kIconPackage = "fonts-font-awesome";

// Get keys its cache by the clamped size, so requests for 0 and 1 share one font, as do requests
// for 600 and 512.
int ClampSize(int size) { return std::clamp(size, 1, Fonts::kMaxFontSize); }

}  // namespace

FontFace FaceOf(UI::FontStyle style) {
    switch (style) {
        case UI::FontStyle::Bold: return FontFace::Bold;
        case UI::FontStyle::Italic: return FontFace::Italic;
        case UI::FontStyle::BoldAndItalic: return FontFace::BoldItalic;
        case UI::FontStyle::Normal: break;
    }
    return FontFace::Regular;
}

// The caller must pass i < text.size(), since the lead byte is read before any length check. Each
// path moves i forward by at least one byte, so a loop over malformed text ends. The bytes E2 82
// AC give 2 from the lead, then 0x82, then 0x82 << 6 | 0x2C = 0x20AC, and i advances by 3.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text swallows the rest as one replacement character:
    // with i = 4, two extra bytes and size 6, index 6 would be needed.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        i = text.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence rather than after it, so a valid character
            // following a broken one is still read.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::filesystem::path Fonts::FindFamily(const std::string& family, const std::string& style,
                                        const std::string& package) {
    if (!FcInit()) throw DesktopError("fontconfig could not start: install libfontconfig1 and " + package);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Both substitutions must run before the match: they apply the configuration's rules and fill
    // in the properties the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::filesystem::path file;
    bool sameFamily = false;
    if (match) {
        FcChar8* found = nullptr;
        // fontconfig always answers with its closest font: only one of the family itself counts.
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &found) == FcResultMatch; ++n) {
            // A font may carry several family names, so a match on one of them is enough.
            if (FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) sameFamily = true;
        }
        if (FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) file = reinterpret_cast<const char*>(found);
        FcPatternDestroy(match);
    }
    if (!sameFamily || file.empty()) {
        throw DesktopError("the font \"" + family + "\" is not installed: install the Debian package " + package);
    }
    return file;
}

// Construction throws when a font is missing; the static then stays unconstructed and the next
// call tries again.
Fonts& Fonts::Instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw DesktopError(std::string("SDL_ttf could not start (") + TTF_GetError() + "): install libsdl2-ttf-2.0-0");
    }
    files_[static_cast<int>(FontFace::Regular)] = FindFamily("DejaVu Sans", "Book", kTextPackage);
    files_[static_cast<int>(FontFace::Bold)] = FindFamily("DejaVu Sans", "Bold", kTextPackage);
    files_[static_cast<int>(FontFace::Italic)] = FindFamily("DejaVu Sans", "Oblique", kTextPackage);
    files_[static_cast<int>(FontFace::BoldItalic)] = FindFamily("DejaVu Sans", "Bold Oblique", kTextPackage);
    files_[static_cast<int>(FontFace::Icons)] = FindFamily("FontAwesome", "", kIconPackage);
}

Fonts::~Fonts() {
    // Nothing calls TTF_Quit, so the library is still there when the process's statics go.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    FcFini();
}

const std::filesystem::path& Fonts::File(FontFace face) const { return files_[static_cast<int>(face)]; }

// The font stays owned by open_, so callers must not close it. A failed open throws before
// anything is stored, so a later call tries the file again.
TTF_Font* Fonts::Get(FontFace face, int pixelSize) {
    const int size = ClampSize(pixelSize);
    const auto key = std::make_pair(static_cast<int>(face), size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(File(face).c_str(), size);
    if (!font) {
        throw DesktopError("cannot open the font " + File(face).string() + ": " + TTF_GetError() +
                           " (reinstall " + (face == FontFace::Icons ? kIconPackage : kTextPackage) + ")");
    }
    TTF_SetFontKerning(font, 1);
    open_.emplace(key, font);
    return font;
}

// Must add up like Painter::LayoutLine, advance plus kerning against the previous code point, or
// texts would be aligned by another width than they are drawn with. A glyph without metrics counts
// as zero wide.
float Fonts::LineWidth(std::string_view utf8, FontFace face, int pixelSize) {
    TTF_Font* font = Get(face, pixelSize);
    int width = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        int advance = 0;
        if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
        if (previous != 0) width += TTF_GetFontKerningSizeGlyphs32(font, previous, cp);
        width += advance;
        previous = cp;
    }
    return static_cast<float>(width);
}

float Fonts::LineHeight(FontFace face, int pixelSize) { return static_cast<float>(TTF_FontLineSkip(Get(face, pixelSize))); }

float Fonts::Ascent(FontFace face, int pixelSize) { return static_cast<float>(TTF_FontAscent(Get(face, pixelSize))); }

float FontMetricsProvider::LineWidth(std::string_view line, const UI::FontRequest& font) const {
    return Fonts::Instance().LineWidth(line, FaceOf(font.style), font.size);
}

float FontMetricsProvider::LineHeight(const UI::FontRequest& font) const {
    return Fonts::Instance().LineHeight(FaceOf(font.style), font.size);
}

}  // namespace Engine::Desktop
