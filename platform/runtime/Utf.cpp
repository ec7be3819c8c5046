/*
 * Converts text between UTF-8 and UTF-16 and checks or escapes malformed UTF-8. The UTF-8 readers
 * share one decoder, which moves the caller's index forward by at least one byte per call, so
 * their loops end on any input. A separate flag reports malformed bytes, because a correctly
 * encoded U+FFFD in the text yields the same code point as a replacement.
 */
#include "platform/runtime/Utf.h"

#include <cstdint>

namespace Engine::Utf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing `i` past it, or past the maximal ill-formed prefix
// (at least one byte) and returning the replacement character. `valid` tells which happened.
char32_t DecodeOne(std::string_view s, std::size_t& i, bool& valid) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t lead = byte(i);
    valid = true;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // Allowed range of the second byte, which rules out overlong forms, surrogates and values
    // beyond U+10FFFF with the first continuation byte already.
    std::uint8_t low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80;
    // 80..BF are continuation bytes, and F5 and up would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++i;
        valid = false;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        std::uint8_t lo = n == 1 ? low : 0x80;
        std::uint8_t hi = n == 1 ? high : 0xBF;
        if (k >= s.size() || byte(k) < lo || byte(k) > hi) {
            // Stops at the offending byte, not behind it, so that it is read again as a lead: E2
            // 82 41 gives one U+FFFD and then "A".
            i = k;
            valid = false;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return cp;
}

// Expects a code point that is no surrogate; Utf16ToUtf8 replaces unpaired ones before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    bool valid = true;
    while (i < utf8.size()) {
        char32_t cp = DecodeOne(utf8, i, valid);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten bits DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        // A high surrogate without a low one behind it falls through to the replacement branch,
        // and the next unit is then judged by itself.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view utf8) {
    std::size_t i = 0;
    bool valid = true;
    while (i < utf8.size()) {
        DecodeOne(utf8, i, valid);
        if (!valid) return false;
    }
    return true;
}

std::string EscapeInvalidUtf8(std::string_view utf8) {
    if (IsValidUtf8(utf8)) return std::string(utf8);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() + 16);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        bool valid = true;
        DecodeOne(utf8, i, valid);
        if (valid) {
            out.append(utf8.substr(start, i - start));
            continue;
        }
        // Escapes the whole ill-formed run that DecodeOne skipped: E2 82 41 becomes "\xE2\x82A".
        for (std::size_t k = start; k < i; ++k) {
            const auto byte = static_cast<std::uint8_t>(utf8[k]);
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

}  // namespace Engine::Utf
