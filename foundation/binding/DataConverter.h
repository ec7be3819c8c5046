#pragma once
// DataConverter: the one value conversion of a data binding, from whatever a binding path reached
// to what the target member takes.
//
// Convert(data, type), where "the text of data" is data formatted with "{0}" (none gives ""):
//   None (and any value outside the list)  data unchanged
//   String, CapitalizedString              `format` filled with data (the letter case is kept)
//   LowerCaseString, UpperCaseString       `format` filled with data, in lower or upper case
//   Int / Long                             data itself when it is an int32_t / int64_t; else the
//                                          text of data parsed (invariant digits); else
//                                          `defaultValue` truncated toward zero
//   Float / Double                         data itself when it is a float / double; else the text
//                                          parsed; else `defaultValue` as that type
//   Bool                                   a bool as it is; an integer of 8 to 64 bits, a float,
//                                          a double or a Decimal: not zero; a text: parsed as an
//                                          int32_t (else `defaultValue` truncated) and not zero;
//                                          anything else: true when present (a null reference is
//                                          none, so false)
//   NotBool                                the negation of Bool
//   Objects                                data itself when it is an array (std::vector<Any>);
//                                          else a new one-element array holding data, none too
// Results are boxed as exactly the stated type. Nothing is logged and nothing throws for a bad
// text: parse failures fall back to `defaultValue`. A default outside the integer type's range is
// clamped to it, and NaN gives 0, so that a mis-authored default cannot produce an undefined value.
//
// Filling a format with data honours the format item's own format string for numbers ("{0:N0}",
// "{0:0.#}"), texts, bools and the types registered with DataTextFills (the economy's secured
// numbers register themselves); other values are written as their default text (objects by their
// own text, see BindableObjects). A bad format gives the format text as it stands.
// Case mapping covers ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters; others are kept.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Any.h"
#include "platform/runtime/EnumInfo.h"

class DataConverter {
public:
    enum class Type : std::int32_t {
        None = 0,
        String = 1,
        Int = 2,
        Long = 3,
        Float = 4,
        Double = 5,
        Bool = 6,
        NotBool = 7,
        LowerCaseString = 8,
        UpperCaseString = 9,
        CapitalizedString = 10,
        Objects = 11,
    };

    Type type = Type::None;
    std::string format = "{0}";
    double defaultValue = 0.0;

    Engine::Any Convert(const Engine::Any& data) const { return Convert(data, type); }
    Engine::Any Convert(const Engine::Any& data, Type as) const;
    // result = Convert(data, as), reusing what result holds: a String or CapitalizedString
    // conversion refills the text already in result, so that a binding written again and again
    // keeps one string's capacity.
    void ConvertTo(const Engine::Any& data, Type as, Engine::Any& result) const;
    DataConverter Clone() const { return *this; }

    // `format` filled with the one argument data, as the String conversion writes it.
    static std::string Fill(std::string_view format, const Engine::Any& data);
    // Fill written into out in place of its text.
    static void FillTo(std::string& out, std::string_view format, const Engine::Any& data);
    // The text of data: Fill("{0}", data).
    static std::string TextOf(const Engine::Any& data);

    static std::string ToLower(std::string_view text);
    static std::string ToUpper(std::string_view text);
};

ENGINE_DESCRIBE_ENUM(DataConverter::Type, None, String, Int, Long, Float, Double, Bool, NotBool,
                     LowerCaseString, UpperCaseString, CapitalizedString, Objects);
