#pragma once
// The icon glyphs: names of the icon font's glyphs (fonts-font-awesome) and their code points.
// This table is the one place icon names are defined: a UI sprite names a glyph as "icon:<name>"
// (an image whose sprite is "icon:money" draws the money glyph), Sprite::Glyph takes the same
// names, and the desktop back end draws them with the icon font.
//
// IconCodePoint accepts "icon:money", "fa-money" and "money"; 0 for a name not in the table.
#include <array>
#include <cstdint>
#include <string_view>

namespace Engine::Desktop {

struct IconGlyph {
    std::string_view name;
    char32_t codePoint;
};

inline constexpr std::array kIconGlyphs{
    IconGlyph{"money", 0xF0D6},          IconGlyph{"diamond", 0xF219},      IconGlyph{"heart", 0xF004},
    IconGlyph{"briefcase", 0xF0B1},      IconGlyph{"users", 0xF0C0},        IconGlyph{"user", 0xF007},
    IconGlyph{"home", 0xF015},           IconGlyph{"shopping-cart", 0xF07A}, IconGlyph{"gift", 0xF06B},
    IconGlyph{"cog", 0xF013},            IconGlyph{"lock", 0xF023},         IconGlyph{"unlock", 0xF09C},
    IconGlyph{"play", 0xF04B},           IconGlyph{"pause", 0xF04C},        IconGlyph{"star", 0xF005},
    IconGlyph{"bolt", 0xF0E7},           IconGlyph{"clock", 0xF017},        IconGlyph{"times", 0xF00D},
    IconGlyph{"check", 0xF00C},          IconGlyph{"plus", 0xF067},         IconGlyph{"minus", 0xF068},
    IconGlyph{"trophy", 0xF091},         IconGlyph{"arrow-up", 0xF062},     IconGlyph{"arrow-left", 0xF060},
    IconGlyph{"arrow-right", 0xF061},    IconGlyph{"chevron-left", 0xF053}, IconGlyph{"chevron-right", 0xF054},
    IconGlyph{"info-circle", 0xF05A},    IconGlyph{"question-circle", 0xF059}, IconGlyph{"bell", 0xF0F3},
    IconGlyph{"volume-up", 0xF028},      IconGlyph{"volume-off", 0xF026},   IconGlyph{"music", 0xF001},
    IconGlyph{"video-camera", 0xF03D},   IconGlyph{"film", 0xF008},         IconGlyph{"television", 0xF26C},
    IconGlyph{"calendar", 0xF073},       IconGlyph{"car", 0xF1B9},          IconGlyph{"plane", 0xF072},
    IconGlyph{"rocket", 0xF135},         IconGlyph{"bar-chart", 0xF080},    IconGlyph{"line-chart", 0xF201},
    IconGlyph{"usd", 0xF155},            IconGlyph{"hourglass", 0xF254},    IconGlyph{"smile", 0xF118},
    IconGlyph{"frown", 0xF119},          IconGlyph{"heartbeat", 0xF21E},    IconGlyph{"graduation-cap", 0xF19D},
    IconGlyph{"building", 0xF1AD},       IconGlyph{"coffee", 0xF0F4},       IconGlyph{"cutlery", 0xF0F5},
    IconGlyph{"bed", 0xF236},            IconGlyph{"shopping-bag", 0xF290}, IconGlyph{"female", 0xF182},
    IconGlyph{"male", 0xF183},           IconGlyph{"refresh", 0xF021},      IconGlyph{"share-alt", 0xF1E0},
    IconGlyph{"envelope", 0xF0E0},       IconGlyph{"ban", 0xF05E},          IconGlyph{"warning", 0xF071},
    IconGlyph{"globe", 0xF0AC},          IconGlyph{"flag", 0xF024},         IconGlyph{"magic", 0xF0D0},
    IconGlyph{"tag", 0xF02B},            IconGlyph{"ticket", 0xF145},       IconGlyph{"bicycle", 0xF206},
    IconGlyph{"trash", 0xF1F8},          IconGlyph{"circle", 0xF111},       IconGlyph{"hand-pointer", 0xF25A},
};

inline constexpr std::string_view kIconPrefix = "icon:";

constexpr char32_t IconCodePoint(std::string_view name) {
    if (name.starts_with(kIconPrefix)) {
        name.remove_prefix(kIconPrefix.size());
    } else if (name.starts_with("fa-")) {
        name.remove_prefix(3);
    }
    for (const IconGlyph& glyph : kIconGlyphs) {
        if (glyph.name == name) return glyph.codePoint;
    }
    return 0;
}

}  // namespace Engine::Desktop
