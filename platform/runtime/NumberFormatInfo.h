#pragma once
// The symbols numbers are written and read with.
//
// Every formatting and parsing call of the engine takes the invariant format unless the caller
// passes another one: texts that are stored, compared or sent must not change with the device.
// Callers that show a number to the player in the device's own convention ask for Current().
//
// The machine has only the C/POSIX locales, so Current() is not read from the system: it starts
// as the invariant format and the platform layer (or a test) replaces it with SetCurrent.
// Current() and SetCurrent() are thread-safe; Current() returns a copy, so a later SetCurrent
// never changes a format another thread is using.
#include <string>

namespace Engine {

struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // Digits per group left of the decimal separator; 0 or less writes no group separators.
    int groupSize = 3;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    // The culture-independent format: ".", ",", groups of 3, "-", "+", "%", "NaN", "Infinity",
    // "-Infinity" (the member defaults above).
    static const NumberFormatInfo& Invariant();

    // The device's number format (the invariant one until SetCurrent is called).
    static NumberFormatInfo Current();
    static void SetCurrent(NumberFormatInfo info);
};

}  // namespace Engine
