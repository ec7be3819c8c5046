/*
 * Converts a boxed value into the type a binding asks for. Texts come from a format filled by a
 * typed overload, else by a fill registered for the type, else with the value's default text.
 * Numbers of another type go through text as well: the value is written out, parsed, and replaced
 * by defaultValue when that fails. ConvertTo is the refilling route for plain texts and hands the
 * other conversions to Convert.
 */
#include "foundation/binding/DataConverter.h"

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataTextFills.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Utf.h"

namespace {

using Engine::Any;

// A value the formatter has no typed overload for: its default text.
struct DefaultText {
    const Any& value;
    std::string ToString() const {
        if (auto text = BindableObjects::ReferenceText(value)) return *text;
        return value.ToString();
    }
};

template <class... Types>
void FillTyped(std::string& out, std::string_view format, const Any& data) {
    // The fold over || stops at the first type that matches, so at most one format call runs; the
    // comma expression turns that call into true.
    const bool done = ((data.Is<Types>() ? (Engine::FormatTo(out, format, data.Get<Types>()), true) : false) || ...);
    if (done) return;
    if (DataTextFills::Fill fill = DataTextFills::Find(data.Type())) return fill(out, format, data);
    Engine::FormatTo(out, format, DefaultText{data});
}

template <class... Types>
bool NonZeroTyped(const Any& data, bool& result) {
    // The return value says whether a type matched, and the answer itself goes into result: an int
    // 0 returns true with result false.
    return ((data.Is<Types>() ? (result = data.Get<Types>() != Types{}, true) : false) || ...);
}

// Cuts toward zero and clamps: for a 32-bit integer 2.9 gives 2, -2.9 gives -2 and 1e12 gives
// 2147483647. The limits are tested before the cast because casting an out-of-range double to an
// integer is undefined in C++; NaN gives 0.
template <class I>
I Truncated(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    // The maximum of a 64-bit integer is not a double; 2^63 and above clamp.
    if (truncated >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(truncated);
}

bool ToBool(const Any& data, double defaultValue) {
    if (const bool* flag = data.TryGet<bool>()) return *flag;
    bool nonZero = false;
    if (NonZeroTyped<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t, std::int64_t,
                     std::uint64_t, long long, unsigned long long, float, double>(data, nonZero)) {
        return nonZero;
    }
    if (const auto* decimal = data.TryGet<Engine::Decimal>()) return !decimal->IsZero();
    if (const auto* text = data.TryGet<std::string>()) {
        std::int32_t parsed = 0;
        // Only integer texts are read: "2" is true and "0" is false, while "yes" falls to the
        // default, which is truncated first, so 0.5 counts as false.
        if (Engine::TryParseInt32(*text, parsed)) return parsed != 0;
        return Truncated<std::int32_t>(defaultValue) != 0;
    }
    // Any other type is judged by presence: a value is true unless it reads as none.
    return !BindableObjects::IsNone(data);
}

// Maps one UTF-16 unit to one unit for Latin, Greek and Cyrillic capitals and returns everything
// else unchanged. The ranges follow the layout of the Unicode blocks, so each has its own
// distance.
char16_t LowerOf(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 32;
    if (c < 0x00C0) return c;
    // 0x00D7 is the multiplication sign in the middle of the letters; adding 32 would turn it into
    // the division sign.
    if (c <= 0x00DE) return c == 0x00D7 ? c : c + 32;
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) {
        // In these ranges capitals are even and the small letter follows: 0x0100 becomes 0x0101.
        // The next range has the parity reversed: 0x0139 becomes 0x013A.
        return (c % 2 == 0) ? c + 1 : c;
    }
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x0178) return 0x00FF;
    if (c == 0x0386) return 0x03AC;
    if (c >= 0x0388 && c <= 0x038A) return c + 37;
    if (c == 0x038C) return 0x03CC;
    if (c == 0x038E || c == 0x038F) return c + 63;
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 32;
    if (c >= 0x0400 && c <= 0x040F) return c + 80;
    if (c >= 0x0410 && c <= 0x042F) return c + 32;
    return c;
}

// The counterpart of LowerOf, with the same ranges shifted back; a change to one normally needs
// the matching change in the other.
char16_t UpperOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 32;
    if (c < 0x00E0) return c;
    if (c <= 0x00FE) return c == 0x00F7 ? c : c - 32;
    if (c == 0x00FF) return 0x0178;
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) {
        return (c % 2 == 1) ? c - 1 : c;
    }
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return c - 37;
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return c - 63;
    // The final sigma shares its capital with the ordinary sigma. This has to precede the range
    // below, which would give 0x03A2, a code point without a letter.
    if (c == 0x03C2) return 0x03A3;
    if (c >= 0x03B1 && c <= 0x03C9) return c - 32;
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    if (c >= 0x0450 && c <= 0x045F) return c - 80;
    return c;
}

