#pragma once
// StringUtils: ordinals, Roman numerals, edit distance, a SHA-256 text hash and the compact text of
// large numbers with a magnitude suffix.
//
// Contracts:
// - Suffix of the magnitude exponent e (times divided by 1000): none for 0, "K", "M", "B", "T"
//   for 1..4, then letters counted like spreadsheet columns from e = 5: a .. z, aa, ab ...
//   (e = 30 is z, 31 aa, 707 aaa).
// - ShortFormat(double): NaN and infinities give the number's default text. Otherwise the
//   magnitude is divided by 1000 (in doubles) while it is at least 1000, rounded to maxDecimal
//   places (halves to even), given d's sign and written in its general text (at most 15
//   significant digits, no trailing zeros; a zero is written without a sign), then `format` is
//   filled with the number and the suffix. Division comes before rounding: 999,999 is "1000K".
//   maxDecimal outside 0..15 is an argument error (std::invalid_argument).
// - ShortFormat(BigInteger): integer division by 1000 while at least 1000; the first maxDecimal
//   fraction digits are cut off (not rounded), trailing zeros dropped, and written after "." only
//   when not all zero; maxDecimal <= 0 writes no fraction.
// - ToOrdinals: i <= 0 gives the number alone; 11..13 (mod 100) take "th"; else 1, 2, 3 (mod 10)
//   take "st", "nd", "rd"; everything else "th".
// - ToRoman: 0 gives ""; 1..3999 the greedy numeral; anything else throws std::out_of_range.
// - LevenshteinDistance compares UTF-16 code units, case-sensitive; an empty text gives the
//   other's length.
// - FastHash: 64 lower-case hexadecimal digits of the SHA-256 of the text's UTF-8 bytes. Each call
//   hashes on its own, so any thread may call it.
#include <string>
#include <string_view>

// Only the callers that pass a big integer pay for its header (Boost's cpp_int).
namespace Engine {
class BigInteger;
}

namespace Tolvane {

struct StringUtils {
    static constexpr int _ShortFormatDefaultMaxDecimals = 2;
    static constexpr std::string_view _ShortFormatDefaultFormat = "{0}{1}";
    static constexpr std::string_view _sfChars1 = "KMBT";
    static constexpr std::string_view _sfChars2 = "abcdefghijklmnopqrstuvwxyz";

    static std::string ShortFormat(double d, int maxDecimal = _ShortFormatDefaultMaxDecimals,
                                   std::string_view format = _ShortFormatDefaultFormat);
    static std::string ShortFormat(const Engine::BigInteger& d, int maxDecimal = 0,
                                   std::string_view format = _ShortFormatDefaultFormat);
    static std::string ToOrdinals(int i);
    static std::string ToRoman(int number);
    static int LevenshteinDistance(std::string_view source, std::string_view target);
    static std::string FastHash(std::string_view str);
};

}  // namespace Tolvane
