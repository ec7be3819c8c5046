/*
 * Pins down how text moves between UTF-8 and UTF-16 and what happens to ill-formed input in each
 * direction. Conversions put U+FFFD in place of what they cannot decode, whereas escaping writes
 * the offending bytes as visible \xNN text and leaves the rest alone. The tables fix how many
 * replacements or escapes each broken sequence gives, since callers see that count in the length
 * of the result.
 */
#include "platform/runtime/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Utf::IsValidUtf8;
using Engine::Utf::Utf16ToUtf8;
using Engine::Utf::Utf8ToUtf16;

struct Utf8Case {
    std::string title;
    std::string utf8;
    std::u16string utf16;
    bool valid;
};

TEST(Utf, Utf8ToUtf16Table) {
    const char16_t R = 0xFFFD;
    // A cut-off sequence gives one replacement for its valid start: E2 82 is one R. In E0 80 AF
    // the second byte is not allowed after E0, so each byte gets its own. For the pair, U+1F600
    // minus 0x10000 is 0xF600, whose upper ten bits give D83D and lower ten DE00.
    std::vector<Utf8Case> cases = {
        {"ascii", "Ab1", u"Ab1", true},
        {"two bytes", "\xC3\xA9", u"\u00E9", true},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
        {"four bytes become a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
        {"largest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
        {"stray continuation", "a\x80z", {u'a', R, u'z'}, false},
        {"truncated at end", "a\xC3", {u'a', R}, false},
        {"truncated before ascii", "\xE2\x82" "A", {R, u'A'}, false},
        {"overlong two bytes", "\xC0\xAF", {R, R}, false},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, false},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}, false},
        {"above the last code point", "\xF4\x90\x80\x80", {R, R, R, R}, false},
        {"invalid lead", "\xF5\xFF", {R, R}, false},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.title;
        EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.title;
        // Replacement loses the original bytes, so only valid input can make the round trip.
        if (c.valid) {
            EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.title;
        }
    }
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // A low surrogate followed by a high one is not a pair, so that order gives two replacements.
    std::vector<Case> cases = {
        {{0xD83D}, replacement},
        {{0xDE00, u'x'}, replacement + "x"},
        {{0xDE00, 0xD83D}, replacement + replacement},
        {{u'a', 0xD83D, u'b'}, "a" + replacement + "b"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
}

TEST(Utf, EscapingShowsEachIllFormedByteAndKeepsWellFormedText) {
    struct Case {
        std::string in, out;
    };
    // Escapes count bytes, not sequences: the truncated E2 82 becomes two escapes here but a
    // single U+FFFD in the conversion. A zero byte is well formed and stays, which is why that row
    // passes its length of 8.
    const std::vector<Case> cases = {
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},  // two- and four-byte forms stay
        {"a\xFF" "b", "a\\xFFb"},
        {"\x80\x80", "\\x80\\x80"},                  // stray continuation bytes
        {"cut \xE2\x82", "cut \\xE2\\x82"},          // a truncated sequence at the end
        {"\xE2\x82" "x", "\\xE2\\x82x"},             // ... and in the middle
        {"\xC0\xAF", "\\xC0\\xAF"},                  // an overlong form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},         // an encoded surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string escaped = Engine::Utf::EscapeInvalidUtf8(c.in);
        EXPECT_EQ(escaped, c.out);
        // The escapes are plain ASCII, so the result has to be valid whatever came in.
        EXPECT_TRUE(Engine::Utf::IsValidUtf8(escaped));
    }
}

}  // namespace
