/*
 * Strips color, b, i and size tags from text and, for Ansi, puts terminal escape sequences in
 * their place. Convert scans from left to right, asks ParseTag about each '<' it meets and keeps
 * the recognised opening tags in a list. After a change to that list, Style rebuilds the whole
 * terminal state from the tags still open. Brackets that form no known tag, and closing tags with
 * nothing to close, come out as ordinary text.
 */
#include "platform/runtime/ConsoleText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace Engine::ConsoleText {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

struct NamedColor {
    std::string_view name;
    Rgb rgb;
};

// The colour names the text renderer knows.
constexpr std::array<NamedColor, 22> kNames{{
    {"aqua", {0x00, 0xff, 0xff}},    {"black", {0x00, 0x00, 0x00}},     {"blue", {0x00, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a}},   {"cyan", {0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0}},
    {"fuchsia", {0xff, 0x00, 0xff}}, {"green", {0x00, 0x80, 0x00}},     {"grey", {0x80, 0x80, 0x80}},
    {"lightblue", {0xad, 0xd8, 0xe6}}, {"lime", {0x00, 0xff, 0x00}},    {"magenta", {0xff, 0x00, 0xff}},
    {"maroon", {0x80, 0x00, 0x00}},  {"navy", {0x00, 0x00, 0x80}},      {"olive", {0x80, 0x80, 0x00}},
    {"orange", {0xff, 0xa5, 0x00}},  {"purple", {0x80, 0x00, 0x80}},    {"red", {0xff, 0x00, 0x00}},
    {"silver", {0xc0, 0xc0, 0xc0}},  {"teal", {0x00, 0x80, 0x80}},      {"white", {0xff, 0xff, 0xff}},
    {"yellow", {0xff, 0xff, 0x00}},
}};

enum class Kind { Color, Bold, Italic, Size };

// kind has no default: ParseTag sets it on every path that returns a tag. color carries a meaning
// only for an opening Color tag.
struct Tag {
    Kind kind;
    bool closing = false;
    Rgb color{};
    std::size_t length = 0;  // of the tag's text, brackets included
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; the alpha is not shown.
std::optional<Rgb> ParseColor(std::string_view value) {
    // Only a matching pair of quotes is removed. The size test keeps a lone quote, which is both
    // front and back, from making the length below wrap around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            const int d = HexDigit(c);
            // One bad digit rejects the whole value, and with it the tag, which then shows as
            // plain text.
            if (d < 0) return std::nullopt;
            digits.push_back(d);
        }
        if (hex.size() == 3 || hex.size() == 4) {
            // Multiplying by 17 repeats the hex digit: 8 becomes 136, which is 0x88, and f becomes
            // 255. A fourth digit is checked above but not used.
            return Rgb{static_cast<std::uint8_t>(digits[0] * 17), static_cast<std::uint8_t>(digits[1] * 17),
                       static_cast<std::uint8_t>(digits[2] * 17)};
        }
        if (hex.size() == 6 || hex.size() == 8) {
            return Rgb{static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                       static_cast<std::uint8_t>(digits[2] * 16 + digits[3]),
                       static_cast<std::uint8_t>(digits[4] * 16 + digits[5])};
        }
        return std::nullopt;
    }
    for (const NamedColor& named : kNames) {
        // The comparison is exact, so "Red" is not found.
        if (named.name == value) return named.rgb;
    }
    return std::nullopt;
}

// Checks the shape only, as no size is ever applied: "+10", "1.5" and "150%" pass, while "%" has
// no digit and "10px" has letters.
bool IsSize(std::string_view value) {
    if (value.empty()) return false;
    bool digit = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (!(c == '.' || (c == '%' && i + 1 == value.size()) || ((c == '+' || c == '-') && i == 0))) {
            return false;
        }
    }
    return digit;
}

