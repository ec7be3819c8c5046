#include "platform/math/NumberText.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace Engine::MathText {
namespace {

// Parses the precision digits after the format letter; -1 when absent, -2 when malformed.
int Precision(std::string_view digits) {
    if (digits.empty()) return -1;
    if (digits.size() > 2) return -2;
    int n = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -2;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Fixed point with halves rounded away from zero on the exact binary value, as the device's
// number formatting does (printf would round an exact half such as 0.125 to even).
std::string Fixed(double v, int precision) {
    // 1100 places hold every double's exact expansion, so no rounding happens here.
    std::string exact = fmt::format("{:.1100f}", std::fabs(v));
    const std::size_t dot = exact.find('.');
    std::string digits = exact.substr(0, dot) + exact.substr(dot + 1, precision);
    const bool roundUp = exact[dot + 1 + precision] >= '5';
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    const std::size_t intLen = digits.size() - precision;
    std::string out = std::signbit(v) ? "-" : "";
    out += digits.substr(0, intLen);
    if (precision > 0) out += "." + digits.substr(intLen);
    return out;
}

std::string Grouped(const std::string& fixed) {
    std::string out;
    std::size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    std::size_t dot = fixed.find('.');
    std::size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    out.append(fixed, 0, start);
    for (std::size_t i = start; i < intEnd; ++i) {
        out.push_back(fixed[i]);
        std::size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    out.append(fixed, intEnd, std::string::npos);
    return out;
}

std::string Special(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

std::string Exponent(double v, int precision, bool upper) {
    // The device writes at least three exponent digits: 1.000000E+003.
    std::string s = fmt::format("{:.{}e}", v, precision);
    std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return mantissa + (upper ? 'E' : 'e') + sign + digits;
}

std::string Shortest(double v, bool isFloat) {
    std::string s = isFloat ? fmt::format("{}", static_cast<float>(v)) : fmt::format("{}", v);
    std::size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // Exponent texts read "1E+20" and "1E-07".
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1] == '-' ? '-' : '+';
    std::string digits = s.substr(s[e + 1] == '-' || s[e + 1] == '+' ? e + 2 : e + 1);
    while (digits.size() < 2) digits.insert(digits.begin(), '0');
    return mantissa + "E" + sign + digits;
}

std::string Apply(double v, bool isFloat, std::string_view format) {
    if (std::isnan(v) || std::isinf(v)) return Special(v);
    if (format.empty()) return Shortest(v, isFloat);
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    const int precision = Precision(format.substr(1));
    if (precision == -2) return std::string(format);
    switch (kind) {
    case 'F': return Fixed(v, precision < 0 ? 2 : precision);
    case 'N': return Grouped(Fixed(v, precision < 0 ? 2 : precision));
    case 'E': return Exponent(v, precision < 0 ? 6 : precision, format[0] == 'E');
    case 'G':
        if (precision <= 0) return Shortest(v, isFloat);
        return fmt::format("{:.{}g}", v, precision);
    default: return std::string(format);
    }
}

}  // namespace

std::string Number(float value, std::string_view format) {
    return Apply(static_cast<double>(value), true, format);
}

std::string Number(int value, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    return Apply(static_cast<double>(value), false, format);
}

}  // namespace Engine::MathText
