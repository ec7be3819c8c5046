#pragma once
// Conversion between UTF-8 bytes (std::string) and UTF-16 code units (std::u16string), the
// platform's text unit, so that lengths and indices can be counted as the game counts them.
//
// Malformed input never fails: each maximal ill-formed subsequence of UTF-8 (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a value above U+10FFFF)
// becomes one U+FFFD replacement character, and so does each unpaired surrogate of UTF-16.
#include <string>
#include <string_view>

namespace Engine::Utf {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view utf8);

// The text with every byte of each ill-formed subsequence written as "\xNN" (two upper-case hex
// digits), so that it can be shown and stays readable; well-formed text comes back unchanged.
std::string EscapeInvalidUtf8(std::string_view utf8);

}  // namespace Engine::Utf
