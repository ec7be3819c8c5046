/*
 * Builds display text for numbers, measures edit distance and hashes text, keeping no state
 * between calls. Both ShortFormat overloads reduce the magnitude by thousands, count the steps in
 * e and pass that count to Suffix. The double form then rounds, while the big-integer form works
 * in whole numbers throughout and cuts the fraction.
 */
#include "foundation/text/StringUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/runtime/BigInteger.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Hashes.h"
#include "platform/runtime/Utf.h"

namespace Tolvane {

namespace {

std::string Suffix(long long e) {
    if (e <= 0) return {};
    if (e <= 4) return std::string(1, StringUtils::_sfChars1[static_cast<std::size_t>(e - 1)]);
    std::string letters;
    // Letters come out last first, hence the insertion at the front. The q - 1 is needed because
    // this numbering has no zero digit: for e = 31, n is 26, which gives "a" with q = 1, then n =
    // 0 gives another "a", so "aa".
    long long n = e - 5;
    long long q = 0;
    do {
        letters.insert(letters.begin(), StringUtils::_sfChars2[static_cast<std::size_t>(n % 26)]);
        q = n / 26;
        n = q - 1;
    } while (q > 0);
    return letters;
}

}  // namespace

std::string StringUtils::ShortFormat(double d, int maxDecimal, std::string_view format) {
    if (maxDecimal < 0 || maxDecimal > 15) {
        throw std::invalid_argument("ShortFormat: maxDecimal must lie in 0..15");
    }
    // Infinity must leave here, since dividing it by 1000 never brings it below 1000 and the loop
    // would not end.
    if (!std::isfinite(d)) return Engine::Format("{0}", d);
    double c = std::fabs(d);
    long long e = 0;
    while (c >= 1000.0) {
        c /= 1000.0;
        ++e;
    }
    const double scale = std::pow(10.0, maxDecimal);
    // With two decimals, 1,234,567 arrives as c = 1.234567, becomes 123 after scaling and
    // rounding, and ends as 1.23 with suffix "M".
    double value = (d < 0.0 ? -1.0 : 1.0) * (std::nearbyint(c * scale) / scale);
    if (value == 0.0) value = 0.0;  // a magnitude that rounds to nothing carries no sign
    return Engine::Format(format, Engine::Format("{0:G15}", value), Suffix(e));
}

std::string StringUtils::ShortFormat(const Engine::BigInteger& d, int maxDecimal, std::string_view format) {
    using Engine::BigInteger;
    const BigInteger magnitude = BigInteger::Abs(d);
    const BigInteger thousand(1000);
    BigInteger x = magnitude;
    BigInteger divisor(1);
    long long e = 0;
    while (x >= thousand) {
        x /= thousand;
        divisor *= thousand;
        ++e;
    }
    std::string text = (d.Sign() < 0 ? -x : x).ToString();
    if (maxDecimal > 0) {
        const BigInteger digits = BigInteger::Pow(BigInteger(10), maxDecimal);
        // The fraction comes from the full magnitude because x has already lost its remainders.
        // For 1,050,000 and two decimals, 105,000,000 / 1,000,000 is 105, and 105 % 100 leaves 5.
        const BigInteger f = (magnitude * digits / divisor) % digits;
        if (f.Sign() > 0) {
            std::string fraction = f.ToString();
            // Restores leading zeros lost in the conversion to text: 5 becomes "05", giving
            // "1.05M" rather than "1.5M".
            fraction.insert(0, static_cast<std::size_t>(maxDecimal) - fraction.size(), '0');
            while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
            text += "." + fraction;
        }
    }
    return Engine::Format(format, text, Suffix(e));
}

std::string StringUtils::ToOrdinals(int i) {
    const std::string number = std::to_string(i);
    if (i <= 0) return number;
    const int hundred = i % 100;
    // Must precede the last-digit switch: 111 is "111th", while 121 is "121st".
    if (hundred == 11 || hundred == 12 || hundred == 13) return number + "th";
    switch (i % 10) {
        case 1: return number + "st";
        case 2: return number + "nd";
        case 3: return number + "rd";
        default: return number + "th";
    }
}

std::string StringUtils::ToRoman(int number) {
    if (number < 0 || number > 3999) throw std::out_of_range("insert value betwheen 1 and 3999");
    // Descending order and the subtractive pairs let plain repeated subtraction work: 1994 yields
    // M, CM, XC, IV.
    static constexpr std::array<std::pair<int, std::string_view>, 13> elements{{
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
    }};
    std::string numeral;
    for (const auto& [value, letters] : elements) {
        while (number >= value) {
            numeral += letters;
            number -= value;
        }
    }
    return numeral;
}

int StringUtils::LevenshteinDistance(std::string_view source, std::string_view target) {
    const std::u16string s = Engine::Utf::Utf8ToUtf16(source);
    const std::u16string t = Engine::Utf::Utf8ToUtf16(target);
    if (s.empty()) return static_cast<int>(t.size());
    if (t.empty()) return static_cast<int>(s.size());
    // Two rows of the table suffice: each cell needs only its row and the one above.
    std::vector<int> above(t.size() + 1);
    std::vector<int> row(t.size() + 1);
    // Turning an empty source prefix into j target units takes j insertions.
    for (std::size_t j = 0; j <= t.size(); ++j) above[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= s.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= t.size(); ++j) {
            const int cost = s[i - 1] == t[j - 1] ? 0 : 1;
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + cost});
        }
        // The finished row becomes the one above, which is why the result is read from there after
        // the loop.
        std::swap(above, row);
    }
    return above[t.size()];
}

std::string StringUtils::FastHash(std::string_view str) { return Engine::Hashes::Sha256Hex(str); }

}  // namespace Tolvane