// The tag that starts at text[at] ('<'), or none when the brackets hold no tag.
std::optional<Tag> ParseTag(std::string_view text, std::size_t at) {
    // Takes the first '>' after the bracket, even if another '<' lies between; such contents match
    // no tag and the caller moves on.
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view inner = text.substr(at + 1, end - at - 1);
    Tag tag;
    tag.length = end - at + 1;
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        // What follows the slash must be the bare name, so "/color=red" is no closing tag.
        inner.remove_prefix(1);
        if (inner == "color") tag.kind = Kind::Color;
        else if (inner == "b") tag.kind = Kind::Bold;
        else if (inner == "i") tag.kind = Kind::Italic;
        else if (inner == "size") tag.kind = Kind::Size;
        else return std::nullopt;
        return tag;
    }
    if (inner == "b") {
        tag.kind = Kind::Bold;
    } else if (inner == "i") {
        tag.kind = Kind::Italic;
    } else if (inner.starts_with("color=")) {
        const std::optional<Rgb> color = ParseColor(inner.substr(6));
        // After a rejected opening tag, its "</color>" closes an outer color if one is open, and
        // otherwise prints as text.
        if (!color) return std::nullopt;
        tag.kind = Kind::Color;
        tag.color = *color;
    } else if (inner.starts_with("size=") && IsSize(inner.substr(5))) {
        tag.kind = Kind::Size;
    } else {
        return std::nullopt;
    }
    return tag;
}

// Begins with a full reset and then reapplies every open tag, so closing one style cannot leave it
// behind or drop the others. The last color in the list wins, which brings back the outer color
// when a nested one closes.
std::string Style(const std::vector<Tag>& open) {
    std::string style = "\x1b[0m";
    const Tag* color = nullptr;
    for (const Tag& tag : open) {
        if (tag.kind == Kind::Bold) style += "\x1b[1m";
        if (tag.kind == Kind::Italic) style += "\x1b[3m";
        if (tag.kind == Kind::Color) color = &tag;
    }
    if (color) style += fmt::format("\x1b[38;2;{};{};{}m", color->color.r, color->color.g, color->color.b);
    return style;
}

// The ansi flag affects only the escapes; tags are recognised and removed alike in both modes, so
// both outputs hold the same visible text.
std::string Convert(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    std::vector<Tag> open;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t bracket = text.find('<', i);
        if (bracket == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, bracket - i));
        const std::optional<Tag> tag = ParseTag(text, bracket);
        bool markup = false;
        if (tag && !tag->closing) {
            open.push_back(*tag);
            markup = true;
        } else if (tag) {
            // A closing tag ends the latest open tag of its kind; with none open it is plain text.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->kind == tag->kind) {
                    // A reverse iterator's base() is one element past the one it refers to, hence
                    // the step with next. Tags may close out of order: in "<b><i></b>" the bold
                    // entry goes and the italic one stays.
                    open.erase(std::next(it).base());
                    markup = true;
                    break;
                }
            }
        }
        if (!markup) {
            out.push_back('<');
            // Resumes right after the bracket, not after the '>', so in "a < b <i>x" the "<i>" is
            // still found.
            i = bracket + 1;
            continue;
        }
        // Must follow the update of the open list, since Style describes the state for the text
        // that comes next. Size tags change nothing on a terminal and need no escape.
        if (ansi && tag->kind != Kind::Size) out += Style(open);
        i = bracket + tag->length;
    }
    // Tags left open at the end would otherwise color whatever the terminal prints next; an open
    // size tag alone needs no reset.
    const bool stillStyled =
        std::any_of(open.begin(), open.end(), [](const Tag& tag) { return tag.kind != Kind::Size; });
    if (ansi && stillStyled) out += "\x1b[0m";
    return out;
}

}  // namespace

std::string Plain(std::string_view text) { return Convert(text, false); }

std::string Ansi(std::string_view text) { return Convert(text, true); }

}  // namespace Engine::ConsoleText