// Works on UTF-16 because the letters handled are single units there but several bytes in UTF-8.
// Surrogates lie above the mapped ranges and pass through unchanged.
std::string MapCase(std::string_view text, char16_t (*map)(char16_t)) {
    std::u16string units = Engine::Utf::Utf8ToUtf16(text);
    for (char16_t& unit : units) unit = map(unit);
    return Engine::Utf::Utf16ToUtf8(units);
}

}  // namespace

std::string DataConverter::Fill(std::string_view format, const Any& data) {
    std::string out;
    FillTo(out, format, data);
    return out;
}

void DataConverter::FillTo(std::string& out, std::string_view format, const Any& data) {
    FillTyped<bool, char, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
              std::int64_t, std::uint64_t, long long, unsigned long long, float, double, std::string>(out, format, data);
}

// Uses a bare "{0}" rather than the converter's own format, so a format such as "{0} gold" cannot
// spoil the number parsing in Convert.
std::string DataConverter::TextOf(const Any& data) { return Fill("{0}", data); }

std::string DataConverter::ToLower(std::string_view text) { return MapCase(text, &LowerOf); }

std::string DataConverter::ToUpper(std::string_view text) { return MapCase(text, &UpperOf); }

void DataConverter::ConvertTo(const Any& data, Type as, Any& result) const {
    // When source and result are the same object, refilling the string would overwrite the value
    // being formatted, so a separate result is built first.
    if (&data == &result || (as != Type::String && as != Type::CapitalizedString)) {
        result = Convert(data, as);
        return;
    }
    std::string* text = result.TryGet<std::string>();
    // A result that held another type, or nothing, is replaced by an empty string; one that
    // already holds a string is reused.
    if (!text) text = &result.Emplace<std::string>();
    FillTo(*text, format, data);
}

Any DataConverter::Convert(const Any& data, Type as) const {
    switch (as) {
        case Type::String:
        case Type::CapitalizedString:
            return Any(Fill(format, data));
        case Type::LowerCaseString:
            // The case change comes after the fill, so the format's own letters change too: "HP
            // {0}" with "Max" gives "hp max".
            return Any(ToLower(Fill(format, data)));
        case Type::UpperCaseString:
            return Any(ToUpper(Fill(format, data)));
        case Type::Int: {
            if (data.Is<std::int32_t>()) return data;
            std::int32_t parsed = 0;
            // An int64_t 7 becomes "7" and then an int32_t 7; 5000000000 does not fit and gives
            // the default, where 3.9 would count as 3.
            if (Engine::TryParseInt32(TextOf(data), parsed)) return Any(parsed);
            return Any(Truncated<std::int32_t>(defaultValue));
        }
        case Type::Long: {
            if (data.Is<std::int64_t>()) return data;
            std::int64_t parsed = 0;
            if (Engine::TryParseInt64(TextOf(data), parsed)) return Any(parsed);
            return Any(Truncated<std::int64_t>(defaultValue));
        }
        case Type::Float: {
            if (data.Is<float>()) return data;
            float parsed = 0.0f;
            if (Engine::TryParseFloat(TextOf(data), parsed)) return Any(parsed);
            return Any(static_cast<float>(defaultValue));
        }
        case Type::Double: {
            if (data.Is<double>()) return data;
            double parsed = 0.0;
            if (Engine::TryParseDouble(TextOf(data), parsed)) return Any(parsed);
            return Any(defaultValue);
        }
        case Type::Bool:
            return Any(ToBool(data, defaultValue));
        case Type::NotBool:
            // The default is inverted along with the rest: an unreadable text with a default of 0
            // gives true.
            return Any(!ToBool(data, defaultValue));
        case Type::Objects:
            if (data.Is<std::vector<Any>>()) return data;
            // A single value becomes a list of one, and so does a none: the list then holds one
            // empty element.
            return Any(std::vector<Any>{data});
        case Type::None:
            break;
    }
    // Reached by None and by any type number outside the list; the value passes through unchanged.
    return data;
}

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(DataConverter) {
    ENGINE_FIELD(type);
    ENGINE_FIELD(format);
    ENGINE_FIELD(defaultValue);
}
